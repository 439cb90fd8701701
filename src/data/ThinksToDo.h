#pragma once

#include <QString>
#include <QStringList>

class QSqlRecord;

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

struct Record
{
    qint64 aa = 0;
    QString subject, priority, notes, user, entoleas;
};

// The row's values; Nulls, and columns the query did not select, read as "", 0, no and
// no date.
[[nodiscard]] Record read(const QSqlRecord &row);

} // namespace ThinksToDo
