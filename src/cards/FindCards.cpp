#include "cards/FindCards.h"

#include "data/Cards.h"
#include "data/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace FindCards {

CardStore::Read<QList<Row>> search(const QSqlDatabase &db, const QString &text)
{
    static const QStringList matched{Cards::Surname, Cards::FirstName, Cards::Company,
                                     Cards::Phone1,  Cards::Phone2,    Cards::Phone3,
                                     Cards::Phone4,  Cards::Email,     Cards::Mobile};
    static const QString sql = [] {
        QStringList where;
        for (const QString &c : matched)
            where << Database::quoted(c) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        QStringList shown;
        for (const QString &c : {Cards::Surname, Cards::FirstName, Cards::Company, Cards::Address,
                                 Cards::Phone1, Cards::Email, Cards::Code})
            shown << Database::quoted(c);
        return QStringLiteral("SELECT ") + shown.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM \"Cards\" WHERE ") + where.join(QStringLiteral(" OR ")) +
               QStringLiteral(" ORDER BY ") + Database::quoted(Cards::Surname) +
               QStringLiteral(", ") + Database::quoted(Cards::FirstName) + QStringLiteral(", ") +
               Database::quoted(Cards::Email);
    }();

    CardStore::Read<QList<Row>> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        out.error = q.lastError().text();
        return out;
    }
    const QString pattern = Database::likePrefix(text);
    for (qsizetype i = 0; i < matched.size(); ++i)
        q.addBindValue(pattern);
    if (!q.exec()) {
        out.error = q.lastError().text();
        return out;
    }
    QList<Row> rows;
    while (q.next()) {
        Row r;
        r.surname = q.value(0).toString();
        r.firstName = q.value(1).toString();
        r.company = q.value(2).toString();
        r.address = q.value(3).toString();
        r.phone1 = q.value(4).toString();
        r.email = q.value(5).toString();
        r.code = q.value(6).toLongLong();
        rows.append(r);
    }
    out.value = std::move(rows);
    return out;
}

} // namespace FindCards
