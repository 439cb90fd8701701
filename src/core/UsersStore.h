#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The users file: users, their rights groups and the fixed "Admin" account. Passwords are stored as
// salted hashes; only the checks here read the password columns, and nothing ever hands a stored
// password back.
namespace UsersStore {

struct Group
{
    int code = 0;
    QString name;
};

struct User
{
    qint64 aa = 0;
    QString userName;
    int group = 0;
    QString groupName; // empty when no group has the code
};

enum class Check { Match, NoMatch, Failed };

// The name of the fixed account, matched exactly at log-in.
[[nodiscard]] QString adminName();
// "Admin" in any letter case: no users row may take it, or one name would open two accounts.
[[nodiscard]] bool isReservedName(const QString &name);

// Reads: an empty result or no value also when the statement failed; lastError() tells.
[[nodiscard]] QList<Group> groups(const QSqlDatabase &db);
[[nodiscard]] std::optional<int> groupCode(const QSqlDatabase &db, const QString &name);
// By ascending group code, the newest first within a group.
[[nodiscard]] QList<User> users(const QSqlDatabase &db);
[[nodiscard]] std::optional<User> user(const QSqlDatabase &db, qint64 aa);
// True when a user other than exceptAa has this name (case and accents ignored).
[[nodiscard]] bool nameTaken(const QSqlDatabase &db, const QString &name, qint64 exceptAa = 0);

// Writes: false when nothing was written.
[[nodiscard]] bool addUser(const QSqlDatabase &db, const QString &name, const QString &password,
                           int group);
// A password without value keeps the stored one.
[[nodiscard]] bool updateUser(const QSqlDatabase &db, qint64 aa, const QString &name,
                              const std::optional<QString> &password, int group);
[[nodiscard]] bool deleteUser(const QSqlDatabase &db, qint64 aa);

// Log-in: the group of the users row with this name (case ignored) when the password matches.
[[nodiscard]] std::optional<int> logonGroup(const QSqlDatabase &db, const QString &name,
                                            const QString &password);
[[nodiscard]] Check checkAdminPassword(const QSqlDatabase &db, const QString &password);
[[nodiscard]] bool setAdminPassword(const QSqlDatabase &db, const QString &password);

// The database's text of the last failure of a function above.
[[nodiscard]] QString lastError();

} // namespace UsersStore
