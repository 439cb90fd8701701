#include "printing/ContactsStore.h"

#include "kit/FormKit.h"

#include "data/CardKategory.h"
#include "data/Cards.h"
#include "data/CategoryStore.h"
#include "data/Database.h"
#include "data/Store.h"
#include "data/StoreColumns.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace ContactsStore {

namespace {

Store::Result<QStringList> distinct(const QSqlDatabase &db, const QString &column)
{
    // Each value once in the column's order, found one step along its index from the one
    // before: walking the whole index for a few hundred cities took longer than reading the
    // cards of one of them, at every fill. A Null, kept apart from the empty text as the driver
    // gives it, sorts first.
    const QString c = Database::quoted(column);
    const QString t = Database::quoted(Cards::Table);
    // Both reads in one state of the file, as the one walk was.
    const Store::Transaction oneState(db);
    const auto null = Store::oneValue<bool>(
        db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 IS NULL)").arg(t, c), {},
        [](const QVariant &v) { return v.toBool(); });
    if (!null.ok())
        return Store::failure<QStringList>(null.error);
    auto values = Store::rows<QString>(
        db,
        QStringLiteral("WITH RECURSIVE v(x) AS (SELECT min(%2) FROM %1 UNION ALL "
                       "SELECT (SELECT min(%2) FROM %1 WHERE %2 > v.x) FROM v "
                       "WHERE v.x IS NOT NULL) SELECT x FROM v WHERE x IS NOT NULL")
            .arg(t, c),
        {}, Store::oneColumn([](const QVariant &v) { return v.toString(); }));
    if (values.ok() && null.value.value_or(false))
        values.value->prepend(QString());
    return values;
}

} // namespace

const ListKit::Columns<Contact> &columns()
{
    // A card column, read and sorted as it is; the category is read as its description. Each
    // shows its text of the compact row, by its place.
    int place = 0;
    const auto card = [&place](const char *caption, const QString &column,
                               const QString &widest = {}) {
        return ListKit::Column<Contact>{
            .caption = QString::fromUtf8(caption),
            .shown = [at = place++](const Contact &c) { return c.text(at); },
            .key = column,
            .sort = column,
            .widest = widest,
            .wholeCaption = true,
            .source = QStringLiteral("c.") + Database::quoted(column)};
    };
    static const ListKit::Columns<Contact> list = [&] {
        ListKit::Columns<Contact> c{card("Επώνυμο", Cards::Surname),
                                    card("Όνομα", Cards::FirstName),
                                    card("Κατηγορία", Cards::Category),
                                    card("Τηλέφωνο Οικίας", Cards::Phone1, FormKit::widestPhone()),
                                    card("Πόλη", Cards::City),
                                    card("Περιοχή", Cards::Area),
                                    card("Επάγγελμα", Cards::Profession),
                                    card("Εταιρία", Cards::Company)};
        c[CategoryColumn].source =
            QStringLiteral("k.") + Database::quoted(CardKategory::Description);
        return c;
    }();
    Q_ASSERT(list.size() == Contact::Texts);
    return list;
}

const QStringList &sortColumns()
{
    static const QStringList names = [] {
        QStringList n;
        for (const ListKit::Column<Contact> &c : columns())
            n << c.sort;
        return n;
    }();
    return names;
}

QString checkedOrder(const QString &stored)
{
    return sortColumns().contains(stored) ? stored : Cards::FirstName;
}

QString checkedCategory(const QString &stored)
{
    bool ok = false;
    const qint64 code = stored.trimmed().toLongLong(&ok);
    return ok ? QString::number(code) : QString();
}

Store::Result<Store::Done> eachContact(const QSqlDatabase &db, const Filter &filter,
                                       const std::function<bool(Contact &&)> &each)
{
    return eachContact(db, filter, Run{}, each);
}

Store::Result<Store::Done> eachContact(const QSqlDatabase &db, const Filter &filter, const Run &run,
                                       const std::function<bool(Contact &&)> &each)
{
    QStringList where;
    QVariantList values;
    if (!filter.category.isEmpty()) {
        where << QStringLiteral("c.%1 = ?").arg(Database::quoted(Cards::Category));
        values << filter.category.toLongLong();
    }
    if (!filter.city.isEmpty()) {
        where << QStringLiteral("c.%1 = ?").arg(Database::quoted(Cards::City));
        values << filter.city;
    }
    if (!filter.area.isEmpty()) {
        where << QStringLiteral("c.%1 = ?").arg(Database::quoted(Cards::Area));
        values << filter.area;
    }
    const QString order = QStringLiteral("c.%1").arg(Database::quoted(checkedOrder(filter.order)));
    if (run.from) {
        where << QStringLiteral("%1 >= ?").arg(order);
        values << *run.from;
    }
    QStringList select{QStringLiteral("c.") + Database::quoted(Cards::Code)};
    for (const ListKit::Column<Contact> &c : columns())
        select << c.source;
    // By position, each row's texts copied once into its record: no value a column, no text
    // made before its cell shows.
    PackedTexts::Arena arena;
    bool stopped = false;
    const auto read = [&](const QString &bound, const QVariantList &boundValues) {
        const QStringList conditions = bound.isEmpty() ? where : where + QStringList{bound};
        // One join in place of a look-up a row: a card with no category, or one since
        // deleted, keeps its row with an empty cell.
        const QString sql =
            QStringLiteral("SELECT %1 FROM %2 c LEFT JOIN %3 k ON k.%4 = c.%5%6 ORDER BY %7")
                .arg(select.join(QStringLiteral(", ")), Database::quoted(Cards::Table),
                     Database::quoted(CardKategory::Table), Database::quoted(CardKategory::Code),
                     Database::quoted(Cards::Category),
                     conditions.isEmpty()
                         ? QString()
                         : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")),
                     order);
        return Store::eachCells(db, sql, values + boundValues,
                                [&each, &arena, &stopped](const Store::Cells &cells) {
                                    std::array<QByteArrayView, Contact::Texts> texts;
                                    for (size_t k = 0; k < texts.size(); ++k)
                                        texts[k] = cells.text(int(k) + 1);
                                    stopped = !each(Contact(cells.integer(0), texts, arena));
                                    return !stopped;
                                });
    };
    if (!run.before)
        return read({}, {});
    if (!run.from) {
        // The cards with no value sort first, and a range of the column's index holds none:
        // they are read on their own, from the same index.
        const auto nulls = read(QStringLiteral("%1 IS NULL").arg(order), {});
        if (!nulls.ok() || stopped)
            return nulls;
    }
    return read(QStringLiteral("%1 < ?").arg(order), {*run.before});
}

namespace {

// Whether a list under the filter is read in the runs of its sort column: not one filtered by
// city or area, read from that column's index, unless by the first name, which follows the
// city or area in its index.
bool readsInRuns(const Filter &filter)
{
    return (filter.city.isEmpty() && filter.area.isEmpty()) ||
           ((filter.city.isEmpty() || filter.area.isEmpty()) &&
            checkedOrder(filter.order) == Cards::FirstName);
}

} // namespace

Store::Result<QList<Run>> runs(const QSqlDatabase &db, const Filter &filter,
                               const QList<double> &cuts, qsizetype least)
{
    // The sort columns an index of the cards begins with: a run is a range of that index.
    static const QStringList indexed{Cards::Surname, Cards::FirstName, Cards::Phone1,
                                     Cards::City,    Cards::Area,      Cards::Company};
    const QList<Run> whole{Run{}};
    const QString order = checkedOrder(filter.order);
    if (cuts.isEmpty() || !indexed.contains(order) || !readsInRuns(filter))
        return Store::success(whole);
    const QString table = Database::quoted(Cards::Table);
    const QString column = Database::quoted(order);
    // A city's or an area's cards, counted and cut along its index, whose second column is the
    // first name.
    QString within;
    QVariantList place;
    if (!filter.city.isEmpty() || !filter.area.isEmpty()) {
        const bool city = !filter.city.isEmpty();
        within =
            QStringLiteral("%1 = ? AND ").arg(Database::quoted(city ? Cards::City : Cards::Area));
        place << (city ? filter.city : filter.area);
    }
    const auto count = Store::oneValue<qint64>(
        db,
        QStringLiteral("SELECT count(*) FROM %1 WHERE %3%2 IS NOT NULL").arg(table, column, within),
        place, [](const QVariant &v) { return v.toLongLong(); });
    if (!count.ok())
        return Store::failure<QList<Run>>(count.error);
    const qint64 cards = count.value.value_or(0);
    if (cards < least)
        return Store::success(whole);
    // Every bound in one statement, so from one state of the file and in the column's order;
    // a bound that is no text (a blob another program stored) is left out, which keeps the
    // rest in order.
    const QString oneBound =
        QStringLiteral("SELECT * FROM (SELECT %2, typeof(%2) FROM %1 WHERE %3%2 "
                       "IS NOT NULL ORDER BY %2 LIMIT 1 OFFSET ?)")
            .arg(table, column, within);
    QStringList one;
    QVariantList offsets;
    for (const double share : cuts) {
        one << oneBound;
        offsets << place << std::clamp(qint64(double(cards) * share), qint64(0), cards - 1);
    }
    QList<QByteArray> bounds;
    const auto read = Store::eachCells(
        db, one.join(QStringLiteral(" UNION ALL ")), offsets, [&bounds](const Store::Cells &c) {
            const QByteArray bound = c.text(0).toByteArray();
            if (c.text(1) == "text" && (bounds.isEmpty() || bounds.constLast() != bound))
                bounds << bound;
            return true;
        });
    if (!read.ok())
        return Store::failure<QList<Run>>(read.error);
    QList<Run> cut;
    std::optional<QByteArray> from;
    for (const QByteArray &bound : std::as_const(bounds)) {
        cut << Run{from, bound};
        from = bound;
    }
    cut << Run{from, std::nullopt};
    return Store::success(cut);
}

Contact::Contact(qint64 code, const std::array<QByteArrayView, Texts> &texts,
                 PackedTexts::Arena &arena)
    : code(code)
    , m_texts(texts, arena)
{
}

Store::Result<QList<Category>> categories(const QSqlDatabase &db)
{
    static const Store::Columns<Category> columns{
        Store::text(Database::quoted(CardKategory::Description), &Category::description),
        Store::integer(Database::quoted(CardKategory::Code), &Category::code)};
    return Store::rows<Category>(
        db,
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
            .arg(Store::selectList(columns), Database::quoted(CardKategory::Table),
                 Database::quoted(CardKategory::Description)),
        {}, [](const Store::Cells &cells) { return Store::readRow(cells, columns); });
}

Store::Result<QStringList> cities(const QSqlDatabase &db)
{
    return distinct(db, Cards::City);
}

Store::Result<QStringList> areas(const QSqlDatabase &db)
{
    return distinct(db, Cards::Area);
}

Store::Result<qint64> categoryCode(const QSqlDatabase &db, const QString &description)
{
    return CategoryStore::code(db, description);
}

} // namespace ContactsStore
