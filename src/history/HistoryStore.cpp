/*
 * Reads and writes single rows of the movement table. written() defines every saved column
 * together with its value once, so savedColumns and savedValues always share one order. save
 * chooses between insert and update from the key. update hands the merge to RowMerge, using
 * movement() to reread the row.
 */
#include "history/HistoryStore.h"

#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace HistoryStore {

namespace {

// Every column a save writes, beside the value it binds.
const Store::WrittenColumns<History::Record> &written()
{
    using R = History::Record;
    // n(i) builds an accessor for element i of the record's n array, bound without conversion to
    // N1..N4.
    const auto n = [](std::size_t i) { return [i](const R &m) { return QVariant(m.n[i]); }; };
    // Built once. The order of this list fixes both the column names and the bound values.
    static const Store::WrittenColumns<R> columns{
        Store::bound(History::Reason, &R::reason, SqlValue::text),
        Store::bound(History::S1, &R::s1, SqlValue::text),
        Store::bound(History::S2, &R::s2, SqlValue::text),
        {History::N1, n(0)},
        {History::N2, n(1)},
        {History::N3, n(2)},
        {History::N4, n(3)},
        Store::bound(History::Notes, &R::notes, SqlValue::text),
        Store::bound(History::Date, &R::date, SqlValue::date),
        Store::bound(History::CodeCards, &R::codeCards),
        Store::bound(History::Debit, &R::debit),
        Store::bound(History::Credit, &R::credit),
        // An empty picture is stored as empty, never as Null.
        {History::Photo,
         [](const R &m) { return QVariant(m.photo.isNull() ? QByteArray("") : m.photo); }}};
    return columns;
}

} // namespace

QStringList savedColumns()
{
    return Store::writtenNames(written());
}

QVariantList savedValues(const History::Record &m)
{
    return Store::writtenValues(written(), m);
}

Store::Result<History::Record> movement(const QSqlDatabase &db, qint64 aa)
{
    QSqlQuery q(db);
    // Table and column names are quoted into the text; the key is bound as a value.
    if (!Store::exec(q,
                     QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                         .arg(Database::quoted(History::Table), Database::quoted(History::Aa)),
                     {aa}))
        return Store::failure<History::Record>(q);
    // A missing key gives an empty result, not a failure.
    if (!q.next())
        return Store::none<History::Record>();
    return Store::success(History::read(q.record()));
}

Store::Result<qint64> save(const QSqlDatabase &db, const History::Record &m)
{
    QSqlQuery q(db);
    // A key of 0 marks a movement never stored, for example a new one.
    const bool added = m.aa == 0;
    const QString sql = added ? Database::insertSql(History::Table, savedColumns())
                              : Database::updateSql(History::Table, savedColumns(), History::Aa);
    QVariantList bound = savedValues(m);
    // The update binds the key after every column value, for its key condition.
    if (!added)
        bound << m.aa;
    if (!Store::exec(q, sql, bound))
        return Store::failure<qint64>(q);
    // A new row's key is the one the database just assigned.
    if (added)
        return Store::success(q.lastInsertId().toLongLong());
    // Any count other than 1 means the edited row is gone, so the result is empty.
    if (q.numRowsAffected() == 1)
        return Store::success(m.aa);
    return Store::none<qint64>();
}

RowMerge::Outcome update(const QSqlDatabase &db, qint64 aa, const QVariantList &before,
                         const QVariantList &mine, const QList<bool> &changed)
{
    // RowMerge receives the table, key column, key and saved columns, plus a reread of the current
    // row and savedValues to compare stored values with the user's.
    return RowMerge::saveStored(
        db, {History::Table, History::Aa, aa, savedColumns()}, before, mine, changed,
        [&] { return movement(db, aa); }, savedValues);
}

} // namespace HistoryStore
