#pragma once

#include <QString>
#include <QStringList>

// One row (users file): the password hash of the fixed account "Admin".
namespace Admin {

inline const QString Table = QStringLiteral("admin");

// hash
inline const QString Pass = QStringLiteral("pass");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Pass};
}

} // namespace Admin
