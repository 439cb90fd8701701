#pragma once

#include "data/Store.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>

class QSqlRecord;

// Appointments (main file). Day is 'YYYY-MM-DD', the times 'HH:MM'. "End" and "User" are SQL
// words: quote them in SQL text.
namespace Dates {

inline const QString Table = QStringLiteral("Dates");

// key
inline const QString Aa = QStringLiteral("aa");
inline const QString Contact = QStringLiteral("contact");
inline constexpr int ContactLength = 50;
// Cards.code, 0 for none
inline const QString CodeCard = QStringLiteral("codecard");
inline const QString Subject = QStringLiteral("Subject");
inline constexpr int SubjectLength = 50;
inline const QString Location = QStringLiteral("Location");
inline constexpr int LocationLength = 50;
// date
inline const QString Day = QStringLiteral("Day");
// time
inline const QString Start = QStringLiteral("Start");
// time
inline const QString End = QStringLiteral("End");
// time
inline const QString Remind = QStringLiteral("Remind");
inline const QString Notes = QStringLiteral("notes");
// whose appointment
inline const QString User = QStringLiteral("User");
inline constexpr int UserLength = 20;
// who stored it
inline const QString Entoleas = QStringLiteral("Entoleas");
inline constexpr int EntoleasLength = 20;

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Aa,    Contact, CodeCard, Subject, Location, Day,
            Start, End,     Remind,   Notes,   User,     Entoleas};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{Contact, ContactLength},
            {Subject, SubjectLength},
            {Location, LocationLength},
            {User, UserLength},
            {Entoleas, EntoleasLength}};
}

struct Record
{
    qint64 aa = 0;
    QString contact;
    qint64 codeCard = 0;
    QString subject, location;
    QDate day;
    QTime start, end, remind;
    QString notes, user, entoleas;
};

// The row's values; Nulls, and columns the query did not select, read as "", 0, no and
// no date.
[[nodiscard]] Record read(const QSqlRecord &row);
// The row of a SELECT of columns() in that order, read by place: a long list's read makes no
// record of names a row.
[[nodiscard]] Record readInOrder(const Store::Cells &cells);
// columns(), quoted and joined for that SELECT.
[[nodiscard]] const QString &selectInOrder();

} // namespace Dates
