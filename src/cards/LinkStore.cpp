/*
 * Reads, writes and deletes rows of the links table, and deletes appointment rows. Every statement
 * binds its values. writtenColumns() and written() give the columns and values in matching order,
 * with the description and link passed through SqlValue::text. Each function returns a
 * Store::Result: a failure carrying the query's error, none when no row was found, or success with
 * a value. insert() returns the new row's id, and update() returns the number of rows it changed.
 */
#include "cards/LinkStore.h"

#include "data/Database.h"
#include "data/Dates.h"
#include "data/SqlValue.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace LinkStore {

namespace {

const QStringList &writtenColumns()
{
    static const QStringList cols = {Links::CodeCards, Links::Description, Links::Link};
    return cols;
}

QVariantList written(const Links::Record &link)
{
    return {link.codeCards, SqlValue::text(link.description), SqlValue::text(link.link)};
}

Store::Result<Store::Done> removeRow(const QSqlDatabase &db, const QString &table,
                                     const QString &key, qint64 aa)
{
    QSqlQuery q(db);
    if (!Store::exec(q,
                     QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                         .arg(Database::quoted(table), Database::quoted(key)),
                     {aa}))
        return Store::failure<Store::Done>(q);
    return Store::success(Store::Done{});
}

} // namespace

Store::Result<Links::Record> link(const QSqlDatabase &db, qint64 aa)
{
    QSqlQuery q(db);
    if (!Store::exec(q,
                     QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                         .arg(Database::quoted(Links::Table), Database::quoted(Links::Aa)),
                     {aa}))
        return Store::failure<Links::Record>(q);
    // A missing row gives none, not a failure.
    if (!q.next())
        return Store::none<Links::Record>();
    return Store::success(Links::read(q.record()));
}

Store::Result<qint64> insert(const QSqlDatabase &db, const Links::Record &link)
{
    QSqlQuery q(db);
    if (!Store::exec(q, Database::insertSql(Links::Table, writtenColumns()), written(link)))
        return Store::failure<qint64>(q);
    return Store::success(q.lastInsertId().toLongLong());
}

Store::Result<qint64> update(const QSqlDatabase &db, const Links::Record &link)
{
    QSqlQuery q(db);
    QVariantList values = written(link);
    // The key aa is bound last, after the three written values; an update that matches no row
    // still succeeds, returning 0.
    values << link.aa;
    if (!Store::exec(q, Database::updateSql(Links::Table, writtenColumns(), Links::Aa), values))
        return Store::failure<qint64>(q);
    return Store::success(qint64(q.numRowsAffected()));
}

Store::Result<Store::Done> remove(const QSqlDatabase &db, qint64 aa)
{
    return removeRow(db, Links::Table, Links::Aa, aa);
}

Store::Result<Store::Done> removeAppointment(const QSqlDatabase &db, qint64 aa,
                                             const std::optional<QString> &user)
{
    // Without a user, the appointment is deleted by aa alone. With a user, it is deleted only when
    // it belongs to that user; otherwise nothing is deleted and the call still succeeds.
    if (!user)
        return removeRow(db, Dates::Table, Dates::Aa, aa);
    QSqlQuery q(db);
    if (!Store::exec(q,
                     QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                         .arg(Dates::Table, Dates::Aa, Database::quoted(Dates::User)),
                     {aa, *user}))
        return Store::failure<Store::Done>(q);
    return Store::success(Store::Done{});
}

} // namespace LinkStore
