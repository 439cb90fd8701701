/*
 * Reads and writes the card side of the contacts sync. Cards are read through one select that LEFT
 * JOINs the sync base on both code and link, so a stored base shows only when it was kept under
 * the card's current link. A base is stored as JSON of values and category: `baseText()` writes it
 * and `readBase()` parses it. Direct writes go to the cards and base tables; an export instead
 * fills `Pending`'s temp table and copies it into both tables with `apply()`. `columns()` fixes
 * the exchanged columns and their order, and `bound()` and the insert and update SQL share that
 * order.
 */
#include "transfer/SyncStore.h"

#include "data/CardKategory.h"
#include "data/Cards.h"
#include "data/CategoryStore.h"
#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"
#include "data/SyncBase.h"
#include "data/ToBeDeleted.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace SyncStore {

QStringList columns()
{
    return {Cards::FirstName, Cards::Surname, Cards::BirthDate,   Cards::Profession,
            Cards::Company,   Cards::Address, Cards::WorkAddress, Cards::PostCode,
            Cards::City,      Cards::Area,    Cards::Mobile,      Cards::Phone1,
            Cards::Phone2,    Cards::Phone3,  Cards::Phone4,      Cards::Fax,
            Cards::Email,     Cards::Url};
}

namespace {

// Values follow `columns()` order, to match placeholders built from the same list; a column absent
// from the map binds an invalid QVariant, written as NULL.
QVariantList bound(const QVariantMap &values)
{
    QVariantList out;
    for (const QString &c : columns())
        out << values.value(c);
    return out;
}

} // namespace

namespace {

const QString CategoryKey = QStringLiteral("category");
const QString ValuesKey = QStringLiteral("values");

// What a card and its other side last agreed on, as setBase keeps it.
void readBase(Card &c, const QVariant &stored)
{
    const QString synced = SqlValue::toText(stored);
    // A NULL synced value (no joined base row) or empty text leaves base unset, so the card counts
    // as never agreed.
    if (synced.isEmpty())
        return;
    // Unparsable text yields an empty object, so base is then set with no values and a Null
    // category.
    const QJsonObject o = QJsonDocument::fromJson(synced.toUtf8()).object();
    Base b;
    b.values = o.value(ValuesKey).toObject().toVariantMap();
    const QJsonValue category = o.value(CategoryKey);
    // Only a JSON number counts as a category; JSON null or a missing key reads as Null.
    b.category = category.isDouble() ? QVariant(category.toInteger()) : QVariant();
    c.base = b;
}

// The cards' columns (c) with what each last agreed on (b).
const Store::Columns<Card> &cardColumns()
{
    // Built once; the same list makes the select list and reads each row, so the cells and their
    // readers always line up.
    static const Store::Columns<Card> cols = [] {
        const auto c = [](const QString &column) {
            return QStringLiteral("c.") + Database::quoted(column);
        };
        // The fourth entry reads from b, the joined base, through `readBase()` rather than into a
        // field.
        Store::Columns<Card> list{
            Store::integer(c(Cards::Code), &Card::code),
            Store::variant(c(Cards::Category), &Card::category),
            Store::text(c(Cards::OutlookEntryId), &Card::link),
            {QStringLiteral("b.") + Database::quoted(SyncBase::Synced), readBase}};
        for (const QString &column : columns())
            list << Store::Column<Card>{c(column), [column](Card &card, const QVariant &v) {
                                            card.values.insert(column, v);
                                        }};
        return list;
    }();
    return cols;
}

Card cardOf(const Store::Cells &cells)
{
    return Store::readRow(cells, cardColumns());
}

QString cardsSelect(const QString &where)
{
    // Joining on the link as well as the code means a base kept under an older link is not joined
    // after a relink, so the card reads as never agreed.
    return QStringLiteral("SELECT %1 FROM %2 c LEFT JOIN %3 b ON b.%4 = c.%4 AND b.%5 = c.%6 ")
               .arg(Store::selectList(cardColumns()), Database::quoted(Cards::Table),
                    Database::quoted(SyncBase::Table), Database::quoted(Cards::Code),
                    Database::quoted(SyncBase::Link), Database::quoted(Cards::OutlookEntryId)) +
           where;
}

} // namespace

Store::Result<QList<Card>> cardsAfter(const QSqlDatabase &db, qint64 after, int limit)
{
    // Paging by key: the first call passes 0, and each next call passes the highest code of the
    // previous batch, so no card is read twice.
    return Store::rows<Card>(db,
                             cardsSelect(QStringLiteral("WHERE c.%1 > ? ORDER BY c.%1 LIMIT ?")
                                             .arg(Database::quoted(Cards::Code))),
                             {after, limit}, cardOf);
}

Store::Result<Card> card(const QSqlDatabase &db, qint64 code)
{
    return Store::firstRow<Card>(
        db, cardsSelect(QStringLiteral("WHERE c.%1 = ?").arg(Database::quoted(Cards::Code))),
        {code}, cardOf);
}

namespace {

// What a card and its contact agree on, as the table keeps it.
QString baseText(const Base &base)
{
    QJsonObject o;
    o.insert(ValuesKey, QJsonObject::fromVariantMap(base.values));
    // A Null category becomes JSON null, which `readBase()` reads back as Null because it is not a
    // number.
    o.insert(CategoryKey,
             base.category.isNull() ? QJsonValue() : QJsonValue(base.category.toLongLong()));
    // Compact JSON with keys in sorted order, e.g. {"category":3,"values":{...}}.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

Store::Result<Store::Done> setBase(const QSqlDatabase &db, qint64 code, const QString &link,
                                   const Base &base)
{
    QSqlQuery q(db);
    // INSERT OR REPLACE overwrites a row that conflicts on the table's unique key instead of
    // failing.
    if (!Store::exec(q,
                     QStringLiteral("INSERT OR REPLACE INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                         .arg(Database::quoted(SyncBase::Table), Database::quoted(SyncBase::Code),
                              Database::quoted(SyncBase::Link), Database::quoted(SyncBase::Synced)),
                     {code, link, baseText(base)}))
        return Store::failure<Store::Done>(q);
    return Store::success(Store::Done{});
}

Store::Result<Store::Done> dropOrphanBases(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Only the code is compared: a base is dropped when no card has its code, whatever its link.
    if (!Store::exec(q,
                     QStringLiteral("DELETE FROM %1 WHERE %2 NOT IN (SELECT %3 FROM %4)")
                         .arg(Database::quoted(SyncBase::Table), Database::quoted(SyncBase::Code),
                              Database::quoted(Cards::Code), Database::quoted(Cards::Table))))
        return Store::failure<Store::Done>(q);
    return Store::success(Store::Done{});
}

Store::Result<QStringList> links(const QSqlDatabase &db)
{
    return Store::rows<QString>(
        db,
        QStringLiteral("SELECT %1 FROM %2")
            .arg(Database::quoted(Cards::OutlookEntryId), Database::quoted(Cards::Table)),
        {}, Store::oneColumn(SqlValue::toText));
}

Store::Result<QList<qint64>> unlinkedNamed(const QSqlDatabase &db, const QVariant &surname,
                                           const QVariant &firstName)
{
    return Store::rows<qint64>(
        db,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND (%5 IS NULL OR %5 = '') "
                       "ORDER BY %1")
            .arg(Database::quoted(Cards::Code), Database::quoted(Cards::Table),
                 Database::quoted(Cards::Surname), Database::quoted(Cards::FirstName),
                 Database::quoted(Cards::OutlookEntryId)),
        {surname, firstName}, Store::oneColumn(SqlValue::toInt));
}

Store::Result<QHash<QString, qint64>> linkedCards(const QSqlDatabase &db)
{
    using Links = QHash<QString, qint64>;
    struct Linked
    {
        qint64 code = 0;
        QString link;
    };
    static const Store::Columns<Linked> linked{
        Store::integer(Database::quoted(Cards::Code), &Linked::code),
        Store::text(Database::quoted(Cards::OutlookEntryId), &Linked::link)};
    Links out;
    const auto read = Store::each(
        db,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 <> '' ORDER BY %4")
            .arg(Store::selectList(linked), Database::quoted(Cards::Table),
                 Database::quoted(Cards::OutlookEntryId), Database::quoted(Cards::Code)),
        {}, [](const Store::Cells &cells) { return Store::readRow(cells, linked); },
        [&out](Linked &&row) {
            // Rows come in ascending code and NULL or empty links are excluded by the WHERE, so
            // keeping the first seen maps a link held by several cards to the lowest code.
            if (!out.contains(row.link))
                out.insert(row.link, row.code);
            return true;
        });
    if (!read.ok())
        return Store::failure<Links>(read.error);
    return Store::success(out);
}

Store::Result<qint64> insertCard(const QSqlDatabase &db, const QVariantMap &values,
                                 const QString &link)
{
    QSqlQuery q(db);
    // The link is bound after the exchanged columns, matching its place at the end of the column
    // list.
    if (!Store::exec(q, Database::insertSql(Cards::Table, columns() << Cards::OutlookEntryId),
                     bound(values) << link))
        return Store::failure<qint64>(q);
    return Store::success(q.lastInsertId().toLongLong());
}

Store::Result<qint64> updateCard(const QSqlDatabase &db, qint64 code, const QVariantMap &values,
                                 const QString &link)
{
    QSqlQuery q(db);
    // The code is bound last, after the exchanged columns and the link, for the key condition
    // `updateSql` is given.
    if (!Store::exec(
            q, Database::updateSql(Cards::Table, columns() << Cards::OutlookEntryId, Cards::Code),
            bound(values) << link << code))
        return Store::failure<qint64>(q);
    // Zero when no card has that code.
    return Store::success(static_cast<qint64>(q.numRowsAffected()));
}

Store::Result<QString> categoryDescription(const QSqlDatabase &db, const QVariant &code)
{
    return CategoryStore::description(db, code);
}

Store::Result<QStringList> queue(const QSqlDatabase &db)
{
    return Store::rows<QString>(
        db,
        QStringLiteral("SELECT %1 FROM %2")
            .arg(Database::quoted(ToBeDeleted::EntryId), Database::quoted(ToBeDeleted::Table)),
        {}, Store::oneColumn(SqlValue::toText));
}

Store::Result<Store::Done> emptyQueue(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Removes every queued entry at once.
    if (!Store::exec(q, QStringLiteral("DELETE FROM ") + Database::quoted(ToBeDeleted::Table)))
        return Store::failure<Store::Done>(q);
    return Store::success(Store::Done{});
}

namespace {

// The table of an export's kept changes: each card's code, its link, whether the card takes
// that link, and what it agrees on under it (Null: nothing to keep).
const QString PendingTable = QStringLiteral("temp.\"SyncPending\"");

} // namespace

// The statements run in order and stop at the first failure, whose text is kept in `m_error`; the
// later ones are skipped.
Pending::Pending(const QSqlDatabase &db)
    : m_db(db)
{
    QSqlQuery q(m_db);
    // A left-over of a run on this connection that could not drop it goes first. The table is
    // the run's alone and goes with the connection: no zeroing of its freed pages.
    for (const QString &sql :
         {QStringLiteral("PRAGMA temp.secure_delete = OFF"),
          QStringLiteral("DROP TABLE IF EXISTS %1").arg(PendingTable),
          QStringLiteral("CREATE TABLE %1 (code INTEGER PRIMARY KEY, relink, link, synced)")
              .arg(PendingTable)})
        if (m_error.isEmpty() && !Store::exec(q, sql))
            m_error = Store::errorText(q);
}

// The result is ignored: the table lives in the temp schema and goes with the connection in any
// case.
Pending::~Pending()
{
    // After the run's transaction: a rollback has emptied it already.
    QSqlQuery q(m_db);
    (void)Store::exec(q, QStringLiteral("DROP TABLE IF EXISTS %1").arg(PendingTable));
}

Store::Result<Store::Done> Pending::setLink(qint64 code, const QString &link)
{
    QSqlQuery q(m_db);
    if (!Store::exec(
            q,
            QStringLiteral("INSERT OR REPLACE INTO %1 (code, relink, link) VALUES (?, 1, ?)")
                .arg(PendingTable),
            {code, link}))
        return Store::failure<Store::Done>(q);
    // Remembered because INSERT OR REPLACE rewrites the whole row: a later `setBase()` for this
    // code must write relink 1 again.
    m_relinked.insert(code);
    return Store::success(Store::Done{});
}

Store::Result<Store::Done> Pending::setBase(qint64 code, const QString &link, const Base &base)
{
    // e.g. `setLink(7, L)` then `setBase(7, L, b)` leaves one row for 7 with relink 1 and synced
    // set; `setBase()` alone writes relink 0.
    QSqlQuery q(m_db);
    if (!Store::exec(q,
                     QStringLiteral("INSERT OR REPLACE INTO %1 (code, relink, link, synced) "
                                    "VALUES (?, ?, ?, ?)")
                         .arg(PendingTable),
                     {code, m_relinked.contains(code) ? 1 : 0, link, baseText(base)}))
        return Store::failure<Store::Done>(q);
    return Store::success(Store::Done{});
}

Store::Result<Store::Done> Pending::apply()
{
    QSqlQuery q(m_db);
    // New links go into the cards first, then the bases. Rows with relink 0 carry only a base, and
    // rows written by `setLink()` alone (synced NULL) add no base.
    for (const QString &sql :
         {QStringLiteral("UPDATE %1 SET %2 = p.link FROM %3 p WHERE p.relink AND %1.%4 = p.code")
              .arg(Database::quoted(Cards::Table), Database::quoted(Cards::OutlookEntryId),
                   PendingTable, Database::quoted(Cards::Code)),
          QStringLiteral("INSERT OR REPLACE INTO %1 (%2, %3, %4) SELECT code, link, synced "
                         "FROM %5 WHERE synced IS NOT NULL ORDER BY code")
              .arg(Database::quoted(SyncBase::Table), Database::quoted(SyncBase::Code),
                   Database::quoted(SyncBase::Link), Database::quoted(SyncBase::Synced),
                   PendingTable)})
        if (!Store::exec(q, sql))
            return Store::failure<Store::Done>(q);
    return Store::success(Store::Done{});
}

} // namespace SyncStore
