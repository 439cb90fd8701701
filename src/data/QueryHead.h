#pragma once

#include <QString>
#include <QStringList>

// Saved queries (main file).
namespace QueryHead {

inline const QString Table = QStringLiteral("QueryHead");

// key
inline const QString AaQuery = QStringLiteral("aaQuery");
// the query's name
inline const QString Perigrafh = QStringLiteral("perigrafh");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {AaQuery, Perigrafh};
}

} // namespace QueryHead
