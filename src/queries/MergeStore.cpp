#include "queries/MergeStore.h"

#include "data/Cards.h"
#include "data/Database.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace MergeStore {

Store::Result<Card> card(const QSqlDatabase &db, qint64 code)
{
    QStringList columns{Cards::Surname, Cards::FirstName, Cards::Address,
                        Cards::City,    Cards::PostCode,  Cards::Email};
    for (QString &c : columns)
        c = Database::quoted(c);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(columns.join(QStringLiteral(", ")), Database::quoted(Cards::Table),
                                 Database::quoted(Cards::Code));
    QSqlQuery q(db);
    if (!Store::exec(q, sql, {code}))
        return Store::failure<Card>(q);
    if (!q.next())
        return q.lastError().isValid() ? Store::failure<Card>(q) : Store::none<Card>();
    Card c;
    c.surname = q.value(0).toString();
    c.firstName = q.value(1).toString();
    c.address = q.value(2).toString();
    c.city = q.value(3).toString();
    c.postCode = q.value(4).toString();
    c.email = q.value(5).toString();
    return Store::success(c);
}

} // namespace MergeStore
