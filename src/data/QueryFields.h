#pragma once

#include <QString>
#include <QStringList>

// Display fields of a saved query, by caption (main file).
namespace QueryFields {

inline const QString Table = QStringLiteral("QueryFields");

// QueryHead.aaQuery
inline const QString CodeQuery = QStringLiteral("codeQuery");
inline const QString SelectedField = QStringLiteral("selectedfield");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {CodeQuery, SelectedField};
}

} // namespace QueryFields
