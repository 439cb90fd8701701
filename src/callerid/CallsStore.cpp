#include "callerid/CallsStore.h"

#include "cards/FindCards.h"
#include "data/Cards.h"
#include "data/Database.h"
#include "data/SqlValue.h"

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
        return QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %3 = (SELECT min(%3) FROM (%6))")
            .arg(q(Cards::Surname), q(Cards::FirstName), q(Cards::Code), q(Cards::Photo),
                 q(Cards::Table), each.join(QStringLiteral(" UNION ALL ")));
    }();
    const QVariantList binds(Cards::phoneColumns().size(), number);
    QSqlQuery query(db);
    if (!Store::exec(query, sql, binds))
        return Store::failure<Caller>(query);
    if (!query.next())
        return query.lastError().isValid() ? Store::failure<Caller>(query) : Store::none<Caller>();
    Caller c;
    c.surname = SqlValue::toText(query.value(0));
    c.firstName = SqlValue::toText(query.value(1));
    c.code = SqlValue::toInt(query.value(2));
    c.photo = SqlValue::toBytes(query.value(3));
    return Store::success(c);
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
    const QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8 WHERE %9 "
                                       "ORDER BY +%1, +%2, +%6, %7")
                            .arg(q(Cards::Surname), q(Cards::FirstName), q(Cards::Phone1),
                                 q(Cards::Area), q(Cards::Address), q(Cards::Email), q(Cards::Code),
                                 q(Cards::Table), where.join(QStringLiteral(" OR ")));
    const auto read = [](const QSqlQuery &r) {
        FoundCard f;
        f.surname = SqlValue::toText(r.value(0));
        f.firstName = SqlValue::toText(r.value(1));
        f.phone1 = SqlValue::toText(r.value(2));
        f.area = SqlValue::toText(r.value(3));
        f.address = SqlValue::toText(r.value(4));
        f.email = SqlValue::toText(r.value(5));
        f.code = SqlValue::toInt(r.value(6));
        return f;
    };
    return Store::each(db, sql, binds, read, each);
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
