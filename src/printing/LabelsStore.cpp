#include "printing/LabelsStore.h"

#include "data/Cards.h"
#include "data/Database.h"

#include <QSqlQuery>
#include <QVariant>

namespace LabelsStore {

Store::Result<QList<LabelCard>> cards(const QSqlDatabase &db, const ContactsStore::Filter &filter)
{
    Condition condition;
    QStringList where;
    QVariantList values;
    if (!filter.category.isEmpty()) {
        where << QStringLiteral("%1 = ?").arg(Database::quoted(Cards::Category));
        values << filter.category.toLongLong();
    }
    if (!filter.city.isEmpty()) {
        where << QStringLiteral("%1 = ?").arg(Database::quoted(Cards::City));
        values << filter.city;
    }
    if (!filter.area.isEmpty()) {
        where << QStringLiteral("%1 = ?").arg(Database::quoted(Cards::Area));
        values << filter.area;
    }
    condition.sql = where.join(QStringLiteral(" AND "));
    condition.values = values;
    return cards(db, condition);
}

Store::Result<QList<LabelCard>> cards(const QSqlDatabase &db, const Condition &condition)
{
    QStringList select{Cards::Surname,    Cards::FirstName, Cards::Company,
                       Cards::Profession, Cards::Address,   Cards::Area,
                       Cards::PostCode,   Cards::City,      Cards::Phone1};
    for (QString &s : select)
        s = Database::quoted(s);
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                            .arg(select.join(QStringLiteral(", ")), Database::quoted(Cards::Table),
                                 condition.sql.trimmed().isEmpty()
                                     ? QString()
                                     : QStringLiteral(" WHERE (") + condition.sql + u')',
                                 Database::quoted(Cards::PostCode));
    QSqlQuery q(db);
    if (!Store::exec(q, sql, condition.values))
        return Store::failure<QList<LabelCard>>(q);
    QList<LabelCard> rows;
    while (q.next()) {
        LabelCard c;
        c.surname = q.value(0).toString();
        c.firstName = q.value(1).toString();
        c.company = q.value(2).toString();
        c.profession = q.value(3).toString();
        c.address = q.value(4).toString();
        c.area = q.value(5).toString();
        c.hasPostCode = !q.value(6).isNull();
        c.postCode = q.value(6).toString();
        c.city = q.value(7).toString();
        c.phone = q.value(8).toString();
        rows << c;
    }
    return Store::success(rows);
}

} // namespace LabelsStore
