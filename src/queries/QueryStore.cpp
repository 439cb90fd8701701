/*
 * Reads and writes saved queries across QueryHead, QueryFields and QueryWhere, linked through the
 * head's key, and reads the cards of a built query. A name is resolved to a key by keyOf, which
 * takes the lowest key when a name is stored twice. save and remove do their work inside an
 * immediate transaction and commit only after every statement has succeeded; any failure returns
 * its error before the commit. eachCard turns a CardQuery into one SELECT with bound values and
 * hands each row on as it is read.
 */
#include "queries/QueryStore.h"

#include "data/Cards.h"
#include "data/Database.h"
#include "data/QueryFields.h"
#include "data/QueryHead.h"
#include "data/QueryWhere.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"
#include "platform/GreekLocale.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QVariant>

namespace QueryStore {

namespace {

// Every table and column name in this file goes through this quoting.
QString q(const QString &identifier)
{
    return Database::quoted(identifier);
}

// The key of the first query of that name; no value when there is none.
Store::Result<qint64> keyOf(const QSqlDatabase &db, const QString &name)
{
    // ORDER BY key with LIMIT 1 picks the lowest key, so with duplicate names every look-up
    // settles on the same query.
    return Store::oneValue<qint64>(
        db,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1 LIMIT 1")
            .arg(q(QueryHead::AaQuery), q(QueryHead::Table), q(QueryHead::Perigrafh)),
        {SqlValue::text(name)}, SqlValue::toInt);
}

// The key is read from lastInsertId, so it is asked for only after an INSERT.
bool run(const QSqlDatabase &db, const QString &sql, const QVariantList &values, QString *error,
         qint64 *key = nullptr)
{
    QSqlQuery query(db);
    if (!Store::exec(query, sql, values)) {
        *error = Store::errorText(query);
        return false;
    }
    if (key)
        *key = query.lastInsertId().toLongLong();
    return true;
}

QString deleteOf(const QString &table, const QString &column)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(q(table), q(column));
}

} // namespace

Store::Result<QStringList> names(const QSqlDatabase &db)
{
    // Sorting by name and then by key keeps duplicate names in key order, the same order keyOf
    // uses to choose among them.
    return Store::rows<QString>(
        db,
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %1, %3")
            .arg(q(QueryHead::Perigrafh), q(QueryHead::Table), q(QueryHead::AaQuery)),
        {}, Store::oneColumn(SqlValue::toText));
}

Store::Result<Saved> load(const QSqlDatabase &db, const QString &name)
{
    const auto key = keyOf(db, name);
    if (!key.ok())
        return Store::failure<Saved>(key.error);
    if (!key.value)
        return Store::none<Saved>();
    Saved saved;
    saved.key = *key.value;
    // The fields come back in rowid order, and save inserts them in list order after deleting the
    // old ones.
    const auto fields = Store::rows<QString>(
        db,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
            .arg(q(QueryFields::SelectedField), q(QueryFields::Table), q(QueryFields::CodeQuery)),
        {saved.key}, Store::oneColumn(SqlValue::toText));
    if (!fields.ok())
        return Store::failure<Saved>(fields.error);
    saved.fields = *fields.value;
    // The six QueryWhere columns in the order of QueryRow's members.
    static const Store::Columns<QueryRow> columns{
        Store::text(q(QueryWhere::queryWhere(1)), &QueryRow::caption),
        Store::text(q(QueryWhere::queryWhere(2)), &QueryRow::column),
        Store::text(q(QueryWhere::queryWhere(3)), &QueryRow::relation),
        Store::text(q(QueryWhere::queryWhere(4)), &QueryRow::value),
        Store::text(q(QueryWhere::queryWhere(5)), &QueryRow::connective),
        Store::text(q(QueryWhere::queryWhere(6)), &QueryRow::kind)};
    const auto rows = Store::rows<QueryRow>(
        db,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
            .arg(Store::selectList(columns), q(QueryWhere::Table), q(QueryWhere::CodeQuery),
                 q(QueryWhere::Aa)),
        {saved.key}, [](const Store::Cells &cells) { return Store::readRow(cells, columns); });
    if (!rows.ok())
        return Store::failure<Saved>(rows.error);
    saved.rows = *rows.value;
    return Store::success(saved);
}

Store::Result<qint64> save(const QSqlDatabase &db, const QString &name, bool overwrite,
                           const QStringList &fields, const QList<QueryRow> &rows)
{
    // An immediate transaction takes the write lock before keyOf looks up the name, so no other
    // writer can add or remove that name between the look-up and the writes.
    Store::Transaction t(db, Store::Transaction::Lock::Immediate);
    if (!t.open())
        return Store::failure<qint64>(t.error());
    std::optional<qint64> key;
    if (overwrite) {
        const auto found = keyOf(db, name);
        if (!found.ok())
            return Store::failure<qint64>(found.error);
        key = found.value;
    }
    QString error;
    // Without overwrite, or when no query has the name, a new head row is added. Saving twice
    // without overwrite therefore leaves two queries of that name.
    if (!key) {
        qint64 added = 0;
        if (!run(db, Database::insertSql(QueryHead::Table, {QueryHead::Perigrafh}),
                 {SqlValue::text(name)}, &error, &added))
            return Store::failure<qint64>(error);
        key = added;
    }
    // For a new key these deletes find nothing. When overwriting, they clear the old fields and
    // rows while keeping the head row, so the key does not change.
    if (!run(db, deleteOf(QueryFields::Table, QueryFields::CodeQuery), {*key}, &error) ||
        !run(db, deleteOf(QueryWhere::Table, QueryWhere::CodeQuery), {*key}, &error))
        return Store::failure<qint64>(error);
    const QString addField = Database::insertSql(
        QueryFields::Table, {QueryFields::CodeQuery, QueryFields::SelectedField});
    for (const QString &f : fields)
        if (!run(db, addField, {*key, SqlValue::text(f)}, &error))
            return Store::failure<qint64>(error);
    // CodeQuery followed by QueryWhere1..6, in the same order as the values bound below and as
    // load's column list. Keeping the three in step keeps each QueryRow member in its own column.
    QStringList whereColumns{QueryWhere::CodeQuery};
    for (int n = 1; n <= 6; ++n)
        whereColumns << QueryWhere::queryWhere(n);
    const QString addRow = Database::insertSql(QueryWhere::Table, whereColumns);
    for (const QueryRow &r : rows)
        if (!run(db, addRow,
                 {*key, SqlValue::text(r.caption), SqlValue::text(r.column),
                  SqlValue::text(r.relation), SqlValue::text(r.value), SqlValue::text(r.connective),
                  SqlValue::text(r.kind)},
                 &error))
            return Store::failure<qint64>(error);
    if (!t.commit())
        return Store::failure<qint64>(t.error());
    return Store::success(*key);
}

// Only the first query of a duplicated name is removed. The result counts the removed queries, 1
// or 0.
Store::Result<qint64> remove(const QSqlDatabase &db, const QString &name)
{
    Store::Transaction t(db, Store::Transaction::Lock::Immediate);
    if (!t.open())
        return Store::failure<qint64>(t.error());
    const auto key = keyOf(db, name);
    if (!key.ok())
        return Store::failure<qint64>(key.error);
    // Nothing has been written, so returning without a commit loses nothing.
    if (!key.value)
        return Store::success<qint64>(0);
    QString error;
    if (!run(db, deleteOf(QueryHead::Table, QueryHead::AaQuery), {*key.value}, &error) ||
        !run(db, deleteOf(QueryWhere::Table, QueryWhere::CodeQuery), {*key.value}, &error) ||
        !run(db, deleteOf(QueryFields::Table, QueryFields::CodeQuery), {*key.value}, &error))
        return Store::failure<qint64>(error);
    if (!t.commit())
        return Store::failure<qint64>(t.error());
    return Store::success<qint64>(1);
}

// Each shown column appends one value, so values lines up with shown, and the card's code is read
// separately as an integer. The null check comes first, so a null never reaches the amount
// formatting. Doubles are shown through GreekLocale::amount; every other value, integers included,
// goes through SqlValue::toText.
Store::Columns<ResultRow> resultColumns(const QString &code, const QStringList &shown)
{
    Store::Columns<ResultRow> columns{Store::integer(code, &ResultRow::code)};
    for (const QString &source : shown)
        columns << Store::Column<ResultRow>{
            source, [](ResultRow &row, const QVariant &v) {
                row.values << (!v.isNull() && v.typeId() == QMetaType::Double
                                   ? GreekLocale::amount(v.toDouble())
                                   : SqlValue::toText(v));
            }};
    return columns;
}

Store::Result<Store::Done> eachCard(const QSqlDatabase &db, const CardQuery &query,
                                    const QString &sortColumn,
                                    const std::function<bool(ResultRow &&)> &each)
{
    // This check keeps the ORDER BY limited to a column the query already selects.
    if (query.columns.isEmpty() || !query.columns.contains(sortColumn))
        return Store::failure<Store::Done>(QStringLiteral("sort column not in the query"));
    QStringList shown;
    for (const QString &c : query.columns)
        shown << q(c);
    const Store::Columns<ResultRow> columns = resultColumns(q(Cards::Code), shown);
    // The where text is pasted in as written and its placeholders take query.values. With columns
    // {A, B}, an empty where and sort column A, this gives SELECT of the code, A and B FROM Cards
    // ORDER BY A, all names quoted.
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
            .arg(Store::selectList(columns), q(Cards::Table),
                 query.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + query.where,
                 q(sortColumn));
    return Store::each(
        db, sql, query.values,
        [&columns](const Store::Cells &cells) { return Store::readRow(cells, columns); }, each);
}

// The codes are bound as one compact JSON text such as [3,17,42] and unpacked by json_each, so any
// number of codes needs a single placeholder; an empty list binds [] and matches no card.
LabelsStore::Condition listedCards(const QList<qint64> &codes)
{
    QJsonArray list;
    for (qint64 c : codes)
        list.append(c);
    return {QStringLiteral("%1 IN (SELECT value FROM json_each(?))").arg(q(Cards::Code)),
            {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))}};
}

} // namespace QueryStore
