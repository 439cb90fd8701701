/*
 * Reads and writes the users, groups and admin tables through Store's result types. Each function
 * builds its SQL from quoted column names and runs it on the connection it is given. Rows come
 * back as User or Group values through shared column lists that fix both the select list and the
 * cell order. Passwords reach the tables only in the form that stored() makes, and are checked
 * only through Password::verify. No function opens a transaction, so callers that need several
 * changes to stand or fall together must hold one themselves.
 */
#include "session/UsersStore.h"

#include "data/Admin.h"
#include "data/Database.h"
#include "data/Groups.h"
#include "data/StoreColumns.h"
#include "data/Users.h"
#include "platform/Password.h"

#include <QSqlQuery>
#include <QVariant>

namespace UsersStore {

namespace {

QString quoted(const QString &name)
{
    return Database::quoted(name);
}

// An empty password is kept as the empty text: it means "none set" and is never hashed. No
// value when the hash could not be made.
std::optional<QString> stored(const QString &password)
{
    return Password::storedForm(password);
}

// A user as the lists read one: from the users table as "u", with the group's name.
const Store::Columns<User> &userColumns()
{
    // The column list is built on the first call only and reused after that, so every user query
    // shares one select list and the cell order that readUser expects.
    const auto u = [](const QString &column) { return QStringLiteral("u.") + quoted(column); };
    // The group name comes from a correlated subquery rather than a join, so a user is listed even
    // when no group has its code. LIMIT 1 keeps a duplicated group code from repeating the user.
    static const Store::Columns<User> columns{
        Store::integer(u(Users::Aa), &User::aa), Store::text(u(Users::UserName), &User::userName),
        Store::integer(u(Users::Group), &User::group),
        Store::text(
            QStringLiteral("(SELECT g.%1 FROM %2 g WHERE g.%3 = u.%4 ORDER BY g.%3 LIMIT 1)")
                .arg(quoted(Groups::Name), quoted(Groups::Table), quoted(Groups::Code),
                     quoted(Users::Group)),
            &User::groupName)};
    return columns;
}

User readUser(const Store::Cells &cells)
{
    return Store::readRow(cells, userColumns());
}

QString userSelect()
{
    // Ends with a space so that callers can append their WHERE or ORDER BY clause directly.
    return QStringLiteral("SELECT %1 FROM %2 u ")
        .arg(Store::selectList(userColumns()), quoted(Users::Table));
}

const Store::Columns<Group> &groupColumns()
{
    static const Store::Columns<Group> columns{Store::integer(quoted(Groups::Code), &Group::code),
                                               Store::text(quoted(Groups::Name), &Group::name)};
    return columns;
}

} // namespace

QString adminName()
{
    return QStringLiteral("Admin");
}

// The comparison ignores case, so "admin" and "ADMIN" are reserved too. This is Qt's case rule,
// not the GREEK collation that the user-name queries below use.
bool isReservedName(const QString &name)
{
    return name.compare(adminName(), Qt::CaseInsensitive) == 0;
}

Store::Result<QList<Group>> groups(const QSqlDatabase &db)
{
    // Groups come back in ascending code order.
    return Store::rows<Group>(
        db,
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
            .arg(Store::selectList(groupColumns()), quoted(Groups::Table), quoted(Groups::Code)),
        {}, [](const Store::Cells &cells) { return Store::readRow(cells, groupColumns()); });
}

Store::Result<int> groupCode(const QSqlDatabase &db, const QString &name)
{
    // The name is matched with no COLLATE clause of its own, unlike the user-name queries, which
    // compare under GREEK.
    return Store::oneValue<int>(
        db,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(quoted(Groups::Code), quoted(Groups::Table), quoted(Groups::Name)),
        {name}, [](const QVariant &v) { return int(SqlValue::toInt(v)); });
}

Store::Result<QList<User>> users(const QSqlDatabase &db)
{
    // Sorted by group code, and within each group by aa from highest to lowest.
    return Store::rows<User>(
        db,
        userSelect() +
            QStringLiteral("ORDER BY u.%1, u.%2 DESC").arg(quoted(Users::Group), quoted(Users::Aa)),
        {}, readUser);
}

Store::Result<User> user(const QSqlDatabase &db, qint64 aa)
{
    return Store::firstRow<User>(
        db, userSelect() + QStringLiteral("WHERE u.%1 = ?").arg(quoted(Users::Aa)), {aa}, readUser);
}

// exceptAa leaves that one row out of the check, so an edited user keeping its own name is not
// reported as taken. The comparison uses the same GREEK collation that logonGroup matches names
// with.
Store::Result<bool> nameTaken(const QSqlDatabase &db, const QString &name, qint64 exceptAa)
{
    QSqlQuery q(db);
    if (!Store::exec(q,
                     QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? COLLATE GREEK AND %3 <> ? "
                                    "LIMIT 1")
                         .arg(quoted(Users::Table), quoted(Users::UserName), quoted(Users::Aa)),
                     {name, exceptAa}))
        return Store::failure<bool>(q);
    // Only whether a row exists matters: q.next() is true on the first match.
    return Store::success(q.next());
}

Store::Result<qint64> addUser(const QSqlDatabase &db, const QString &name, const QString &password,
                              int group)
{
    // The hash is made before anything is written, so a hashing failure leaves the table
    // untouched.
    const std::optional<QString> pass = stored(password);
    if (!pass)
        return Store::failure<qint64>(Password::hashFailure());
    QSqlQuery q(db);
    if (!Store::exec(
            q, Database::insertSql(Users::Table, {Users::UserName, Users::Password, Users::Group}),
            {name, *pass, group}))
        return Store::failure<qint64>(q);
    // The new row's aa, as the driver reports it for this insert.
    return Store::success(q.lastInsertId().toLongLong());
}

Store::Result<Store::Done> updateUser(const QSqlDatabase &db, qint64 aa, const QString &name,
                                      const std::optional<QString> &password, int group)
{
    // Name and group are always rewritten. The password column joins the list only when a password
    // is given, so nullopt keeps the stored one, while an empty string replaces it with the empty
    // "none set" form.
    QStringList columns{Users::UserName, Users::Group};
    QVariantList values{name, group};
    if (password) {
        const std::optional<QString> pass = stored(*password);
        if (!pass)
            return Store::failure<Store::Done>(Password::hashFailure());
        columns << Users::Password;
        values << *pass;
    }
    // The key value is appended after the set values, whose order follows the column list exactly.
    values << aa;
    QSqlQuery q(db);
    if (!Store::exec(q, Database::updateSql(Users::Table, columns, Users::Aa), values))
        return Store::failure<Store::Done>(q);
    // Exactly one row must change; for example, aa 7 with no such row gives the failure "users: aa
    // 7".
    if (q.numRowsAffected() != 1)
        return Store::failure<Store::Done>(QStringLiteral("users: aa %1").arg(aa));
    return Store::success(Store::Done{});
}

Store::Result<Store::Done> deleteUser(const QSqlDatabase &db, qint64 aa)
{
    QSqlQuery q(db);
    if (!Store::exec(q,
                     QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                         .arg(quoted(Users::Table), quoted(Users::Aa)),
                     {aa}))
        return Store::failure<Store::Done>(q);
    // Unlike updateUser, an aa that no row has still counts as success here.
    return Store::success(Store::Done{});
}

Store::Result<int> logonGroup(const QSqlDatabase &db, const QString &name, const QString &password)
{
    struct Logon
    {
        QString password;
        int group = 0;
    };
    static const Store::Columns<Logon> columns{
        Store::text(quoted(Users::Password), &Logon::password),
        Store::integer(quoted(Users::Group), &Logon::group)};
    // When several names match under the GREEK collation, only the one with the lowest aa is
    // checked.
    const auto read = Store::firstRow<Logon>(
        db,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? COLLATE GREEK ORDER BY %4 LIMIT 1")
            .arg(Store::selectList(columns), quoted(Users::Table), quoted(Users::UserName),
                 quoted(Users::Aa)),
        {name}, [](const Store::Cells &cells) { return Store::readRow(cells, columns); });
    if (!read.ok())
        return Store::failure<int>(read.error);
    // An unknown name and a wrong password both give the same none result, so the caller cannot
    // tell them apart.
    if (!read.value || !Password::verify(read.value->password, password))
        return Store::none<int>();
    return Store::success(read.value->group);
}

Store::Result<bool> checkAdminPassword(const QSqlDatabase &db, const QString &password)
{
    // Reads the first row the admin table yields. A table without rows is reported as a failure,
    // not as a wrong password.
    const auto stored = Store::oneValue<QString>(
        db,
        QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(quoted(Admin::Pass), quoted(Admin::Table)),
        {}, SqlValue::toText);
    if (!stored.ok())
        return Store::failure<bool>(stored.error);
    if (!stored.value)
        return Store::failure<bool>(QStringLiteral("admin: no row"));
    return Store::success(Password::verify(*stored.value, password));
}

Store::Result<Store::Done> setAdminPassword(const QSqlDatabase &db, const QString &password)
{
    const std::optional<QString> pass = stored(password);
    if (!pass)
        return Store::failure<Store::Done>(Password::hashFailure());
    QSqlQuery q(db);
    // Updates every row of the admin table, since there is no WHERE clause. Zero rows changed
    // means there is no admin row, which is reported as a failure.
    if (!Store::exec(
            q,
            QStringLiteral("UPDATE %1 SET %2 = ?").arg(quoted(Admin::Table), quoted(Admin::Pass)),
            {*pass}))
        return Store::failure<Store::Done>(q);
    if (q.numRowsAffected() <= 0)
        return Store::failure<Store::Done>(QStringLiteral("admin: no row"));
    return Store::success(Store::Done{});
}

} // namespace UsersStore
