#include "cards/FindCards.h"

#include "data/Cards.h"
#include "data/Database.h"
#include "data/GreekText.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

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
QString matchClause(const FindCards::Range &range, QVariantList &binds,
                    const QStringList &columns = matched())
{
    QStringList where;
    for (const QString &c : columns) {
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

using Column = Store::Column<FindCards::Row>;

Column text(const QString &column, QString FindCards::Row::*member)
{
    return Store::text(Database::quoted(column), member);
}

// A sort key: its text, and whether it is Null (Null sorts before every text).
Column sortKey(const QString &column, QString FindCards::Row::*member, size_t key)
{
    return {Database::quoted(column), [member, key](FindCards::Row &r, const QVariant &v) {
                r.*member = SqlValue::toText(v);
                r.isNull.at(key) = v.isNull();
            }};
}

Column code()
{
    return Store::integer(Database::quoted(Cards::Code), &FindCards::Row::code);
}

// A row as the list shows it.
const Store::Columns<FindCards::Row> &shownColumns()
{
    static const Store::Columns<FindCards::Row> columns{
        sortKey(Cards::Surname, &FindCards::Row::surname, 0),
        sortKey(Cards::FirstName, &FindCards::Row::firstName, 1),
        text(Cards::Company, &FindCards::Row::company),
        text(Cards::Address, &FindCards::Row::address),
        text(Cards::Phone1, &FindCards::Row::phone1),
        sortKey(Cards::Email, &FindCards::Row::email, 2),
        code()};
    return columns;
}

// A row's sort keys and code alone, in the order of sortKeys().
const Store::Columns<FindCards::Row> &keyColumns()
{
    static const Store::Columns<FindCards::Row> columns{
        sortKey(Cards::Surname, &FindCards::Row::surname, 0),
        sortKey(Cards::FirstName, &FindCards::Row::firstName, 1),
        sortKey(Cards::Email, &FindCards::Row::email, 2), code()};
    return columns;
}

// What a row read by its sort keys lacks for showing.
const Store::Columns<FindCards::Row> &restColumns()
{
    static const Store::Columns<FindCards::Row> columns{
        code(), text(Cards::Company, &FindCards::Row::company),
        text(Cards::Address, &FindCards::Row::address),
        text(Cards::Phone1, &FindCards::Row::phone1)};
    return columns;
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

FindCards::Row readRow(const Store::Cells &cells)
{
    return Store::readRow(cells, shownColumns());
}

FindCards::Row readKeys(const Store::Cells &cells)
{
    FindCards::Row r = Store::readRow(cells, keyColumns());
    r.shown = false;
    return r;
}

// The columns other than the surname.
const QStringList &others()
{
    static const QStringList c = matched().mid(1);
    return c;
}

// The walk in the order of the list: the search index holds every column searched and shown,
// so the walk never reads the cards themselves (a cold file reads a few pages, not one a card).
// A file opened read-only before it gained that index walks the surname index.
QString indexedBy(bool searchIndex)
{
    return QStringLiteral(" INDEXED BY ") +
           Database::quoted(Cards::Table + QStringLiteral("_") +
                            (searchIndex ? QStringLiteral("search") : Cards::Surname));
}

QString orderBy(bool onIndex)
{
    // Off the index, the unary + keeps the sort off the surname index: walking the whole file
    // in surname order costs far more than sorting what the column indexes find.
    const QString mark = onIndex ? QString() : QStringLiteral("+");
    QStringList order;
    for (const QString &c : sortKeys())
        order << mark + Database::quoted(c);
    order << Database::quoted(Cards::Code);
    return QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

QString limitClause(int limit, QVariantList &binds)
{
    if (limit < 0)
        return {};
    binds << limit;
    return QStringLiteral(" LIMIT ?");
}

// Every match, sorted whole.
QString wholeStatement(const FindCards::Range &range, QVariantList &binds)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE ")
               .arg(Store::selectList(shownColumns()), Database::quoted(Cards::Table)) +
           matchClause(range, binds) + orderBy(false);
}

// Cards whose surname does not begin with the text but another of the columns does.
QString othersClause(const FindCards::Range &range, QVariantList &binds,
                     const QStringList &columns = others())
{
    return QStringLiteral("NOT ifnull(") + matchClause(range, binds, {Cards::Surname}) +
           QStringLiteral(", 0) AND ") + matchClause(range, binds, columns);
}

// The first StartLength letters of the folded text: the key of the columns' start indexes,
// which hold substr(upper(column), 1, 3), upper() folding as GreekText does; the schema and
// the upgrade write the 3 out, as users' files keep the index they were given.
QString startKey(const QString &text)
{
    const std::u32string units = GreekText::fold(text).toStdU32String();
    return QString::fromStdU32String(units.substr(0, FindCards::StartLength));
}

// One column's share of the others (its cards whose surname does not begin with the text), from
// the column's start index alone: the index holds the sort keys and the column, so the cards
// themselves are never read (a cold file reads a few index pages, not a page a card).
QString othersArm(const QString &select, const QString &column, const QString &text,
                  QVariantList &binds)
{
    const QString col = Database::quoted(column);
    const QString start = QStringLiteral("substr(upper(%1), 1, %2)")
                              .arg(col, QString::number(FindCards::StartLength));
    // The text's first letters folded: the stretch of the start index that holds its matches.
    const FindCards::Range keys = FindCards::prefixRange(startKey(text));
    QString arm =
        QStringLiteral("SELECT %1 FROM %2 INDEXED BY %3 WHERE %4 >= ? AND ")
            .arg(select, Database::quoted(Cards::Table),
                 Database::quoted(Cards::Table + QStringLiteral("_start_") + column), start);
    binds << keys.from;
    if (!keys.to.isNull()) {
        arm += QStringLiteral("%1 < ? AND ").arg(start);
        binds << keys.to;
    }
    // The literal '' names the index's own condition, so the planner may use it.
    arm += QStringLiteral("%1 <> '' AND ").arg(col);
    return arm + othersClause(FindCards::prefixRange(text), binds, {column});
}

// The others sorted whole (Walk::Sorted): their sort keys alone, each column from its start
// index, a card found by two columns once.
QString sortedOthersStatement(const QString &text, const FindCards::Row *after, int limit,
                              QVariantList &binds)
{
    const QString keys = Store::selectList(keyColumns());
    QStringList arms;
    for (const QString &c : others())
        arms << othersArm(keys, c, text, binds);
    QString sql =
        QStringLiteral("SELECT %1 FROM (%2)").arg(keys, arms.join(QStringLiteral(" UNION ")));
    if (after)
        sql += QStringLiteral(" WHERE ") + afterClause(*after, binds);
    return sql + orderBy(false) + limitClause(limit, binds);
}

QString partStatement(FindCards::Part part, FindCards::Walk walk, const FindCards::Range &range,
                      const FindCards::Row *after, int limit, QVariantList &binds, bool searchIndex)
{
    const bool onIndex = part == FindCards::Part::Surnames || walk == FindCards::Walk::InOrder;
    QString sql = QStringLiteral("SELECT %1 FROM %2%3 WHERE ")
                      .arg(Store::selectList(shownColumns()), Database::quoted(Cards::Table),
                           onIndex ? indexedBy(searchIndex) : QString());
    const QString surname = Database::quoted(Cards::Surname);
    if (part == FindCards::Part::Surnames) {
        // One stretch of the surname index, entered where the last batch ended.
        sql += QStringLiteral("%1 >= ?").arg(surname);
        binds << (after && !after->isNull[0] ? after->surname : range.from);
        if (!range.to.isNull()) {
            sql += QStringLiteral(" AND %1 < ?").arg(surname);
            binds << range.to;
        }
    } else {
        sql += othersClause(range, binds);
        if (onIndex && after && !after->isNull[0]) {
            sql += QStringLiteral(" AND %1 >= ?").arg(surname);
            binds << after->surname;
        }
    }
    if (after)
        sql += QStringLiteral(" AND ") + afterClause(*after, binds);
    return sql + orderBy(onIndex) + limitClause(limit, binds);
}

QString columnStatement(const QString &column, const QString &text, const FindCards::Row *after,
                        int limit, QVariantList &binds, bool startIndex)
{
    const QString col = Database::quoted(column);
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(Store::selectList(keyColumns()), Database::quoted(Cards::Table));
    if (startIndex)
        sql += QStringLiteral(" INDEXED BY ") +
               Database::quoted(Cards::Table + QStringLiteral("_start_") + column);
    // The literal '' names the index's own condition, so the planner may use it.
    sql += QStringLiteral(" WHERE substr(upper(%1), 1, %2) = ? AND %1 <> '' AND ")
               .arg(col, QString::number(FindCards::StartLength));
    binds << startKey(text);
    sql += matchClause(FindCards::prefixRange(text), binds, {column});
    if (after)
        sql += QStringLiteral(" AND ") + afterClause(*after, binds);
    return sql + orderBy(true) + limitClause(limit, binds);
}

} // namespace

namespace FindCards {

bool readByColumns(const QString &text)
{
    return startKey(text).size() >= StartLength;
}

const QStringList &startColumns()
{
    return others();
}

QString columnStatementText(const QString &column, const QString &text)
{
    QVariantList binds;
    return columnStatement(column, text, nullptr, 40, binds, true);
}

QString sortedOthersStatementText(const QString &text, QVariantList &binds)
{
    return sortedOthersStatement(text, nullptr, 40, binds);
}

Store::Result<QList<Row>> columnBatch(const QSqlDatabase &db, const QString &text,
                                      const QString &column, const Row *after, int limit)
{
    // A file opened read-only before it gained the index: the same rows, found otherwise.
    return Store::throughIndex([&](bool startIndex) {
        QVariantList binds;
        const QString sql = columnStatement(column, text, after, limit, binds, startIndex);
        return Store::rows<Row>(db, sql, binds, readKeys);
    });
}

Store::Result<Store::Done> readShown(const QSqlDatabase &db, QList<Row> &rows)
{
    QVariantList codes;
    for (const Row &r : std::as_const(rows))
        if (!r.shown)
            codes << r.code;
    if (codes.isEmpty())
        return Store::success(Store::Done{});
    QStringList marks(codes.size(), QStringLiteral("?"));
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                            .arg(Store::selectList(restColumns()), Database::quoted(Cards::Table),
                                 Database::quoted(Cards::Code), marks.join(QStringLiteral(", ")));
    QHash<qint64, Row> shown;
    const auto read = Store::each(
        db, sql, codes,
        [](const Store::Cells &cells) { return Store::readRow(cells, restColumns()); },
        [&shown](Row &&r) {
            shown.insert(r.code, std::move(r));
            return true;
        });
    if (!read.ok())
        return read;
    for (Row &r : rows) {
        if (r.shown)
            continue;
        // A card deleted meanwhile keeps its names and shows empty columns.
        const Row rest = shown.value(r.code);
        r.company = rest.company;
        r.address = rest.address;
        r.phone1 = rest.phone1;
        r.shown = true;
    }
    return Store::success(Store::Done{});
}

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
    return wholeStatement(Range{QStringLiteral("a"), QStringLiteral("b")}, binds);
}

Store::Result<QList<Row>> search(const QSqlDatabase &db, const QString &text)
{
    QVariantList binds;
    const QString sql = wholeStatement(prefixRange(text), binds);
    return Store::rows<Row>(db, sql, binds, readRow);
}

Store::Result<QList<Row>> batch(const QSqlDatabase &db, const QString &text, Part part, Walk walk,
                                const Row *after, int limit)
{
    const Range range = prefixRange(text);
    // The others sorted whole are read by their keys from the start indexes; the rows listed
    // get the rest (readShown).
    const bool keysAlone = part == Part::Others && walk == Walk::Sorted;
    // A file opened read-only before it gained the indexes: the same rows, found otherwise.
    return Store::throughIndex([&](bool onIndexes) {
        QVariantList binds;
        const bool byKeys = keysAlone && onIndexes;
        const QString sql = byKeys
                                ? sortedOthersStatement(text, after, limit, binds)
                                : partStatement(part, walk, range, after, limit, binds, onIndexes);
        return Store::rows<Row>(db, sql, binds, byKeys ? readKeys : readRow);
    });
}

Store::Result<qint64> highestCode(const QSqlDatabase &db)
{
    return Store::oneValue<qint64>(
        db,
        QStringLiteral("SELECT ifnull(max(%1), 0) FROM %2")
            .arg(Database::quoted(Cards::Code), Database::quoted(Cards::Table)),
        {}, SqlValue::toInt);
}

Store::Result<bool> othersExceed(const QSqlDatabase &db, const QString &text, qint64 bound)
{
    // Each column counted on its start index, and the count stops at the bound. A card whose
    // surname begins with the text as well is no other: the walk in order would pass over it,
    // so a text whose other columns match only such cards (a company named after its owner)
    // would walk the whole file. The start index holds the surname and the column, so the count
    // reads index pages alone, never the cards. A card found by two columns counts twice; the
    // count only chooses the walk, never what is shown.
    const Range range = prefixRange(text);
    const auto count = [&](bool startIndex) {
        QVariantList binds;
        QStringList arms;
        for (const QString &c : others())
            arms << (startIndex ? othersArm(QStringLiteral("1"), c, text, binds)
                                : QStringLiteral("SELECT 1 FROM %1 WHERE ")
                                          .arg(Database::quoted(Cards::Table)) +
                                      othersClause(range, binds, {c}));
        binds << bound + 1;
        const auto found =
            Store::oneValue<qint64>(db,
                                    QStringLiteral("SELECT count(*) FROM (%1 LIMIT ?)")
                                        .arg(arms.join(QStringLiteral(" UNION ALL "))),
                                    binds, SqlValue::toInt);
        if (!found.ok())
            return Store::failure<bool>(found.error);
        return Store::success(found.value.value_or(0) > bound);
    };
    // A file opened read-only before it gained the start indexes: counted on the columns.
    return Store::throughIndex(count);
}

Store::Result<Walk> walkFor(const QSqlDatabase &db, const QString &text, int firstRows)
{
    // The cards found by other columns than the surname lie all over the surname order. To
    // show the first rows, the walk in that order passes over about firstRows * cards / found
    // cards; sorting pays for each of the found. The two cost the same at found =
    // sqrt(firstRows * cards), so the sort is kept up to there, and the count stops there.
    const auto cards = highestCode(db);
    if (!cards.ok())
        return Store::failure<Walk>(cards.error);
    const auto bound =
        static_cast<qint64>(std::sqrt(double(firstRows) * double(cards.value.value_or(0))));
    const auto many = othersExceed(db, text, std::max<qint64>(bound, 100));
    if (!many.ok())
        return Store::failure<Walk>(many.error);
    return Store::success(*many.value ? Walk::InOrder : Walk::Sorted);
}

bool before(const Row &a, const Row &b)
{
    const std::array<const QString *, 3> x{&a.surname, &a.firstName, &a.email};
    const std::array<const QString *, 3> y{&b.surname, &b.firstName, &b.email};
    for (size_t k = 0; k < 3; ++k) {
        if (a.isNull[k] != b.isNull[k])
            return a.isNull[k];
        if (a.isNull[k])
            continue;
        if (const int c = GreekText::compare(*x[k], *y[k]); c != 0)
            return c < 0;
    }
    return a.code < b.code;
}

Store::Result<QStringList> disorderedIndexes(const QSqlDatabase &db)
{
    constexpr int Newest = 4;
    constexpr int Spread = 4;
    const QString table = Database::quoted(Cards::Table);
    const QString code = Database::quoted(Cards::Code);
    struct Codes
    {
        bool any = false;
        qint64 low = 0, high = 0;
    };
    static const Store::Columns<Codes> codeColumns{
        Store::converted(QStringLiteral("min(%1) IS NOT NULL").arg(code), &Codes::any,
                         SqlValue::toBool),
        Store::integer(QStringLiteral("min(%1)").arg(code), &Codes::low),
        Store::integer(QStringLiteral("max(%1)").arg(code), &Codes::high)};
    const auto codes = Store::firstRow<Codes>(
        db, QStringLiteral("SELECT %1 FROM %2").arg(Store::selectList(codeColumns), table), {},
        [](const Store::Cells &cells) { return Store::readRow(cells, codeColumns); });
    if (!codes.ok())
        return Store::failure<QStringList>(codes.error);
    if (!codes.value || !codes.value->any)
        return Store::success(QStringList{});
    const qint64 low = codes.value->low;
    const qint64 high = codes.value->high;
    QList<qint64> wanted;
    for (int i = 0; i < Newest; ++i)
        wanted << high - i;
    for (int i = 0; i < Spread; ++i)
        wanted << low + (high - low) * i / Spread;

    QStringList columns = startColumns();
    columns.prepend(Cards::Surname);
    // A card's code and the searched columns as stored (a Null told apart from a text).
    struct Card
    {
        qint64 code = 0;
        QVariantList values;
    };
    Store::Columns<Card> cardColumns{Store::integer(code, &Card::code)};
    for (const QString &c : columns)
        cardColumns << Store::Column<Card>{Database::quoted(c),
                                           [](Card &r, const QVariant &v) { r.values << v; }};
    const QString rowSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? ORDER BY %3 LIMIT 1")
                               .arg(Store::selectList(cardColumns), table, code);
    // A card is looked up by its sort keys and code, as the picker walks each index.
    const QString keys =
        QStringLiteral("%1 IS ? AND %2 IS ? AND %3 IS ? AND %4 = ?")
            .arg(Database::quoted(Cards::Surname), Database::quoted(Cards::FirstName),
                 Database::quoted(Cards::Email), code);
    QStringList disordered;
    QSet<qint64> seen;
    for (const qint64 near : std::as_const(wanted)) {
        const auto read =
            Store::firstRow<Card>(db, rowSql, {near}, [&cardColumns](const Store::Cells &cells) {
                return Store::readRow(cells, cardColumns);
            });
        if (!read.ok())
            return Store::failure<QStringList>(read.error);
        if (!read.value)
            continue;
        const qint64 card = read.value->code;
        if (seen.contains(card))
            continue;
        seen.insert(card);
        const QVariantList &values = read.value->values;
        const QVariantList sortKeys{values.at(0), values.at(1),
                                    values.at(columns.indexOf(Cards::Email)), card};
        QSqlQuery look(db);
        const auto found = [&](const QString &index, const QString &where,
                               const QVariantList &binds) {
            if (disordered.contains(index))
                return;
            const QString sql = QStringLiteral("SELECT 1 FROM %1 INDEXED BY %2 WHERE %3 AND %4")
                                    .arg(table, Database::quoted(index), where, keys);
            // A file older than the index has nothing of it to check.
            if (Store::exec(look, sql, binds + sortKeys) && !look.next())
                disordered << index;
        };
        found(Cards::Table + QStringLiteral("_search"), QStringLiteral("1"), {});
        for (int i = 1; i < columns.size(); ++i) {
            const QString text = values.at(i).toString();
            if (text.isEmpty())
                continue;
            const QString col = Database::quoted(columns.at(i));
            found(Cards::Table + QStringLiteral("_start_") + columns.at(i),
                  QStringLiteral("substr(upper(%1), 1, %2) = ? AND %1 <> ''")
                      .arg(col, QString::number(StartLength)),
                  {startKey(text)});
        }
    }
    return Store::success(disordered);
}

} // namespace FindCards
