/*
 * Builds SQL for the card table and its related tables, runs it through the Store helpers, and
 * returns Store::Result values that hold either rows or the error. Codes are browsed in surname,
 * first name, code order, and browsesBefore repeats that comparison for two codes in a single
 * query. card reads every column in the field table's order and assigns them into a Cards::Record,
 * noting whether the movement amount was Null. The remaining functions fill the category,
 * value-list and name-day lists, and read a card's links and appointments, the latter optionally
 * for one user. Statements that never vary are built once into function-local statics.
 */
#include "cards/CardStore.h"

#include "data/CardFields.h"
#include "data/CardKategory.h"
#include "data/CategoryStore.h"
#include "data/Combos.h"
#include "data/Database.h"
#include "data/NameDay.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"

#include <QVariant>

namespace CardStore {

namespace {

// The first column of every row.
Store::Result<QStringList> texts(const QSqlDatabase &db, const QString &sql)
{
    return Store::rows<QString>(db, sql, {}, Store::oneColumn(SqlValue::toText));
}

// The browse order: surname, then first name, then code, the order of the surname index, so
// the list is read from the index alone, and stable.
QString browseStatement(const QString &limit = {})
{
    // limit is appended after the code column. For example, " LIMIT ?" gives "... ORDER BY
    // surname, first name, code LIMIT ?".
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3, %4, %1%5")
        .arg(Cards::Code, Cards::Table, Database::quoted(Cards::Surname),
             Database::quoted(Cards::FirstName), limit);
}

// The first column of every row, as card codes.
Store::Result<std::vector<qint64>> readCodes(const QSqlDatabase &db, const QString &sql,
                                             const QVariantList &values = {})
{
    std::vector<qint64> out;
    const auto read =
        Store::each(db, sql, values, Store::oneColumn(SqlValue::toInt), [&out](qint64 code) {
            out.push_back(code);
            return true;
        });
    // On an error, the codes read so far are dropped and only the error is returned.
    if (!read.ok())
        return Store::failure<std::vector<qint64>>(read.error);
    return Store::success(std::move(out));
}

} // namespace

Store::Result<std::vector<qint64>> browseCodes(const QSqlDatabase &db)
{
    return readCodes(db, browseStatement());
}

Store::Result<std::vector<qint64>> firstBrowseCodes(const QSqlDatabase &db, int limit)
{
    // The limit is bound to the statement's one parameter.
    return readCodes(db, browseStatement(QStringLiteral(" LIMIT ?")), {limit});
}

Store::Result<bool> browsesBefore(const QSqlDatabase &db, qint64 a, qint64 b)
{
    // ORDER BY's comparison spelled out: Null first, equal by the columns' collation (IS
    // compares as = does), the code last. Comparisons take the collation of their left column.
    const auto before = [](const QString &column) {
        const QString c = Database::quoted(column);
        return QStringLiteral("(a.%1 < b.%1 OR (a.%1 IS NULL AND b.%1 IS NOT NULL))").arg(c);
    };
    const auto same = [](const QString &column) {
        return QStringLiteral("a.%1 IS b.%1").arg(Database::quoted(column));
    };
    // ifnull turns a Null outcome into 0 (false). With both surnames and both first names Null,
    // each "before" gives Null OR false, which is Null. The result then rests on the codes: code 3
    // against code 7 gives true. Code 7 against code 3 gives Null OR false, which is Null, and
    // ifnull maps that to 0.
    const QString sql =
        QStringLiteral("SELECT ifnull(%1 OR (%2 AND (%3 OR (%4 AND a.%5 < b.%5))), 0) FROM %6 AS "
                       "a, %6 AS b WHERE a.%5 = ? AND b.%5 = ?")
            .arg(before(Cards::Surname), same(Cards::Surname), before(Cards::FirstName),
                 same(Cards::FirstName), Database::quoted(Cards::Code),
                 Database::quoted(Cards::Table));
    return Store::oneValue<bool>(db, sql, {a, b}, SqlValue::toBool);
}

namespace {

// Every column of a card, in the field table's order.
const Store::Columns<QVariantList> &cardColumns()
{
    // Computed once: the quoted column names, in Cards::columns() order, which is the order the
    // read below depends on.
    static const Store::Columns<QVariantList> columns = [] {
        QStringList cols;
        for (const QString &c : Cards::columns())
            cols << Database::quoted(c);
        return Store::valueList(cols);
    }();
    return columns;
}

} // namespace

Store::Result<Card> card(const QSqlDatabase &db, qint64 code)
{
    // Built once, and read by each column's place through the connection's kept statement: the
    // card is read at every step through the file.
    static const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(Store::selectList(cardColumns()), Cards::Table, Cards::Code);
    return Store::firstRow<Card>(db, sql, {code}, [](const Store::Cells &cells) {
        QVariantList row = Store::readRow(cells, cardColumns());
        Cards::Record fields;
        const std::vector<CardFields::Field> &all = CardFields::all();
        // Field i takes cell i. The field table and Cards::columns() must therefore match position
        // for position.
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i].assign(fields, row.at(qsizetype(i)));
        // The index is looked up once. The flag lets the page show a Null amount as "0" instead of
        // a formatted zero.
        static const int amountAt = int(Cards::columns().indexOf(Cards::MovementAmount));
        const bool amountIsNull = row.at(amountAt).isNull();
        return Card{std::move(fields), amountIsNull, std::move(row), {}};
    });
}

Store::Result<QString> categoryDescription(const QSqlDatabase &db, qint64 code)
{
    return CategoryStore::description(db, code);
}

Store::Result<QStringList> categoryDescriptions(const QSqlDatabase &db)
{
    return texts(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1, %3")
                         .arg(CardKategory::Description, CardKategory::Table, CardKategory::Code));
}

Store::Result<QStringList> comboValues(const QSqlDatabase &db, int list)
{
    // Only lists 1 to 4 exist. Any other number fails before the database is touched; for example,
    // 5 gives "no value list 5".
    if (list < 1 || list > 4) {
        return Store::failure<QStringList>(QStringLiteral("no value list %1").arg(list));
    }
    // Ordering by description and then code keeps equal descriptions in a stable order.
    return texts(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1, %3")
                         .arg(Combos::Description, Combos::table(list), Combos::Code));
}

QString nameDayEntry(const QString &name, const QDate &day)
{
    // Three spaces, then the day as dd/MM: a name with 5 March gives "name   05/03". An invalid
    // date leaves the name followed by the three spaces only.
    return name + QStringLiteral("   ") +
           (day.isValid() ? day.toString(QStringLiteral("dd/MM")) : QString());
}

Store::Result<QStringList> nameDayEntries(const QSqlDatabase &db)
{
    struct Entry
    {
        QString name;
        QDate day;
    };
    // Built once; the name and the date are read from their cells into an Entry.
    static const Store::Columns<Entry> columns{Store::text(NameDay::Onoma, &Entry::name),
                                               Store::date(NameDay::Hmera, &Entry::day)};
    return Store::rows<QString>(
        db,
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3, %4")
            .arg(Store::selectList(columns), NameDay::Table, NameDay::Onoma, NameDay::Hmera),
        {}, [](const Store::Cells &cells) {
            const Entry e = Store::readRow(cells, columns);
            return nameDayEntry(e.name, e.day);
        });
}

Store::Result<QList<Links::Record>> links(const QSqlDatabase &db, qint64 code)
{
    // A card's links, ordered by description and then by Aa.
    static const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4, %5")
                                   .arg(Links::selectInOrder(), Links::Table, Links::CodeCards,
                                        Database::quoted(Links::Description), Links::Aa);
    return Store::rows<Links::Record>(db, sql, {code}, Links::readInOrder);
}

Store::Result<QList<Dates::Record>> appointments(const QSqlDatabase &db, qint64 code,
                                                 const std::optional<QString> &user)
{
    const auto statement = [](const QString &userClause) {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4 ORDER BY %5, %6, %7")
            .arg(Dates::selectInOrder(), Dates::Table, Dates::CodeCard, userClause, Dates::Day,
                 Dates::Start, Dates::Aa);
    };
    // Two statements built once. The one-user form adds a second parameter, so the values list
    // grows to two. A present but empty user still filters on that empty value; only nullopt reads
    // every user's rows.
    static const QString everyUser = statement(QString());
    static const QString oneUser =
        statement(QStringLiteral(" AND %1 = ?").arg(Database::quoted(Dates::User)));
    QVariantList values{code};
    if (user)
        values << *user;
    return Store::rows<Dates::Record>(db, user ? oneUser : everyUser, values, Dates::readInOrder);
}

} // namespace CardStore
