#include "history/JournalStore.h"

#include "data/CardKategory.h"
#include "data/Cards.h"
#include "data/Database.h"
#include "data/History.h"
#include "data/SqlValue.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <utility>

namespace JournalStore {

namespace {

QString q(const QString &name)
{
    return Database::quoted(name);
}

// Reversed bounds name the same period.
std::pair<QDate, QDate> ordered(QDate from, QDate to)
{
    if (to < from)
        std::swap(from, to);
    return {from, to};
}

std::pair<QString, QVariantList> movementsStatement(const Filter &filter)
{
    const auto [from, to] = ordered(filter.from, filter.to);
    QString sql = QStringLiteral("SELECT h.%1, c.%2, c.%3, c.%4, h.%5, h.%6, h.%7 FROM %8 h "
                                 "JOIN %9 c ON c.%2 = h.%10 WHERE h.%1 BETWEEN ? AND ?")
                      .arg(q(History::Date), q(Cards::Code), q(Cards::Surname), q(Cards::FirstName),
                           q(History::Reason), q(History::Debit), q(History::Credit),
                           q(History::Table), q(Cards::Table))
                      .arg(q(History::CodeCards));
    QVariantList values{SqlValue::date(from), SqlValue::date(to)};
    if (!filter.reason.isEmpty()) {
        sql += QStringLiteral(" AND h.%1 LIKE '%' || ? || '%'").arg(q(History::Reason));
        values << filter.reason;
    }
    if (filter.category) {
        sql += QStringLiteral(" AND c.%1 = ?").arg(q(Cards::Category));
        values << *filter.category;
    }
    sql += QStringLiteral(" ORDER BY h.%1").arg(q(History::Date));
    return {sql, values};
}

Movement movement(const QSqlQuery &query)
{
    Movement m;
    m.date = SqlValue::toDate(query.value(0));
    m.code = SqlValue::toInt(query.value(1));
    m.surname = SqlValue::toText(query.value(2));
    m.firstName = SqlValue::toText(query.value(3));
    m.reason = SqlValue::toText(query.value(4));
    m.debit = SqlValue::toDouble(query.value(5));
    m.credit = SqlValue::toDouble(query.value(6));
    return m;
}

DueCard dueCard(const QSqlQuery &query)
{
    DueCard c;
    c.code = SqlValue::toInt(query.value(0));
    c.surname = SqlValue::toText(query.value(1));
    c.firstName = SqlValue::toText(query.value(2));
    c.company = SqlValue::toText(query.value(3));
    c.address = SqlValue::toText(query.value(4));
    c.phone = SqlValue::toText(query.value(5));
    c.due = SqlValue::toDate(query.value(6));
    c.amount = SqlValue::toDouble(query.value(7));
    return c;
}

} // namespace

Store::Result<Store::Done> eachMovement(const QSqlDatabase &db, const Filter &filter,
                                        const std::function<bool(Movement &&)> &each)
{
    const auto [sql, values] = movementsStatement(filter);
    return Store::each(db, sql, values, movement, each);
}

Store::Result<QStringList> categories(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!Store::exec(query, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                                .arg(q(CardKategory::Description), q(CardKategory::Table))))
        return Store::failure<QStringList>(query);
    QStringList list;
    while (query.next())
        list << SqlValue::toText(query.value(0));
    return Store::success(list);
}

Store::Result<qint64> categoryCode(const QSqlDatabase &db, const QString &description)
{
    QSqlQuery query(db);
    if (!Store::exec(
            query,
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(q(CardKategory::Code), q(CardKategory::Table), q(CardKategory::Description)),
            {description}))
        return Store::failure<qint64>(query);
    if (!query.next())
        return Store::none<qint64>();
    return Store::success(SqlValue::toInt(query.value(0)));
}

Store::Result<QVector<DueCard>> dueCards(const QSqlDatabase &db, const QDate &fromDate,
                                         const QDate &toDate, bool skipZeroPeriod)
{
    const auto [from, to] = ordered(fromDate, toDate);
    return Store::rows<DueCard>(db, dueStatement(skipZeroPeriod),
                                {SqlValue::date(from), SqlValue::date(to)}, dueCard);
}

Store::Result<Store::Done> eachDueCard(const QSqlDatabase &db, const QDate &fromDate,
                                       const QDate &toDate, bool skipZeroPeriod,
                                       const std::function<bool(DueCard &&)> &each)
{
    const auto [from, to] = ordered(fromDate, toDate);
    return Store::each(db, dueStatement(skipZeroPeriod), {SqlValue::date(from), SqlValue::date(to)},
                       dueCard, each);
}

QString dueStatement(bool skipZeroPeriod)
{
    // The due date is computed; the index "Cards_due" holds it, written exactly so, and the
    // period is one range on it.
    const QString due = QStringLiteral("date(%1, printf('%+d days', %2))")
                            .arg(q(Cards::LastMovement), q(Cards::Frequency));
    return QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 AS due, %8 FROM %9 "
                          "WHERE %10 IS NOT NULL AND %11 IS NOT NULL AND due BETWEEN ? AND ? %12"
                          "ORDER BY due")
        .arg(q(Cards::Code), q(Cards::Surname), q(Cards::FirstName), q(Cards::Company),
             q(Cards::Address), q(Cards::Phone1), due, q(Cards::MovementAmount), q(Cards::Table))
        .arg(q(Cards::LastMovement), q(Cards::Frequency),
             skipZeroPeriod ? QStringLiteral("AND %1 <> 0 ").arg(q(Cards::Frequency)) : QString());
}

} // namespace JournalStore
