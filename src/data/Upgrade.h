#pragma once

#include <QSqlDatabase>
#include <QString>

// The shape of the main data file, kept in its PRAGMA user_version: the template files are made
// at Current; a file of an earlier shape is brought up step by step at its first writable open.
// A change to the schema is a new step below and Current one higher, never an edit of a step
// that users' files have already taken.
namespace Upgrade {

inline constexpr int Current = 2;

// The file's shape, -1 when it cannot be read.
[[nodiscard]] int version(const QSqlDatabase &db);

// Runs the steps from the file's shape to Current in one transaction. A file of a later shape
// than the program knows is refused; a file the user may not write opens as it is (viewing
// only). False with a Greek description in *error.
[[nodiscard]] bool toCurrent(QSqlDatabase &db, const QString &file, bool writable,
                             QString *error = nullptr);

} // namespace Upgrade
