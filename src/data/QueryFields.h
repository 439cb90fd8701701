#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Display fields of a saved query, by caption (main file).
namespace QueryFields {

inline const QString Table = QStringLiteral("QueryFields");

// QueryHead.aaQuery
inline const QString CodeQuery = QStringLiteral("codeQuery");
inline const QString SelectedField = QStringLiteral("selectedfield");
inline constexpr int SelectedFieldLength = 255;

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {CodeQuery, SelectedField};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{SelectedField, SelectedFieldLength}};
}

} // namespace QueryFields
