#include "transfer/SyncStore.h"

#include "data/CardKategory.h"
#include "data/Cards.h"
#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/ToBeDeleted.h"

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

Store::Result<QList<Card>> cardsAfter(const QSqlDatabase &db, qint64 after, int limit)
{
    QStringList cols{Database::quoted(Cards::Code), Database::quoted(Cards::Category),
                     Database::quoted(Cards::OutlookEntryId)};
    for (const QString &c : columns())
        cols << Database::quoted(c);
    const QStringList mapped = columns();
    return Store::rows<Card>(db,
                             QStringLiteral("SELECT %1 FROM %2 WHERE %3 > ? ORDER BY %3 LIMIT ?")
                                 .arg(cols.join(QStringLiteral(", ")),
                                      Database::quoted(Cards::Table),
                                      Database::quoted(Cards::Code)),
                             {after, limit}, [&mapped](const QSqlQuery &q) {
                                 Card c;
                                 c.code = q.value(0).toLongLong();
                                 c.category = q.value(1);
                                 c.link = SqlValue::toText(q.value(2));
                                 for (int i = 0; i < mapped.size(); ++i)
                                     c.values.insert(mapped.at(i), q.value(3 + i));
                                 return c;
                             });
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

Store::Result<qint64> relink(const QSqlDatabase &db, const QString &from, const QString &to)
{
    QSqlQuery q(db);
    if (!Store::exec(
            q,
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                .arg(Database::quoted(Cards::Table), Database::quoted(Cards::OutlookEntryId)),
            {to, from}))
        return Store::failure<qint64>(q);
    return Store::success(static_cast<qint64>(q.numRowsAffected()));
}

Store::Result<QVariant> birthDate(const QSqlDatabase &db, qint64 code)
{
    QSqlQuery q(db);
    if (!Store::exec(q,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(Database::quoted(Cards::BirthDate), Database::quoted(Cards::Table),
                              Database::quoted(Cards::Code)),
                     {code}))
        return Store::failure<QVariant>(q);
    if (!q.next())
        return Store::none<QVariant>();
    return Store::success(q.value(0));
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
