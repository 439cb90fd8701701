#pragma once

#include <QString>
#include <QStringList>

class QSqlRecord;

// File links of a card (main file).
namespace Links {

inline const QString Table = QStringLiteral("Links");

// key
inline const QString Aa = QStringLiteral("aa");
// Cards.code
inline const QString CodeCards = QStringLiteral("codecards");
inline const QString Description = QStringLiteral("ΠΕΡΙΓΡΑΦΗ");
// full path
inline const QString Link = QStringLiteral("ΣΥΝΔΕΣΗ");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Aa, CodeCards, Description, Link};
}

struct Record
{
    qint64 aa = 0;
    qint64 codeCards = 0;
    QString description, link;
};

// The row's values; Nulls, and columns the query did not select, read as "", 0, no and
// no date.
[[nodiscard]] Record read(const QSqlRecord &row);

} // namespace Links
