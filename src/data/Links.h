#pragma once

#include "data/Store.h"

#include <QHash>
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
inline constexpr int DescriptionLength = 255;
// full path
inline const QString Link = QStringLiteral("ΣΥΝΔΕΣΗ");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Aa, CodeCards, Description, Link};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{Description, DescriptionLength}};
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
// The row of a SELECT of columns() in that order, read by place (a card's links at every step).
[[nodiscard]] Record readInOrder(const Store::Cells &cells);
// columns(), quoted and joined for that SELECT.
[[nodiscard]] const QString &selectInOrder();

} // namespace Links
