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

QString statement(bool bounded)
{
    QStringList where;
    for (const QString &c : matched()) {
        const QString col = Database::quoted(c);
        where << (bounded ? QStringLiteral("(%1 >= ? AND %1 < ?)").arg(col)
                          : QStringLiteral("%1 >= ?").arg(col));
    }
    QStringList shown;
    for (const QString &c : {Cards::Surname, Cards::FirstName, Cards::Company, Cards::Address,
                             Cards::Phone1, Cards::Email, Cards::Code})
        shown << Database::quoted(c);
    return QStringLiteral("SELECT ") + shown.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           Database::quoted(Cards::Table) + QStringLiteral(" WHERE ") +
           where.join(QStringLiteral(" OR ")) +
           // The unary + keeps the sort off the surname index: walking the whole file in
           // surname order costs far more than sorting what the column indexes find.
           QStringLiteral(" ORDER BY +") + Database::quoted(Cards::Surname) +
           QStringLiteral(", +") + Database::quoted(Cards::FirstName) + QStringLiteral(", +") +
           Database::quoted(Cards::Email);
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
    return statement(true);
}

Store::Result<QList<Row>> search(const QSqlDatabase &db, const QString &text)
{
    const Range range = prefixRange(text);
    QVariantList bounds;
    for (qsizetype i = 0; i < matched().size(); ++i) {
        bounds << range.from;
        if (!range.to.isNull())
            bounds << range.to;
    }
    QSqlQuery q(db);
    if (!Store::exec(q, statement(!range.to.isNull()), bounds))
        return Store::failure<QList<Row>>(q);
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
    return Store::success(std::move(rows));
}

} // namespace FindCards
