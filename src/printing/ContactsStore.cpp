#include "printing/ContactsStore.h"

#include "kit/FormKit.h"

#include "data/CardKategory.h"
#include "data/Cards.h"
#include "data/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace ContactsStore {

namespace {

Store::Result<QStringList> distinct(const QSqlDatabase &db, const QString &column)
{
    QSqlQuery q(db);
    const QString c = Database::quoted(column);
    if (!Store::exec(q, QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY %1")
                            .arg(c, Database::quoted(Cards::Table))))
        return Store::failure<QStringList>(q);
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return Store::success(values);
}

} // namespace

const ListKit::Columns<Contact> &columns()
{
    // A card column, read and sorted as it is; the category is read as its description.
    const auto card = [](const char *caption, const QString &column, QString Contact::*text,
                         const QString &widest = {}) {
        return ListKit::Column<Contact>{.caption = QString::fromUtf8(caption),
                                        .text = text,
                                        .key = column,
                                        .sort = column,
                                        .widest = widest,
                                        .wholeCaption = true,
                                        .source = QStringLiteral("c.") + Database::quoted(column)};
    };
    static const ListKit::Columns<Contact> list = [&] {
        ListKit::Columns<Contact> c{
            card("Επώνυμο", Cards::Surname, &Contact::surname),
            card("Όνομα", Cards::FirstName, &Contact::firstName),
            card("Κατηγορία", Cards::Category, &Contact::category),
            card("Τηλέφωνο Οικίας", Cards::Phone1, &Contact::phone, FormKit::widestPhone()),
            card("Πόλη", Cards::City, &Contact::city),
            card("Περιοχή", Cards::Area, &Contact::area),
            card("Επάγγελμα", Cards::Profession, &Contact::profession),
            card("Εταιρία", Cards::Company, &Contact::company)};
        c[2].source = QStringLiteral("k.") + Database::quoted(CardKategory::Description);
        return c;
    }();
    return list;
}

const QStringList &sortColumns()
{
    static const QStringList names = [] {
        QStringList n;
        for (const ListKit::Column<Contact> &c : columns())
            n << c.sort;
        return n;
    }();
    return names;
}

QString checkedOrder(const QString &stored)
{
    return sortColumns().contains(stored) ? stored : Cards::FirstName;
}

QString checkedCategory(const QString &stored)
{
    bool ok = false;
    const qint64 code = stored.trimmed().toLongLong(&ok);
    return ok ? QString::number(code) : QString();
}

Store::Result<Store::Done> eachContact(const QSqlDatabase &db, const Filter &filter,
                                       const std::function<bool(Contact &&)> &each)
{
    QStringList where;
    QVariantList values;
    if (!filter.category.isEmpty()) {
        where << QStringLiteral("c.%1 = ?").arg(Database::quoted(Cards::Category));
        values << filter.category.toLongLong();
    }
    if (!filter.city.isEmpty()) {
        where << QStringLiteral("c.%1 = ?").arg(Database::quoted(Cards::City));
        values << filter.city;
    }
    if (!filter.area.isEmpty()) {
        where << QStringLiteral("c.%1 = ?").arg(Database::quoted(Cards::Area));
        values << filter.area;
    }
    QStringList select{QStringLiteral("c.") + Database::quoted(Cards::Code)};
    for (const ListKit::Column<Contact> &c : columns())
        select << c.source;
    // One join in place of a look-up a row: a card with no category, or one since deleted,
    // keeps its row with an empty cell.
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 c LEFT JOIN %3 k ON k.%4 = c.%5%6 ORDER BY c.%7")
            .arg(select.join(QStringLiteral(", ")), Database::quoted(Cards::Table),
                 Database::quoted(CardKategory::Table), Database::quoted(CardKategory::Code),
                 Database::quoted(Cards::Category),
                 where.isEmpty() ? QString()
                                 : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
                 Database::quoted(checkedOrder(filter.order)));
    QSqlQuery q(db);
    if (!Store::exec(q, sql, values))
        return Store::failure<Store::Done>(q);
    while (q.next()) {
        Contact c;
        c.code = q.value(0).toLongLong();
        int at = 1;
        for (const ListKit::Column<Contact> &column : columns())
            c.*column.text = q.value(at++).toString();
        if (!each(std::move(c)))
            return Store::success(Store::Done{});
    }
    if (q.lastError().isValid())
        return Store::failure<Store::Done>(q);
    return Store::success(Store::Done{});
}

Store::Result<QList<Contact>> contacts(const QSqlDatabase &db, const Filter &filter)
{
    QList<Contact> rows;
    const auto read = eachContact(db, filter, [&rows](Contact &&c) {
        rows.append(std::move(c));
        return true;
    });
    if (!read.ok())
        return Store::failure<QList<Contact>>(read.error);
    return Store::success(rows);
}

Store::Result<QList<Category>> categories(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!Store::exec(q, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                            .arg(Database::quoted(CardKategory::Description),
                                 Database::quoted(CardKategory::Code),
                                 Database::quoted(CardKategory::Table))))
        return Store::failure<QList<Category>>(q);
    QList<Category> rows;
    while (q.next())
        rows << Category{q.value(0).toString(), q.value(1).toLongLong()};
    return Store::success(rows);
}

Store::Result<QStringList> cities(const QSqlDatabase &db)
{
    return distinct(db, Cards::City);
}

Store::Result<QStringList> areas(const QSqlDatabase &db)
{
    return distinct(db, Cards::Area);
}

Store::Result<qint64> categoryCode(const QSqlDatabase &db, const QString &description)
{
    QSqlQuery q(db);
    if (!Store::exec(q,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(Database::quoted(CardKategory::Code),
                              Database::quoted(CardKategory::Table),
                              Database::quoted(CardKategory::Description)),
                     {description}))
        return Store::failure<qint64>(q);
    if (!q.next())
        return Store::none<qint64>();
    return Store::success(q.value(0).toLongLong());
}

} // namespace ContactsStore
