#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// One row (users file): the password hash of the fixed account "Admin".
namespace Admin {

inline const QString Table = QStringLiteral("admin");

// hash
inline const QString Pass = QStringLiteral("pass");
inline constexpr int PassLength = 128;

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Pass};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{Pass, PassLength}};
}

} // namespace Admin
