#pragma once

#include "data/Store.h"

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

// The name of the fixed account, matched exactly at log-in.
[[nodiscard]] QString adminName();
// "Admin" in any letter case: no users row may take it, or one name would open two accounts.
[[nodiscard]] bool isReservedName(const QString &name);

[[nodiscard]] Store::Result<QList<Group>> groups(const QSqlDatabase &db);
// No value when no group has the name.
[[nodiscard]] Store::Result<int> groupCode(const QSqlDatabase &db, const QString &name);
// By ascending group code, the newest first within a group.
[[nodiscard]] Store::Result<QList<User>> users(const QSqlDatabase &db);
// No value when no user has the key.
[[nodiscard]] Store::Result<User> user(const QSqlDatabase &db, qint64 aa);
// True when a user other than exceptAa has this name (case and accents ignored).
[[nodiscard]] Store::Result<bool> nameTaken(const QSqlDatabase &db, const QString &name,
                                            qint64 exceptAa = 0);

// The new user's key.
[[nodiscard]] Store::Result<qint64> addUser(const QSqlDatabase &db, const QString &name,
                                            const QString &password, int group);
// A password without value keeps the stored one; a user that is gone is a failure.
[[nodiscard]] Store::Result<Store::Done> updateUser(const QSqlDatabase &db, qint64 aa,
                                                    const QString &name,
                                                    const std::optional<QString> &password,
                                                    int group);
[[nodiscard]] Store::Result<Store::Done> deleteUser(const QSqlDatabase &db, qint64 aa);

// Log-in: the group of the users row with this name (case ignored) when the password matches;
// no value when none does.
[[nodiscard]] Store::Result<int> logonGroup(const QSqlDatabase &db, const QString &name,
                                            const QString &password);
// Whether the password is the Admin account's; a missing row is a failure.
[[nodiscard]] Store::Result<bool> checkAdminPassword(const QSqlDatabase &db,
                                                     const QString &password);
[[nodiscard]] Store::Result<Store::Done> setAdminPassword(const QSqlDatabase &db,
                                                          const QString &password);

} // namespace UsersStore
