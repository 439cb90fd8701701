#include "callerid/CallerId.h"

#include "callerid/frmFixaa.h"
#include "core/MDIMain.h"

namespace CallerId {

void registerCommands()
{
    MDIMain::setCommand(QStringLiteral("mnuPizza"), [](MDIMain &) { frmFixaa::showWindow(); });
}

} // namespace CallerId
