#pragma once

#include "data/Store.h"

#include <QHash>
#include <QString>
#include <QStringList>

// To-dos (main file).
namespace ThinksToDo {

inline const QString Table = QStringLiteral("ThinksToDo");

// key
inline const QString Aa = QStringLiteral("aa");
inline const QString Subject = QStringLiteral("Subject");
inline constexpr int SubjectLength = 255;
// "1".."5"
inline const QString Priority = QStringLiteral("Priority");
inline constexpr int PriorityLength = 1;
inline const QString Notes = QStringLiteral("notes");
// recipient
inline const QString User = QStringLiteral("User");
inline constexpr int UserLength = 20;
// giver
inline const QString Entoleas = QStringLiteral("Entoleas");
inline constexpr int EntoleasLength = 20;

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Aa, Subject, Priority, Notes, User, Entoleas};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{Subject, SubjectLength},
            {Priority, PriorityLength},
            {User, UserLength},
            {Entoleas, EntoleasLength}};
}

struct Record
{
    qint64 aa = 0;
    QString subject, priority, notes, user, entoleas;
};

// The row of a SELECT of columns() in that order, read by place: a long list's read makes no
// record of names a row. Nulls read as "" and 0.
[[nodiscard]] Record readInOrder(const Store::Cells &cells);
// columns(), quoted and joined for that SELECT.
[[nodiscard]] const QString &selectInOrder();

} // namespace ThinksToDo
