#pragma once

#include "session/Hooks.h"

#include <QString>

// The order ticket that the search picker prints without a card, for the call on show in the
// call-log window, with that window's ticket boxes.
namespace CallLogTicket {

using State = Hooks::CallOnShow;

// What the call-log window shows (Hooks::callOnShow). Without one, no number, and the boxes
// as a freshly loaded call-log window would set them from the settings.
[[nodiscard]] State current();

// Writes and sends the ticket; a withheld number gives way to the picker's search text.
void printWithoutCard(const QString &searchText);

} // namespace CallLogTicket
