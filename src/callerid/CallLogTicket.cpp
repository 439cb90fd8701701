/*
 * Prints the card-less order ticket for the call shown in the call-log window, or, with no such
 * window, with no number and the two ticket settings; OrderTicket::printTicket gets card code 0.
 */
#include "callerid/CallLogTicket.h"

#include "callerid/OrderTicket.h"
#include "callerid/frmCalls.h"
#include "platform/Settings.h"

namespace CallLogTicket {

State current()
{
    if (const frmCalls *log = frmCalls::callLog())
        return log->callOnShow();
    State s;
    s.numberLine =
        Settings::getInt(QStringLiteral("Options"), QStringLiteral("PrintPizDosΑΑ"), 1) != 0;
    s.raw = Settings::getInt(QStringLiteral("Options"), QStringLiteral("PrintPizDos"), 0) != 0;
    return s;
}

void printWithoutCard(const QString &searchText)
{
    const State state = current();
    // A withheld number is replaced by the picker's search text, which also fills the ticket's
    // "Κλήση:" caption.
    const QString number = state.number == QStringLiteral("ΑΠΟΚΡΥΨΗ") ? searchText : state.number;
    OrderTicket::printTicket(0, number, state.numberLine, state.raw,
                             QStringLiteral("Κλήση: ") + number);
}

} // namespace CallLogTicket
