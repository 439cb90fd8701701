/*
 * Reads and writes appointment rows. One static list of written columns drives inserts, the saved
 * values and merges, so add, savedValues and merge all bind the same columns in the same order.
 * Deletes and moves add an owner condition when a restricted user is named, and they report how
 * many rows were affected. editing() bundles these functions into the EditStore that an editor's
 * load and save cycle uses.
 */
#include "calendar/DatesStore.h"

#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"
#include "data/Users.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace DatesStore {

namespace {

// Every column a save writes, beside the value it binds.
const Store::WrittenColumns<Dates::Record> &writtenList()
{
    using R = Dates::Record;
    // The order here is the bind order for every insert and merge. The key is not listed because
    // the database assigns it (see add).
    static const Store::WrittenColumns<R> columns{
        Store::bound(Dates::Contact, &R::contact, SqlValue::text),
        Store::bound(Dates::CodeCard, &R::codeCard),
        Store::bound(Dates::Subject, &R::subject, SqlValue::text),
        Store::bound(Dates::Location, &R::location, SqlValue::text),
        Store::bound(Dates::Day, &R::day, SqlValue::date),
        Store::bound(Dates::Start, &R::start, SqlValue::time),
        Store::bound(Dates::End, &R::end, SqlValue::time),
        Store::bound(Dates::Remind, &R::remind, SqlValue::time),
        // Empty notes are stored as none, as a new appointment without notes always was.
        {Dates::Notes,
         [](const R &r) { return r.notes.isEmpty() ? QVariant() : QVariant(r.notes); }},
        Store::bound(Dates::User, &R::user, SqlValue::text),
        Store::bound(Dates::Entoleas, &R::entoleas, SqlValue::text)};
    return columns;
}

const QStringList &writtenColumns()
{
    // Worked out once from the list, so the statement's column names and written() stay aligned.
    static const QStringList names = Store::writtenNames(writtenList());
    return names;
}

QVariantList written(const Dates::Record &r)
{
    return Store::writtenValues(writtenList(), r);
}

// " AND "User" = ?" for a restricted user.
QString ownerClause(const Owner &owner, QVariantList &values)
{
    // With no owner, neither text nor a value is added, so the placeholders and values still
    // match.
    if (!owner)
        return {};
    // The clause always goes at the end of the statement, so its value goes after every value
    // already bound.
    values << *owner;
    return QStringLiteral(" AND %1 = ?").arg(Database::quoted(Dates::User));
}

Store::Result<qint64> changed(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    // Success returns the affected-row count, which may be zero when nothing matched.
    if (!Store::exec(q, sql, values))
        return Store::failure<qint64>(q);
    return Store::success(qint64(q.numRowsAffected()));
}

} // namespace

const QStringList &savedColumns()
{
    return writtenColumns();
}

QVariantList savedValues(const Dates::Record &r)
{
    return written(r);
}

RowMerge::Outcome merge(const QSqlDatabase &db, qint64 aa, QVariantList shown,
                        const QVariantList &mine, const QList<bool> &changed, const Owner &owner)
{
    // The loader re-reads the current row with the same owner, so another user's row reads as not
    // found. written() binds this user's values.
    return RowMerge::saveStored(
        db, {Dates::Table, Dates::Aa, aa, writtenColumns()}, shown, mine, changed,
        [&] { return appointment(db, aa, owner); }, written, Dates::Entoleas);
}

Store::Result<Dates::Record> appointment(const QSqlDatabase &db, qint64 aa, const Owner &owner)
{
    QSqlQuery q(db);
    // The key is bound first; the owner's value, if any, follows it.
    QVariantList values{aa};
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(Dates::Table, Dates::Aa) +
        ownerClause(owner, values);
    if (!Store::exec(q, sql, values))
        return Store::failure<Dates::Record>(q);
    // No matching row gives an empty result, which is kept separate from a failed statement.
    if (!q.next())
        return Store::none<Dates::Record>();
    return Store::success(Dates::read(q.record()));
}

Store::Result<qint64> add(const QSqlDatabase &db, const Dates::Record &r)
{
    QSqlQuery q(db);
    if (!Store::exec(q, Database::insertSql(Dates::Table, writtenColumns()), written(r)))
        return Store::failure<qint64>(q);
    // The new row's key, taken from the database after the insert.
    return Store::success(q.lastInsertId().toLongLong());
}

Store::Result<qint64> remove(const QSqlDatabase &db, qint64 aa, const Owner &owner)
{
    QSqlQuery q(db);
    QVariantList values{aa};
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Dates::Table, Dates::Aa) +
                        ownerClause(owner, values);
    return changed(q, sql, values);
}

Store::Result<qint64> moveToDay(const QSqlDatabase &db, qint64 aa, const QDate &day,
                                const Owner &owner)
{
    QSqlQuery q(db);
    // The new day comes first and then the key, matching the SET and WHERE placeholders; the
    // owner's value goes last.
    QVariantList values{SqlValue::date(day), aa};
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                            .arg(Dates::Table, Database::quoted(Dates::Day), Dates::Aa) +
                        ownerClause(owner, values);
    return changed(q, sql, values);
}

Store::Result<bool> overlaps(const QSqlDatabase &db, const QDate &day, const QTime &start,
                             const QTime &end, qint64 except)
{
    // 'HH:MM' texts compare in time order. An appointment that holds the new one overlaps too.
    QSqlQuery q(db);
    // A row overlaps when it starts no later than the new end and ends no earlier than the new
    // start. For example, 10:00–11:00 against 11:00–12:00 gives 10:00 <= 12:00 and 11:00 >= 11:00,
    // so appointments that only touch still overlap. No owner condition is applied, so every
    // user's rows count.
    const QString sql =
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 <= ? AND %4 >= ? AND %5 <> ? LIMIT 1")
            .arg(Dates::Table, Database::quoted(Dates::Day), Database::quoted(Dates::Start),
                 Database::quoted(Dates::End), Dates::Aa);
    if (!Store::exec(q, sql,
                     {SqlValue::date(day), SqlValue::time(end), SqlValue::time(start), except}))
        return Store::failure<bool>(q);
    // At most one row is asked for, and finding it is enough.
    return Store::success(q.next());
}

Store::Result<QStringList> userNames(const QSqlDatabase &usersDb)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                            .arg(Database::quoted(Users::UserName), Users::Table);
    // Read from the separate users database, sorted by name.
    return Store::rows<QString>(usersDb, sql, {}, Store::oneColumn(SqlValue::toText));
}

const EditStore<Dates::Record> &editing()
{
    // The functions are given in the order EditStore's initialiser expects.
    static const EditStore<Dates::Record> store{appointment, add,    savedColumns,   savedValues,
                                                merge,       remove, Dates::Entoleas};
    return store;
}

} // namespace DatesStore
