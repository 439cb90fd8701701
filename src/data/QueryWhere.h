#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Criterion rows of a saved query (main file).
namespace QueryWhere {

inline const QString Table = QStringLiteral("QueryWhere");

// key: ORDER BY it to get the rows in the order written
inline const QString Aa = QStringLiteral("aa");
// QueryHead.aaQuery
inline const QString CodeQuery = QStringLiteral("codeQuery");

// queryWhere1..queryWhere6 (1..6)
[[nodiscard]] inline QString queryWhere(int n)
{
    return QStringLiteral("queryWhere") + QString::number(n);
}

// Every column in stored order.
inline constexpr int QueryWhereLength = 255;

[[nodiscard]] inline QStringList columns()
{
    QStringList c{Aa, CodeQuery};
    for (int n = 1; n <= 6; ++n)
        c << queryWhere(n);
    return c;
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    QHash<QString, int> l;
    for (int n = 1; n <= 6; ++n)
        l.insert(queryWhere(n), QueryWhereLength);
    return l;
}

} // namespace QueryWhere
