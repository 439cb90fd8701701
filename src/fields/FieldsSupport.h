#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// What the windows of this subsystem need of the rest of the program, in one place.
namespace FieldsSupport {

// The main database connection.
[[nodiscard]] QSqlDatabase db();
// Asks the card window, when it is open, to refill its category and list fields.
void refillCardLists();
// How the card window refills them (its FillCombo); set by whoever builds the card window.
void setCardListsRefill(std::function<void()> refill);

} // namespace FieldsSupport
