#include "callerid/CallerId.h"

#include "callerid/CallLogTicket.h"
#include "callerid/frmFixaa.h"
#include "core/Hooks.h"

namespace CallerId {

void registerCommands()
{
    Hooks::command.set(QStringLiteral("mnuPizza"), [](MDIMain &) { frmFixaa::showWindow(); });
    Hooks::pickerTicket.set(&CallLogTicket::printWithoutCard);
}

} // namespace CallerId
