#pragma once

#include <QSqlDatabase>
#include <QString>

// What the windows of this subsystem need of the rest of the program, in one place.
namespace FieldsSupport {

// The main database connection.
[[nodiscard]] QSqlDatabase db();
// Asks the card window, when it is open, to refill its category and list fields
// (Hooks::refillCardLists).
void refillCardLists();

} // namespace FieldsSupport
