#include "callerid/CallsStore.h"

#include "cards/FindCards.h"
#include "data/Cards.h"
#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace CallsStore {

namespace {

QString q(const QString &name)
{
    return Database::quoted(name);
}

// from <= column < to: the texts that begin with the range's text, on the column's index.
QString rangeClause(const QString &column, const FindCards::Range &range, QVariantList &binds)
{
    binds << range.from;
    if (range.to.isNull())
        return QStringLiteral("%1 >= ?").arg(q(column));
    binds << range.to;
    return QStringLiteral("(%1 >= ? AND %1 < ?)").arg(q(column));
}

const Store::Columns<Caller> &callerColumns()
{
    static const Store::Columns<Caller> columns{
        Store::text(q(Cards::Surname), &Caller::surname),
        Store::text(q(Cards::FirstName), &Caller::firstName),
        Store::integer(q(Cards::Code), &Caller::code),
        Store::bytes(q(Cards::Photo), &Caller::photo)};
    return columns;
}

const Store::Columns<FoundCard> &foundColumns()
{
    static const Store::Columns<FoundCard> columns{
        Store::text(q(Cards::Surname), &FoundCard::surname),
        Store::text(q(Cards::FirstName), &FoundCard::firstName),
        Store::text(q(Cards::Phone1), &FoundCard::phone1),
        Store::text(q(Cards::Area), &FoundCard::area),
        Store::text(q(Cards::Address), &FoundCard::address),
        Store::text(q(Cards::Email), &FoundCard::email),
        Store::integer(q(Cards::Code), &FoundCard::code)};
    return columns;
}

} // namespace

Store::Result<Caller> findCaller(const QSqlDatabase &db, const QString &number)
{
    if (number.isEmpty() || number == Withheld)
        return Store::none<Caller>();
    // One indexed look-up a column; the oldest card wins when several hold the number. The
    // text is built once; every incoming call runs it.
    static const QString sql = [] {
        QStringList each;
        for (const QString &column : Cards::phoneColumns())
            each << QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                        .arg(q(Cards::Code), q(Cards::Table), q(column));
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = (SELECT min(%3) FROM (%4))")
            .arg(Store::selectList(callerColumns()), q(Cards::Table), q(Cards::Code),
                 each.join(QStringLiteral(" UNION ALL ")));
    }();
    const QVariantList binds(Cards::phoneColumns().size(), number);
    QSqlQuery query(db);
    if (!Store::exec(query, sql, binds))
        return Store::failure<Caller>(query);
    if (!query.next())
        return query.lastError().isValid() ? Store::failure<Caller>(query) : Store::none<Caller>();
    return Store::success(Store::readRow(query, callerColumns()));
}

Store::Result<qint64> logCall(const QSqlDatabase &db, const Calls::Record &call)
{
    QSqlQuery query(db);
    const QStringList columns{Calls::Date, Calls::Time, Calls::Name, Calls::Phone, Calls::CodeCard};
    if (!Store::exec(query, Database::insertSql(Calls::Table, columns),
                     {SqlValue::date(call.date), SqlValue::timeWithSeconds(call.time),
                      SqlValue::text(call.name), SqlValue::text(call.phone), call.codeCard}))
        return Store::failure<qint64>(query);
    return Store::success(query.lastInsertId().toLongLong());
}

Store::Result<Store::Done> eachCall(const QSqlDatabase &db, const LogFilter &filter,
                                    const std::function<bool(Calls::Record &&)> &each)
{
    QVariantList binds;
    QString where;
    if (!filter.name.isEmpty()) {
        where = rangeClause(Calls::Name, FindCards::prefixRange(filter.name), binds);
    } else {
        where = QStringLiteral("%1 = ?").arg(q(Calls::Date));
        binds << SqlValue::date(filter.day);
    }
    QStringList shown;
    for (const QString &c : Calls::columns())
        shown << q(c);
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 DESC")
            .arg(shown.join(QStringLiteral(", ")), q(Calls::Table), where, q(Calls::Aa));
    return Store::each(
        db, sql, binds, [](const QSqlQuery &r) { return Calls::read(r.record()); }, each);
}

Store::Result<Store::Done> eachFoundCard(const QSqlDatabase &db, const QString &text,
                                         const std::function<bool(FoundCard &&)> &each)
{
    if (text.isEmpty())
        return Store::success(Store::Done{});
    const FindCards::Range range = FindCards::prefixRange(text);
    QVariantList binds;
    QStringList where;
    for (const QString &c :
         {Cards::Surname, Cards::FirstName, Cards::Company, Cards::Phone1, Cards::Phone2,
          Cards::Phone3, Cards::Phone4, Cards::Email, Cards::Mobile})
        where << rangeClause(c, range, binds);
    // The unary + keeps the sort off the surname index: sorting what the column indexes find
    // costs far less than walking the whole file in surname order.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY +%4, +%5, +%6, %7")
                            .arg(Store::selectList(foundColumns()), q(Cards::Table),
                                 where.join(QStringLiteral(" OR ")), q(Cards::Surname),
                                 q(Cards::FirstName), q(Cards::Email), q(Cards::Code));
    return Store::each(
        db, sql, binds, [](const QSqlQuery &r) { return Store::readRow(r, foundColumns()); }, each);
}

QString storableNumber(const QString &number)
{
    static const QRegularExpression dialled(QStringLiteral("^\\+?[0-9]+$"));
    const QString n = number.trimmed();
    return dialled.match(n).hasMatch() ? n : QString();
}

Store::Result<qint64> learnNumber(const QSqlDatabase &db, qint64 code, const QString &number)
{
    const QString n = storableNumber(number);
    if (n.isEmpty())
        return Store::none<qint64>();
    const QString column = n.startsWith(QLatin1Char('6')) ? Cards::Mobile : Cards::Phone4;
    QSqlQuery query(db);
    if (!Store::exec(query, Database::updateSql(Cards::Table, {column}, Cards::Code), {n, code}))
        return Store::failure<qint64>(query);
    return Store::success(qint64(query.numRowsAffected()));
}

} // namespace CallsStore
