#pragma once

#include <QString>

// The order ticket that the search picker prints without a card, for the call on show in the
// call-log window, with that window's ticket boxes.
namespace CallLogTicket {

// The call on show in the call-log window.
struct State
{
    // The caller's number as the call log shows it ("ΑΠΟΚΡΥΨΗ" when withheld).
    QString number;
    // "Εκτύπωση αρίθμησης" and "Dos Εκτύπωση".
    bool numberLine = true;
    bool raw = false;
};

// What the open call-log window shows (frmCalls::callOnShow). Without one, no number, and the
// boxes as a freshly loaded call-log window would set them from the settings.
[[nodiscard]] State current();

// Writes and sends the ticket; a withheld number gives way to the picker's search text.
void printWithoutCard(const QString &searchText);

} // namespace CallLogTicket
