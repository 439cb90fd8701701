#pragma once

#include <QString>
#include <QStringList>

// Users who may log in (users file). Password holds an Argon2id hash. "Group" is an SQL
// word: quote it in SQL text.
namespace Users {

inline const QString Table = QStringLiteral("users");

// key
inline const QString Aa = QStringLiteral("aa");
inline const QString UserName = QStringLiteral("UserName");
// hash
inline const QString Password = QStringLiteral("Password");
// groups.code
inline const QString Group = QStringLiteral("Group");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Aa, UserName, Password, Group};
}

// Rights group codes.
inline constexpr int AdministratorGroup = 1;
inline constexpr int OrdinaryGroup = 2;
inline constexpr int RestrictedGroup = 3;

} // namespace Users
