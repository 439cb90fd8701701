#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Users who may log in (users file). Password holds an Argon2id hash. "Group" is an SQL
// word: quote it in SQL text.
namespace Users {

inline const QString Table = QStringLiteral("users");

// key
inline const QString Aa = QStringLiteral("aa");
inline const QString UserName = QStringLiteral("UserName");
inline constexpr int UserNameLength = 20;
// hash
inline const QString Password = QStringLiteral("Password");
inline constexpr int PasswordLength = 128;
// groups.code
inline const QString Group = QStringLiteral("Group");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Aa, UserName, Password, Group};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{UserName, UserNameLength}, {Password, PasswordLength}};
}

// Rights group codes.
inline constexpr int AdministratorGroup = 1;
inline constexpr int OrdinaryGroup = 2;
inline constexpr int RestrictedGroup = 3;

} // namespace Users
