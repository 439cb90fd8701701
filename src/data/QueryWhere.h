#pragma once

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
[[nodiscard]] inline QStringList columns()
{
    QStringList c{Aa, CodeQuery};
    for (int n = 1; n <= 6; ++n)
        c << queryWhere(n);
    return c;
}

} // namespace QueryWhere
