/*
 * Reads and writes the users file's users, groups and admin password through a connection the
 * caller supplies. Each statement is written with %-placeholders that sql() turns into quoted
 * table and column names, then prepared, bound and run through run(). Every failure stores its
 * text in g_lastError, which lastError() hands out, and successes leave it untouched. Passwords go
 * through Password::storedForm before any write and through Password::verify on every check.
 */
#include "core/UsersStore.h"

#include "data/Admin.h"
#include "data/Database.h"
#include "data/Groups.h"
#include "data/Users.h"
#include "platform/Password.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace UsersStore {

namespace {

// Set only by failures and never cleared, so after a success it may still hold an older failure's
// text.
QString g_lastError;

bool run(QSqlQuery &q)
{
    if (q.exec())
        return true;
    g_lastError = q.lastError().text();
    return false;
}

QSqlQuery prepared(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    // A failed prepare is recorded, yet the query is still handed back; the caller binds and runs
    // it, and run() records whatever exec then reports.
    if (!q.prepare(sql))
        g_lastError = q.lastError().text();
    return q;
}

// An empty password is kept as the empty text: it means "none set" and is never hashed. No
// value (and the reason in lastError()) when the hash could not be made.
std::optional<QString> stored(const QString &password)
{
    std::optional<QString> form = Password::storedForm(password);
    if (!form)
        g_lastError = Password::hashFailure();
    return form;
}

User readUser(const QSqlQuery &q)
{
    User u;
    // Column order follows the %userColumns expansion: key, name, group code, group name.
    u.aa = q.value(0).toLongLong();
    u.userName = q.value(1).toString();
    u.group = q.value(2).toInt();
    u.groupName = q.value(3).toString();
    return u;
}

// Statement text with the table and column names of the headers: %users, %UserName ... become
// the quoted names.
QString sql(const char *text)
{
    static const QList<std::pair<QString, QString>> names = {
        {QStringLiteral("%users"), Users::Table},
        {QStringLiteral("%aa"), Users::Aa},
        {QStringLiteral("%UserName"), Users::UserName},
        {QStringLiteral("%Password"), Users::Password},
        {QStringLiteral("%Group"), Users::Group},
        {QStringLiteral("%groups"), Groups::Table},
        {QStringLiteral("%code"), Groups::Code},
        {QStringLiteral("%name"), Groups::Name},
        {QStringLiteral("%admin"), Admin::Table},
        {QStringLiteral("%pass"), Admin::Pass},
    };
    QString out = QString::fromUtf8(text);
    // %userColumns is expanded first because its text itself holds %aa, %UserName, %Group, %name,
    // %groups and %code for the loop to quote; were %users replaced first, "%userColumns" would
    // become the quoted users table followed by "Columns". The subquery takes the lowest-coded
    // match and gives Null, read as an empty group name, when no group has the code.
    out.replace(QStringLiteral("%userColumns"),
                QStringLiteral("u.%aa, u.%UserName, u.%Group, (SELECT g.%name FROM %groups g "
                               "WHERE g.%code = u.%Group ORDER BY g.%code LIMIT 1)"));
    for (const auto &[from, to] : names)
        out.replace(from, Database::quoted(to));
    return out;
}

} // namespace

QString adminName()
{
    return QStringLiteral("Admin");
}

bool isReservedName(const QString &name)
{
    return name.compare(adminName(), Qt::CaseInsensitive) == 0;
}

QList<Group> groups(const QSqlDatabase &db)
{
    QList<Group> out;
    QSqlQuery q = prepared(db, sql("SELECT %code, %name FROM %groups ORDER BY %code"));
    if (!run(q))
        return out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

std::optional<int> groupCode(const QSqlDatabase &db, const QString &name)
{
    QSqlQuery q = prepared(db, sql("SELECT %code FROM %groups WHERE %name = :name"));
    q.bindValue(QStringLiteral(":name"), name);
    // No value both when no group has this exact name and when the statement failed.
    if (!run(q) || !q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

QList<User> users(const QSqlDatabase &db)
{
    QList<User> out;
    QSqlQuery q = prepared(db, sql("SELECT %userColumns FROM %users u "
                                   "ORDER BY u.%Group, u.%aa DESC"));
    if (!run(q))
        return out;
    while (q.next())
        out.append(readUser(q));
    return out;
}

std::optional<User> user(const QSqlDatabase &db, qint64 aa)
{
    QSqlQuery q = prepared(db, sql("SELECT %userColumns FROM %users u WHERE u.%aa = :aa"));
    q.bindValue(QStringLiteral(":aa"), aa);
    if (!run(q) || !q.next())
        return std::nullopt;
    return readUser(q);
}

bool nameTaken(const QSqlDatabase &db, const QString &name, qint64 exceptAa)
{
    // Compared under the connection's GREEK collation; with the default exceptAa of 0, only a row
    // whose key is 0 is left out.
    QSqlQuery q = prepared(db, sql("SELECT 1 FROM %users WHERE %UserName = :name COLLATE GREEK "
                                   "AND %aa <> :aa LIMIT 1"));
    q.bindValue(QStringLiteral(":name"), name);
    q.bindValue(QStringLiteral(":aa"), exceptAa);
    // A failed statement reads as a free name.
    return run(q) && q.next();
}

bool addUser(const QSqlDatabase &db, const QString &name, const QString &password, int group)
{
    const std::optional<QString> pass = stored(password);
    if (!pass)
        return false;
    QSqlQuery q = prepared(db, sql("INSERT INTO %users (%UserName, %Password, %Group) "
                                   "VALUES (:name, :pass, :grp)"));
    q.bindValue(QStringLiteral(":name"), name);
    q.bindValue(QStringLiteral(":pass"), *pass);
    q.bindValue(QStringLiteral(":grp"), group);
    return run(q);
}

bool updateUser(const QSqlDatabase &db, qint64 aa, const QString &name,
                const std::optional<QString> &password, int group)
{
    // The hash is made before any statement, so a hashing failure writes nothing.
    std::optional<QString> pass;
    if (password) {
        pass = stored(*password);
        if (!pass)
            return false;
    }
    // Without a password the statement leaves the Password column alone.
    QSqlQuery q = prepared(
        db, password ? sql("UPDATE %users SET %UserName = :name, %Group = :grp, "
                           "%Password = :pass WHERE %aa = :aa")
                     : sql("UPDATE %users SET %UserName = :name, %Group = :grp WHERE %aa = :aa"));
    q.bindValue(QStringLiteral(":name"), name);
    q.bindValue(QStringLiteral(":grp"), group);
    if (password)
        q.bindValue(QStringLiteral(":pass"), *pass);
    q.bindValue(QStringLiteral(":aa"), aa);
    if (!run(q))
        return false;
    // Zero rows means no user has this key; for key 42 the error reads "users: aa 42".
    if (q.numRowsAffected() == 1)
        return true;
    g_lastError = QStringLiteral("users: aa %1").arg(aa);
    return false;
}

bool deleteUser(const QSqlDatabase &db, qint64 aa)
{
    // Succeeds also when no row has the key.
    QSqlQuery q = prepared(db, sql("DELETE FROM %users WHERE %aa = :aa"));
    q.bindValue(QStringLiteral(":aa"), aa);
    return run(q);
}

std::optional<int> logonGroup(const QSqlDatabase &db, const QString &name, const QString &password)
{
    // When several rows match under the collation, the lowest key decides. An unknown name, a
    // wrong password and a failed statement all give no value.
    QSqlQuery q = prepared(db, sql("SELECT %Password, %Group FROM %users "
                                   "WHERE %UserName = :name COLLATE GREEK ORDER BY %aa LIMIT 1"));
    q.bindValue(QStringLiteral(":name"), name);
    if (!run(q) || !q.next())
        return std::nullopt;
    if (!Password::verify(q.value(0).toString(), password))
        return std::nullopt;
    return q.value(1).toInt();
}

Check checkAdminPassword(const QSqlDatabase &db, const QString &password)
{
    QSqlQuery q = prepared(db, sql("SELECT %pass FROM %admin LIMIT 1"));
    if (!run(q))
        return Check::Failed;
    // An empty admin table is a failure, not a mismatch.
    if (!q.next()) {
        g_lastError = QStringLiteral("admin: no row");
        return Check::Failed;
    }
    return Password::verify(q.value(0).toString(), password) ? Check::Match : Check::NoMatch;
}

bool setAdminPassword(const QSqlDatabase &db, const QString &password)
{
    const std::optional<QString> pass = stored(password);
    if (!pass)
        return false;
    QSqlQuery q = prepared(db, sql("UPDATE %admin SET %pass = :pass"));
    q.bindValue(QStringLiteral(":pass"), *pass);
    if (!run(q))
        return false;
    // The statement has no WHERE, so every admin row gets the new hash; zero rows is reported as a
    // missing row.
    if (q.numRowsAffected() > 0)
        return true;
    g_lastError = QStringLiteral("admin: no row");
    return false;
}

QString lastError()
{
    return g_lastError;
}

} // namespace UsersStore
