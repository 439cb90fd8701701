#include "transfer/SyncStore.h"

#include "data/CardKategory.h"
#include "data/Cards.h"
#include "data/Database.h"
#include "data/SqlValue.h"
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

QVariantList bound(const QVariantMap &values)
{
    QVariantList out;
    for (const QString &c : columns())
        out << values.value(c);
    return out;
}

} // namespace

namespace {

// The cards' columns with what each last agreed on, and the reader of a row of them.
QString cardsSelect(const QString &where)
{
    QStringList cols{QStringLiteral("c.") + Database::quoted(Cards::Code),
                     QStringLiteral("c.") + Database::quoted(Cards::Category),
                     QStringLiteral("c.") + Database::quoted(Cards::OutlookEntryId),
                     QStringLiteral("b.") + Database::quoted(SyncBase::Synced)};
    for (const QString &c : columns())
        cols << QStringLiteral("c.") + Database::quoted(c);
    return QStringLiteral("SELECT %1 FROM %2 c LEFT JOIN %3 b ON b.%4 = c.%4 AND b.%5 = c.%6 ")
               .arg(cols.join(QStringLiteral(", ")), Database::quoted(Cards::Table),
                    Database::quoted(SyncBase::Table), Database::quoted(Cards::Code),
                    Database::quoted(SyncBase::Link), Database::quoted(Cards::OutlookEntryId)) +
           where;
}

const QString CategoryKey = QStringLiteral("category");
const QString ValuesKey = QStringLiteral("values");

Card cardOf(const QSqlQuery &q, const QStringList &mapped)
{
    Card c;
    c.code = q.value(0).toLongLong();
    c.category = q.value(1);
    c.link = SqlValue::toText(q.value(2));
    if (const QString synced = SqlValue::toText(q.value(3)); !synced.isEmpty()) {
        const QJsonObject o = QJsonDocument::fromJson(synced.toUtf8()).object();
        Base b;
        b.values = o.value(ValuesKey).toObject().toVariantMap();
        const QJsonValue category = o.value(CategoryKey);
        b.category = category.isDouble() ? QVariant(category.toInteger()) : QVariant();
        c.base = b;
    }
    for (int i = 0; i < mapped.size(); ++i)
        c.values.insert(mapped.at(i), q.value(4 + i));
    return c;
}

} // namespace

Store::Result<QList<Card>> cardsAfter(const QSqlDatabase &db, qint64 after, int limit)
{
    const QStringList mapped = columns();
    return Store::rows<Card>(db,
                             cardsSelect(QStringLiteral("WHERE c.%1 > ? ORDER BY c.%1 LIMIT ?")
                                             .arg(Database::quoted(Cards::Code))),
                             {after, limit},
                             [&mapped](const QSqlQuery &q) { return cardOf(q, mapped); });
}

Store::Result<Card> card(const QSqlDatabase &db, qint64 code)
{
    QSqlQuery q(db);
    if (!Store::exec(
            q, cardsSelect(QStringLiteral("WHERE c.%1 = ?").arg(Database::quoted(Cards::Code))),
            {code}))
        return Store::failure<Card>(q);
    if (!q.next())
        return Store::none<Card>();
    return Store::success(cardOf(q, columns()));
}

Store::Result<Store::Done> setBase(const QSqlDatabase &db, qint64 code, const QString &link,
                                   const Base &base)
{
    QJsonObject o;
    o.insert(ValuesKey, QJsonObject::fromVariantMap(base.values));
    o.insert(CategoryKey,
             base.category.isNull() ? QJsonValue() : QJsonValue(base.category.toLongLong()));
    QSqlQuery q(db);
    if (!Store::exec(
            q,
            QStringLiteral("INSERT OR REPLACE INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                .arg(Database::quoted(SyncBase::Table), Database::quoted(SyncBase::Code),
                     Database::quoted(SyncBase::Link), Database::quoted(SyncBase::Synced)),
            {code, link, QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))}))
        return Store::failure<Store::Done>(q);
    return Store::success(Store::Done{});
}

Store::Result<Store::Done> dropOrphanBases(const QSqlDatabase &db)
{
    QSqlQuery q(db);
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
        {}, [](const QSqlQuery &q) { return SqlValue::toText(q.value(0)); });
}

Store::Result<QHash<QString, qint64>> linkedCards(const QSqlDatabase &db)
{
    using Links = QHash<QString, qint64>;
    QSqlQuery q(db);
    if (!Store::exec(q, QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 <> '' ORDER BY %1")
                            .arg(Database::quoted(Cards::Code),
                                 Database::quoted(Cards::OutlookEntryId),
                                 Database::quoted(Cards::Table))))
        return Store::failure<Links>(q);
    Links out;
    while (q.next()) {
        const QString link = q.value(1).toString();
        if (!out.contains(link))
            out.insert(link, q.value(0).toLongLong());
    }
    return Store::success(out);
}

Store::Result<qint64> insertCard(const QSqlDatabase &db, const QVariantMap &values,
                                 const QString &link)
{
    QSqlQuery q(db);
    if (!Store::exec(q, Database::insertSql(Cards::Table, columns() << Cards::OutlookEntryId),
                     bound(values) << link))
        return Store::failure<qint64>(q);
    return Store::success(q.lastInsertId().toLongLong());
}

Store::Result<qint64> updateCard(const QSqlDatabase &db, qint64 code, const QVariantMap &values,
                                 const QString &link)
{
    QSqlQuery q(db);
    if (!Store::exec(
            q, Database::updateSql(Cards::Table, columns() << Cards::OutlookEntryId, Cards::Code),
            bound(values) << link << code))
        return Store::failure<qint64>(q);
    return Store::success(static_cast<qint64>(q.numRowsAffected()));
}

Store::Result<qint64> setLink(const QSqlDatabase &db, qint64 code, const QString &link)
{
    QSqlQuery q(db);
    if (!Store::exec(q, Database::updateSql(Cards::Table, {Cards::OutlookEntryId}, Cards::Code),
                     {link, code}))
        return Store::failure<qint64>(q);
    return Store::success(static_cast<qint64>(q.numRowsAffected()));
}

Store::Result<QString> categoryDescription(const QSqlDatabase &db, const QVariant &code)
{
    QSqlQuery q(db);
    if (!Store::exec(q,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(Database::quoted(CardKategory::Description),
                              Database::quoted(CardKategory::Table),
                              Database::quoted(CardKategory::Code)),
                     {code}))
        return Store::failure<QString>(q);
    if (!q.next())
        return Store::none<QString>();
    return Store::success(SqlValue::toText(q.value(0)));
}

Store::Result<QStringList> queue(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!Store::exec(q, QStringLiteral("SELECT %1 FROM %2")
                            .arg(Database::quoted(ToBeDeleted::EntryId),
                                 Database::quoted(ToBeDeleted::Table))))
        return Store::failure<QStringList>(q);
    QStringList out;
    while (q.next())
        out << SqlValue::toText(q.value(0));
    return Store::success(out);
}

Store::Result<Store::Done> emptyQueue(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!Store::exec(q, QStringLiteral("DELETE FROM ") + Database::quoted(ToBeDeleted::Table)))
        return Store::failure<Store::Done>(q);
    return Store::success(Store::Done{});
}

} // namespace SyncStore
