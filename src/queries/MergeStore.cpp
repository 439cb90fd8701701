/*
 * Reads the six fields a merged letter or e-mail uses from one card, by its code. It uses a SELECT
 * with a bound code, built from a fixed column list.
 */
#include "queries/MergeStore.h"

#include "data/Cards.h"
#include "data/Database.h"
#include "data/StoreColumns.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace MergeStore {

Store::Result<Card> card(const QSqlDatabase &db, qint64 code)
{
    const auto c = [](const QString &name) { return Database::quoted(name); };
    // Static, so the list is built on the first call and reused; the quoted names come from Cards,
    // so they stay the same between calls.
    static const Store::Columns<Card> columns{Store::text(c(Cards::Surname), &Card::surname),
                                              Store::text(c(Cards::FirstName), &Card::firstName),
                                              Store::text(c(Cards::Address), &Card::address),
                                              Store::text(c(Cards::City), &Card::city),
                                              Store::text(c(Cards::PostCode), &Card::postCode),
                                              Store::text(c(Cards::Email), &Card::email)};
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(Store::selectList(columns), c(Cards::Table), c(Cards::Code));
    QSqlQuery q(db);
    if (!Store::exec(q, sql, {code}))
        return Store::failure<Card>(q);
    // No row means either a read error or a deleted card; lastError tells the two apart.
    if (!q.next())
        return q.lastError().isValid() ? Store::failure<Card>(q) : Store::none<Card>();
    return Store::success(Store::readRow(q, columns));
}

} // namespace MergeStore
