#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Rights groups (users file, reference rows).
namespace Groups {

inline const QString Table = QStringLiteral("groups");

// key
inline const QString Code = QStringLiteral("code");
inline const QString Name = QStringLiteral("name");
inline constexpr int NameLength = 50;

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Code, Name};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{Name, NameLength}};
}

} // namespace Groups
