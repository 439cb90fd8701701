#pragma once

#include <QSqlDatabase>
#include <QString>

// What the windows of this subsystem need of the rest of the program, in one place.
namespace FieldsSupport {

// The main database connection.
[[nodiscard]] QSqlDatabase db();
// Reports a failed read or write: critical box titled "Μήνυμα λάθους" with the situation,
// the data folder and the database's error text; the operation is then abandoned.
void reportDbError(const QString &situation, const QString &error);
// A restricted user (group 3 in user log-in mode) may not change card categories.
[[nodiscard]] bool restrictedUser();
// Asks the card window, when it is open, to refill its category and list fields
// (Hooks::refillCardLists).
void refillCardLists();

inline const QString kReadProblem = QStringLiteral("Πρόβλημα κατά την ανάκτηση των δεμένων! ");
inline const QString kSaveProblem = QStringLiteral("Πρόβλημα κατά την αποθήκευση των δεμένων! ");

} // namespace FieldsSupport
