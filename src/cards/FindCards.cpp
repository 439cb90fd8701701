#include "cards/FindCards.h"

#include "data/Cards.h"
#include "data/Database.h"
#include "data/GreekText.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The columns searched, each on its beginning.
const QStringList &matched()
{
    static const QStringList c{Cards::Surname, Cards::FirstName, Cards::Company,
                               Cards::Phone1,  Cards::Phone2,    Cards::Phone3,
                               Cards::Phone4,  Cards::Email,     Cards::Mobile};
    return c;
}

// The sort keys, in order; the code settles ties.
const QStringList &sortKeys()
{
    static const QStringList c{Cards::Surname, Cards::FirstName, Cards::Email};
    return c;
}

// Cards that match the range: one bounded range on each column's index, or open-ended when
// the range has no end.
QString matchClause(const FindCards::Range &range, QVariantList &binds)
{
    QStringList where;
    for (const QString &c : matched()) {
        const QString col = Database::quoted(c);
        if (range.to.isNull()) {
            where << QStringLiteral("%1 >= ?").arg(col);
            binds << range.from;
        } else {
            where << QStringLiteral("(%1 >= ? AND %1 < ?)").arg(col);
            binds << range.from << range.to;
        }
    }
    return QStringLiteral("(") + where.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

QString shownColumns()
{
    QStringList shown;
    for (const QString &c : {Cards::Surname, Cards::FirstName, Cards::Company, Cards::Address,
                             Cards::Phone1, Cards::Email, Cards::Code})
        shown << Database::quoted(c);
    return shown.join(QStringLiteral(", "));
}

// Rows that come after the row in the order: Null before every text, equal as the columns'
// collation says (as ORDER BY sorts), the code last.
QString afterClause(const FindCards::Row &row, QVariantList &binds)
{
    const std::array<const QString *, 3> values{&row.surname, &row.firstName, &row.email};
    QString clause = QStringLiteral("%1 > ?").arg(Database::quoted(Cards::Code));
    QVariantList tail{row.code};
    for (int k = 2; k >= 0; --k) {
        const QString col = Database::quoted(sortKeys().at(k));
        const auto i = static_cast<size_t>(k);
        QVariantList level;
        QString greater, equal;
        if (row.isNull[i]) {
            greater = QStringLiteral("%1 IS NOT NULL").arg(col);
            equal = QStringLiteral("%1 IS NULL").arg(col);
        } else {
            greater = QStringLiteral("%1 > ?").arg(col);
            equal = QStringLiteral("%1 = ?").arg(col);
            level << *values[i];
        }
        clause = QStringLiteral("(%1 OR (%2 AND %3))").arg(greater, equal, clause);
        QVariantList all = level;
        all << level << tail;
        tail = all;
    }
    binds << tail;
    return clause;
}

FindCards::Row readRow(const QSqlQuery &q)
{
    FindCards::Row r;
    const auto text = [&q](int i) { return q.value(i).toString(); };
    r.surname = text(0);
    r.firstName = text(1);
    r.company = text(2);
    r.address = text(3);
    r.phone1 = text(4);
    r.email = text(5);
    r.code = q.value(6).toLongLong();
    r.isNull = {q.isNull(0), q.isNull(1), q.isNull(5)};
    return r;
}

QString statement(FindCards::Walk walk, const FindCards::Range &range, const FindCards::Row *after,
                  int limit, QVariantList &binds)
{
    const bool inOrder = walk == FindCards::Walk::InOrder;
    QString sql = QStringLiteral("SELECT ") + shownColumns() + QStringLiteral(" FROM ") +
                  Database::quoted(Cards::Table);
    if (inOrder)
        sql += QStringLiteral(" INDEXED BY ") +
               Database::quoted(Cards::Table + QStringLiteral("_") + Cards::Surname);
    sql += QStringLiteral(" WHERE ") + matchClause(range, binds);
    if (after) {
        sql += QStringLiteral(" AND ") + afterClause(*after, binds);
        // Where the walk starts on the index.
        if (inOrder && !after->isNull[0]) {
            sql += QStringLiteral(" AND %1 >= ?").arg(Database::quoted(Cards::Surname));
            binds << after->surname;
        }
    }
    // In the sorted walk the unary + keeps the sort off the surname index: walking the whole
    // file in surname order costs far more than sorting what the column indexes find.
    const QString mark = inOrder ? QString() : QStringLiteral("+");
    QStringList order;
    for (const QString &c : sortKeys())
        order << mark + Database::quoted(c);
    order << Database::quoted(Cards::Code);
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    if (limit >= 0) {
        sql += QStringLiteral(" LIMIT ?");
        binds << limit;
    }
    return sql;
}

} // namespace

namespace FindCards {

// A text begins with the typed one, in the GREEK collation, exactly when it sorts from the
// typed text's folded form up to (not including) the next folded text of that length: a
// range the columns' indexes answer, with no character of the input taken as a wildcard.
Range prefixRange(const QString &text)
{
    Range r;
    r.from = GreekText::fold(text);
    std::u32string units = r.from.toStdU32String();
    while (!units.empty()) {
        // The next code point that is its own folded form: the next value folding can give.
        char32_t next = units.back() + 1;
        while (next <= 0x10FFFF && GreekText::fold(next) != next)
            ++next;
        if (next <= 0x10FFFF) {
            units.back() = next;
            r.to = QString::fromStdU32String(units);
            return r;
        }
        units.pop_back();
    }
    return r;
}

QString statementText()
{
    QVariantList binds;
    return statement(Walk::Sorted, Range{QStringLiteral("a"), QStringLiteral("b")}, nullptr, -1,
                     binds);
}

Store::Result<QList<Row>> batch(const QSqlDatabase &db, const QString &text, Walk walk,
                                const Row *after, int limit)
{
    QVariantList binds;
    const QString sql = statement(walk, prefixRange(text), after, limit, binds);
    QSqlQuery q(db);
    if (!Store::exec(q, sql, binds))
        return Store::failure<QList<Row>>(q);
    QList<Row> rows;
    while (q.next())
        rows.append(readRow(q));
    return Store::success(std::move(rows));
}

Store::Result<QList<Row>> search(const QSqlDatabase &db, const QString &text)
{
    return batch(db, text, Walk::Sorted, nullptr, -1);
}

Store::Result<Walk> walkFor(const QSqlDatabase &db, const QString &text)
{
    // The walk in surname order pays for the cards it passes over; sorting pays for every
    // match. So the sort is kept for beginnings that match up to a fiftieth of the file (and
    // never fewer than a thousand cards), and the count stops there.
    const QString bound = QStringLiteral("max(?, ifnull((SELECT max(%1) FROM %2), 0) / 50)")
                              .arg(Database::quoted(Cards::Code), Database::quoted(Cards::Table));
    constexpr int fewest = 1000;
    QVariantList binds{fewest};
    const QString match = matchClause(prefixRange(text), binds);
    binds << fewest;
    const QString sql =
        QStringLiteral("SELECT count(*) > %1 FROM (SELECT 1 FROM %2 WHERE %3 LIMIT %1 + 1)")
            .arg(bound, Database::quoted(Cards::Table), match);
    QSqlQuery q(db);
    if (!Store::exec(q, sql, binds) || !q.next())
        return Store::failure<Walk>(q);
    return Store::success(q.value(0).toBool() ? Walk::InOrder : Walk::Sorted);
}

} // namespace FindCards
