#pragma once

#include <QSqlDatabase>
#include <QString>

// The shape of each data file, kept in its PRAGMA user_version: the template files are made at
// their current shape; a file of an earlier shape is brought up step by step at its first
// writable open. A change to a file's schema is a new step in Upgrade.cpp and its current shape
// one higher, never an edit of a step that users' files have already taken.
namespace Upgrade {

// The main file and the users file each have shapes of their own.
enum class File { Main, Users };

inline constexpr int Current = 9;      // the main file's
inline constexpr int UsersCurrent = 1; // the users file's

[[nodiscard]] constexpr int current(File kind)
{
    return kind == File::Main ? Current : UsersCurrent;
}

// The file's shape, -1 when it cannot be read.
[[nodiscard]] int version(const QSqlDatabase &db);

// Runs the steps from the file's shape to its current one in one transaction. A file of a later
// shape than the program knows is refused; a file the user may not write opens as it is
// (viewing only). False with a Greek description in *error.
[[nodiscard]] bool toCurrent(QSqlDatabase &db, File kind, const QString &file, bool writable,
                             QString *error = nullptr);

} // namespace Upgrade
