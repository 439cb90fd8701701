#include "callerid/CallerId.h"

#include "callerid/CallLogTicket.h"
#include "callerid/frmFixaa.h"
#include "cards/frmFind.h"
#include "core/MDIMain.h"

namespace CallerId {

void registerCommands()
{
    MDIMain::setCommand(QStringLiteral("mnuPizza"), [](MDIMain &) { frmFixaa::showWindow(); });
    frmFind::setTicketPrinter(&CallLogTicket::printWithoutCard);
}

} // namespace CallerId
