#pragma once

#include <QString>
#include <QStringList>

// To-dos (main file).
namespace ThinksToDo {

inline const QString Table = QStringLiteral("ThinksToDo");

// key
inline const QString Aa = QStringLiteral("aa");
inline const QString Subject = QStringLiteral("Subject");
// "1".."5"
inline const QString Priority = QStringLiteral("Priority");
inline const QString Notes = QStringLiteral("notes");
// recipient
inline const QString User = QStringLiteral("User");
// giver
inline const QString Entoleas = QStringLiteral("Entoleas");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Aa, Subject, Priority, Notes, User, Entoleas};
}

} // namespace ThinksToDo
