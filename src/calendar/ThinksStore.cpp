/*
 * Reads and writes rows of the to-do table with positional placeholders. An optional owner name
 * narrows every find, change, delete and listing to rows whose user column equals it. The columns
 * a save writes are defined once, and both the column names and each record's bound values come
 * from that one list, so inserts and merges keep names and values in the same order. Reads select
 * the columns in `ThinksToDo::selectInOrder` order and decode them by position with
 * `ThinksToDo::readInOrder`. `editing()` bundles the find, add, save and delete functions for the
 * editor's load and save cycle.
 */
#include "calendar/ThinksStore.h"

#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"

#include <QSqlQuery>

namespace ThinksStore {

namespace {

using ThinksToDo::Record;

QString q(const QString &identifier)
{
    return Database::quoted(identifier);
}

// Every column a save writes, beside the value it binds.
const Store::WrittenColumns<Record> &writtenList()
{
    // Built once, on the first call. Its order sets both the column order of `writtenColumns()`
    // and the value order of `written()`. Notes are the only column with its own converter: an
    // empty string binds a null QVariant, so the row stores no value rather than "".
    static const Store::WrittenColumns<Record> columns{
        Store::bound(ThinksToDo::Subject, &Record::subject, SqlValue::text),
        Store::bound(ThinksToDo::Priority, &Record::priority, SqlValue::text),
        {ThinksToDo::Notes,
         [](const Record &r) { return r.notes.isEmpty() ? QVariant() : QVariant(r.notes); }},
        Store::bound(ThinksToDo::User, &Record::user, SqlValue::text),
        Store::bound(ThinksToDo::Entoleas, &Record::entoleas, SqlValue::text)};
    return columns;
}

const QStringList &writtenColumns()
{
    // Cached on first use; it comes from the same list as `written()`, so the Nth name always
    // lines up with the Nth bound value.
    static const QStringList names = Store::writtenNames(writtenList());
    return names;
}

QVariantList written(const Record &r)
{
    return Store::writtenValues(writtenList(), r);
}

// `where` (" WHERE ..." or empty) narrowed to the owner's rows.
QString narrowed(QString where, const Owner &owner, QVariantList &values)
{
    // With no owner, both the clause and the values are returned unchanged.
    if (!owner)
        return where;
    // The owner's name is appended after any values already bound, because its placeholder is the
    // last one in the clause. For example, " WHERE <key> = ?" with values {7} becomes " WHERE
    // <key> = ? AND <user> = ?" with values {7, owner}.
    values << *owner;
    const QString clause = QStringLiteral("%1 = ?").arg(q(ThinksToDo::User));
    return where.isEmpty() ? QStringLiteral(" WHERE ") + clause
                           : where + QStringLiteral(" AND ") + clause;
}

QString selectAll()
{
    // The select list comes from `selectInOrder`, which is the order `readInOrder` decodes by
    // position, so the two must stay in step.
    return QStringLiteral("SELECT %1 FROM %2")
        .arg(ThinksToDo::selectInOrder(), q(ThinksToDo::Table));
}

// Read by place: a long list (15,000 to-dos at start-up) makes no record of names a row.
Store::Result<QList<Record>> records(const QSqlDatabase &db, const QString &sql,
                                     const QVariantList &values)
{
    return Store::rows<Record>(db, sql, values, ThinksToDo::readInOrder);
}

Store::Result<qint64> changed(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    // On failure the result carries the query's error. On success it carries the driver's count of
    // affected rows.
    if (!Store::exec(query, sql, values))
        return Store::failure<qint64>(query);
    return Store::success(qint64(query.numRowsAffected()));
}

} // namespace

// These public wrappers hand the cached column list and the value builder to callers outside this
// file, such as the EditStore built in `editing()`.
const QStringList &savedColumns()
{
    return writtenColumns();
}

QVariantList savedValues(const Record &r)
{
    return written(r);
}

Store::Result<Record> toDo(const QSqlDatabase &db, qint64 aa, const Owner &owner)
{
    // The key is bound first because its placeholder comes before the owner's placeholder that
    // `narrowed` may add.
    QVariantList values{aa};
    const QString where =
        narrowed(QStringLiteral(" WHERE %1 = ?").arg(q(ThinksToDo::Aa)), owner, values);
    return Store::firstRow<Record>(db, selectAll() + where, values, ThinksToDo::readInOrder);
}

Store::Result<qint64> add(const QSqlDatabase &db, const Record &r)
{
    QSqlQuery query(db);
    // The insert binds the same columns as a merge, so empty notes are stored as none here as
    // well.
    if (!Store::exec(query, Database::insertSql(ThinksToDo::Table, writtenColumns()), written(r)))
        return Store::failure<qint64>(query);
    // The new key is taken from `lastInsertId` on the same query, right after its insert.
    return Store::success(query.lastInsertId().toLongLong());
}

RowMerge::Outcome merge(const QSqlDatabase &db, qint64 aa, QVariantList shown,
                        const QVariantList &mine, const QList<bool> &changed, const Owner &owner)
{
    return RowMerge::saveStored(
        db, {ThinksToDo::Table, ThinksToDo::Aa, aa, writtenColumns()}, shown, mine, changed,
        [&] { return toDo(db, aa, owner); }, written, ThinksToDo::Entoleas);
}

Store::Result<qint64> remove(const QSqlDatabase &db, qint64 aa, const Owner &owner)
{
    QVariantList values{aa};
    const QString where =
        narrowed(QStringLiteral(" WHERE %1 = ?").arg(q(ThinksToDo::Aa)), owner, values);
    QSqlQuery query(db);
    return changed(query, QStringLiteral("DELETE FROM %1").arg(q(ThinksToDo::Table)) + where,
                   values);
}

Store::Result<QList<Record>> list(const QSqlDatabase &db, const QString &recipient,
                                  const Owner &owner)
{
    // Both filters compare the same user column. With an owner and a different recipient, the
    // clause becomes "<user> = ? AND <user> = ?" with {recipient, owner}, and no rows match unless
    // the two names compare equal.
    QVariantList values;
    QString where;
    if (!recipient.isEmpty()) {
        where = QStringLiteral(" WHERE %1 = ?").arg(q(ThinksToDo::User));
        values << recipient;
    }
    return records(db, selectAll() + narrowed(where, owner, values), values);
}

Store::Result<QList<Record>> forRecipient(const QSqlDatabase &db, const QString &recipient)
{
    // Stored without log-in the recipient is "", or none in rows written elsewhere. The
    // column compared as itself keeps its collation (a name matches whatever its case).
    const QString sql =
        selectAll() + QStringLiteral(" WHERE %1 = ? OR (? = '' AND %1 IS NULL) ORDER BY %2")
                          .arg(q(ThinksToDo::User), q(ThinksToDo::Priority));
    // No log-in leaves the user's name unset: it stands for "".
    const QVariant name = SqlValue::text(recipient);
    // The name is bound twice, once for each placeholder. For "", the query matches rows whose
    // user is "" or has no value. For any other name, "? = ''" is false, so only exact matches by
    // the column's collation are returned. This read takes no owner.
    return records(db, sql, {name, name});
}

Store::Result<Store::Done> eachPending(const QSqlDatabase &db, const Owner &owner,
                                       const std::function<bool(Record &&)> &each)
{
    QVariantList values;
    // With no owner, `narrowed` adds nothing, so the clause is only the ORDER BY and the value
    // list stays empty.
    const QString sql = selectAll() + narrowed(QString(), owner, values) +
                        QStringLiteral(" ORDER BY %1").arg(q(ThinksToDo::Priority));
    return Store::each(db, sql, values, ThinksToDo::readInOrder, each);
}

const EditStore<ThinksToDo::Record> &editing()
{
    // Built once and returned by reference; it holds only the function pointers listed here.
    static const EditStore<ThinksToDo::Record> store{
        toDo, add, savedColumns, savedValues, merge, remove, ThinksToDo::Entoleas};
    return store;
}

} // namespace ThinksStore
