#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Saved queries (main file).
namespace QueryHead {

inline const QString Table = QStringLiteral("QueryHead");

// key
inline const QString AaQuery = QStringLiteral("aaQuery");
// the query's name
inline const QString Perigrafh = QStringLiteral("perigrafh");
inline constexpr int PerigrafhLength = 255;

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {AaQuery, Perigrafh};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{Perigrafh, PerigrafhLength}};
}

} // namespace QueryHead
