#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Each linked card's values as it and its contact last agreed on them (main file): the card's
// code, its link then, and the values as a JSON object of the exchanged columns and the category.
namespace SyncBase {

inline const QString Table = QStringLiteral("SyncBase");

inline const QString Code = QStringLiteral("code");
inline const QString Link = QStringLiteral("link");
inline constexpr int LinkLength = 255;
inline const QString Synced = QStringLiteral("synced");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Code, Link, Synced};
}

// The length of each text column the schema declares VARCHAR(n). tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{Link, LinkLength}};
}

} // namespace SyncBase
