/*
 * Holds the caller-ID queries on the cards and calls tables: matching an incoming number to a
 * card, logging each call, listing the log by day or by name prefix, searching cards by prefix,
 * and writing a learned number onto a card. A number is matched in every form it may be stored in
 * (storedForms). Prefix searches become column ranges (rangeClause). The static column lists build
 * the select list and read the rows back in the same order. Each function runs on the database it
 * is given and returns a Store result.
 */
#include "callerid/CallsStore.h"

#include "cards/FindCards.h"
#include "data/Cards.h"
#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <algorithm>

namespace CallsStore {

namespace {

QString q(const QString &name)
{
    return Database::quoted(name);
}

// from <= column < to: the texts that begin with the range's text, on the column's index.
QString rangeClause(const QString &column, const FindCards::Range &range, QVariantList &binds)
{
    // The lower bound goes into binds before the upper, in the order of the placeholders; with no
    // upper bound only ">=" is used and one value is bound.
    binds << range.from;
    if (range.to.isNull())
        return QStringLiteral("%1 >= ?").arg(q(column));
    binds << range.to;
    return QStringLiteral("(%1 >= ? AND %1 < ?)").arg(q(column));
}

const Store::Columns<Caller> &callerColumns()
{
    // Built once; its order sets both the select list and the positions readRow reads, so a column
    // added here is read without further change.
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

namespace {

// The country codes of two digits; with 1 and 7 the rest are three digits long, as no code is
// the start of another.
bool twoDigitCountry(QStringView code)
{
    // Split once on the first call, then reused for every number looked up.
    static const QStringList codes =
        QStringLiteral("20 27 30 31 32 33 34 36 39 40 41 43 44 45 46 47 48 49 "
                       "51 52 53 54 55 56 57 58 60 61 62 63 64 65 66 81 82 84 "
                       "86 90 91 92 93 94 95 98")
            .split(QLatin1Char(' '));
    return codes.contains(code.toString());
}

// The program's own country: a number without an international prefix is one of its own.
const QString homeCountry = QStringLiteral("30");

} // namespace

QStringList storedForms(const QString &number)
{
    // Nothing to match, so findCaller answers none without running a query.
    if (number.isEmpty() || number == Withheld)
        return {};
    QString international;
    if (number.startsWith(QLatin1Char('+')))
        international = number.mid(1);
    else if (number.startsWith(QLatin1String("00")))
        international = number.mid(2);
    QString country = homeCountry;
    QString national = number;
    if (!international.isEmpty()) {
        const QChar first = international.at(0);
        // Codes beginning with 1 or 7 are one digit, the listed ones two, all others three;
        // "+12125551234" gives country "1" and national "2125551234".
        const qsizetype length = (first == QLatin1Char('1') || first == QLatin1Char('7')) ? 1
                                 : twoDigitCountry(QStringView(international).left(2))    ? 2
                                                                                          : 3;
        // A prefix with nothing after the country, such as "+30", is kept only as written.
        if (international.size() <= length)
            return {number};
        country = international.left(length);
        national = international.mid(length);
    }
    // For "+302101234567": "+302101234567" (dropped as a duplicate), "00302101234567", and, as the
    // home country, "2101234567". A plain "2101234567" gives itself plus "+302101234567" and
    // "00302101234567".
    QStringList forms{number, QLatin1Char('+') + country + national,
                      QLatin1String("00") + country + national};
    // A number written without a country is one of the program's own.
    if (country == homeCountry)
        forms << national;
    forms.removeDuplicates();
    return forms;
}

Store::Result<Caller> findCaller(const QSqlDatabase &db, const QString &number)
{
    const QStringList forms = storedForms(number);
    if (forms.isEmpty())
        return Store::none<Caller>();
    // One indexed look-up a column for each form the number may be stored in; the oldest card
    // wins when several hold it. The text is built once; every incoming call runs it.
    static const QString sql = [] {
        const QString in = QStringList(kForms, QStringLiteral("?")).join(QLatin1Char(','));
        QStringList each;
        for (const QString &column : Cards::phoneColumns())
            each << QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                        .arg(q(Cards::Code), q(Cards::Table), q(column), in);
        // The outer query reads the whole row of the smallest code found in the union of every
        // phone column's matches.
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = (SELECT min(%3) FROM (%4))")
            .arg(Store::selectList(callerColumns()), q(Cards::Table), q(Cards::Code),
                 each.join(QStringLiteral(" UNION ALL ")));
    }();
    QVariantList binds;
    // Each phone column takes kForms values in the order its sub-select was written; when there
    // are fewer forms than slots, the last form fills the remaining slots so every placeholder is
    // bound.
    for (qsizetype c = 0; c < Cards::phoneColumns().size(); ++c)
        for (qsizetype i = 0; i < kForms; ++i)
            binds << forms.at(std::min(i, forms.size() - 1));
    QSqlQuery query(db);
    if (!Store::exec(query, sql, binds))
        return Store::failure<Caller>(query);
    // No row with no error means no card holds the number; an error left on the query is reported
    // as a failure.
    if (!query.next())
        return query.lastError().isValid() ? Store::failure<Caller>(query) : Store::none<Caller>();
    return Store::success(Store::readRow(query, callerColumns()));
}

Store::Result<qint64> logCall(const QSqlDatabase &db, const Calls::Record &call)
{
    QSqlQuery query(db);
    const QStringList columns{Calls::Date, Calls::Time, Calls::Name, Calls::Phone, Calls::CodeCard};
    // The bound values follow the order of the column list; date and time go through SqlValue so
    // they match the stored format.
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
    // A name filter overrides the day: the day is used only when no name is given.
    if (!filter.name.isEmpty()) {
        where = rangeClause(Calls::Name, FindCards::prefixRange(filter.name), binds);
    } else {
        where = QStringLiteral("%1 = ?").arg(q(Calls::Date));
        binds << SqlValue::date(filter.day);
    }
    QStringList shown;
    for (const QString &c : Calls::columns())
        shown << q(c);
    // Newest first, by the table's Aa column in descending order.
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 DESC")
            .arg(shown.join(QStringLiteral(", ")), q(Calls::Table), where, q(Calls::Aa));
    return Store::each(
        db, sql, binds, [](const QSqlQuery &r) { return Calls::read(r.record()); }, each);
}

Store::Result<Store::Done> eachFoundCard(const QSqlDatabase &db, const QString &text,
                                         const std::function<bool(FoundCard &&)> &each)
{
    // An empty text finds nothing and is reported as done without a query.
    if (text.isEmpty())
        return Store::success(Store::Done{});
    const FindCards::Range range = FindCards::prefixRange(text);
    QVariantList binds;
    QStringList where;
    // Every column gets the same range, and each clause appends its own binds, so the bind order
    // follows the order of the OR clauses.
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
        db, sql, binds,
        [](const Store::Cells &cells) { return Store::readRow(cells, foundColumns()); }, each);
}

QString storableNumber(const QString &number)
{
    // Only an optional leading "+" and digits; the text is trimmed first, so " 2101234567 " gives
    // "2101234567" while "210-123" gives empty.
    static const QRegularExpression dialled(QStringLiteral("^\\+?[0-9]+$"));
    const QString n = number.trimmed();
    return dialled.match(n).hasMatch() ? n : QString();
}

Store::Result<qint64> learnNumber(const QSqlDatabase &db, qint64 code, const QString &number)
{
    const QString n = storableNumber(number);
    // A number that cannot be stored leaves the card untouched and answers none.
    if (n.isEmpty())
        return Store::none<qint64>();
    // A number beginning with "6" goes into Mobile and any other into Phone4, overwriting what
    // that column held.
    const QString column = n.startsWith(QLatin1Char('6')) ? Cards::Mobile : Cards::Phone4;
    QSqlQuery query(db);
    if (!Store::exec(query, Database::updateSql(Cards::Table, {column}, Cards::Code), {n, code}))
        return Store::failure<qint64>(query);
    // The count is 0 when no card has the code.
    return Store::success(qint64(query.numRowsAffected()));
}

} // namespace CallsStore
