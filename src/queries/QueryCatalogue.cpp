#include "queries/QueryCatalogue.h"

#include "cards/CardStore.h"
#include "data/CardFields.h"
#include "data/Cards.h"
#include "data/CustomFields.h"
#include "data/StoreColumns.h"
#include "queries/QueryOperators.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace QueryCatalogue {

namespace {

const QString Balance = QStringLiteral("ΥΠΟΛΟΙΠΟ");

// n when name is the family's column n (1..the family's size), else 0.
template<std::size_t Size>
int numbered(const QString &name, QString (*family)(int), const std::array<QString, Size> &)
{
    // The array itself is never read; only its deduced length Size is passed, so the count of a
    // family's columns always follows the length of its caption array.
    return Cards::familyNumber(name, family, int(Size));
}

// The verdict on one column. A default Offer has offered false, so returning {} drops the column,
// while a braced list that sets only the first two members leaves it a display field with no list
// number.
struct Offer
{
    bool offered = false;
    QString caption;
    bool display = true;
    int combo = 0;
};

Offer offer(const QString &name, const CustomFields::Record &c)
{
    // This check runs first, so a column that CardFields marks as not for queries is dropped even
    // when the custom record shows it; columns CardFields does not know fall through to the checks
    // below.
    if (const CardFields::Field *f = CardFields::byColumn(name); f && !f->inQueries)
        return {};
    // n is 1-based, hence the n - 1 index; the user's shown flag decides whether the field is
    // offered at all.
    if (const int n = numbered(name, Cards::fieldChar, c.charCaption))
        return {c.charShown[n - 1], c.charCaption[n - 1]};
    if (const int n = numbered(name, Cards::fieldNum, c.numCaption))
        return {c.numShown[n - 1], c.numCaption[n - 1]};
    if (const int n = numbered(name, Cards::fieldDate, c.dateCaption))
        return {c.dateShown[n - 1], c.dateCaption[n - 1]};
    // List fields also carry their number, which build uses to fill comboCaptions.
    if (const int n = numbered(name, Cards::fieldCombo, c.comboCaption))
        return {c.comboShown[n - 1], c.comboCaption[n - 1], true, n};
    if (const int n = numbered(name, Cards::fieldYes, c.yesCaption))
        return {c.yesShown[n - 1], c.yesCaption[n - 1]};
    // Memo fields have captions but no shown flag here, so each one is always offered.
    if (const int n = numbered(name, Cards::text, c.memoCaption))
        return {true, c.memoCaption[n - 1]};
    if (name == Cards::Total)
        return {true, Balance};
    // The category is offered as a criterion field only, never as a display column.
    if (name == Cards::Category)
        return {true, QueryOperators::CategoryCaption, false};
    return {true, name};
}

} // namespace

// Criterion-only fields are skipped, so the category's caption yields an empty column. The
// comparison is exact, so a caption with extra blanks or other case matches nothing.
QString Catalogue::columnOfCaption(const QString &caption) const
{
    for (const Field &f : fields)
        if (f.display && f.caption == caption)
            return f.column;
    return {};
}

// The pointer points into fields and stays valid only while that list is left unchanged.
const Field *Catalogue::byColumn(const QString &column) const
{
    for (const Field &f : fields)
        if (f.column == column)
            return &f;
    return nullptr;
}

QList<Field> Catalogue::displayFields() const
{
    QList<Field> out;
    for (const Field &f : fields)
        if (f.display)
            out << f;
    return out;
}

// Unlike displayFields, this lists every field, so the category is included.
QStringList Catalogue::criterionCaptions() const
{
    QStringList out;
    for (const Field &f : fields)
        out << f.caption;
    return out;
}

// The tests run in order and the first match wins: "datetime" gives Date, "nvarchar(50)" gives
// Text through CHAR, "int" gives Number. An empty or unmatched type such as "BLOB" gives an empty
// kind.
QString kindOfType(const QString &declaredType)
{
    const QString t = declaredType.trimmed().toUpper();
    if (t.contains(QStringLiteral("BOOL")) || t == QStringLiteral("BIT") ||
        t == QStringLiteral("YESNO"))
        return QueryOperators::Boolean;
    if (t.startsWith(QStringLiteral("DATE")) || t.startsWith(QStringLiteral("TIME")))
        return QueryOperators::Date;
    if (t.contains(QStringLiteral("CHAR")) || t.contains(QStringLiteral("TEXT")) ||
        t.contains(QStringLiteral("CLOB")) || t.contains(QStringLiteral("MEMO")))
        return QueryOperators::Text;
    // Compiled once; the match is unanchored, so any of these fragments anywhere in the type makes
    // it a number.
    static const QRegularExpression numeric(QStringLiteral(
        "INT|REAL|FLOA|DOUB|NUM|DEC|CURRENCY|MONEY|BYTE|SINGLE|COUNTER|AUTOINCREMENT"));
    if (numeric.match(t).hasMatch())
        return QueryOperators::Number;
    return {};
}

Store::Result<QList<Column>> cardColumns(const QSqlDatabase &db)
{
    static const Store::Columns<Column> info{Store::text(QStringLiteral("name"), &Column::name),
                                             Store::text(QStringLiteral("type"), &Column::type)};
    // The table name is bound as a parameter rather than pasted into the SQL.
    return Store::rows<Column>(
        db, QStringLiteral("SELECT %1 FROM pragma_table_info(?)").arg(Store::selectList(info)),
        {Cards::Table}, [](const Store::Cells &cells) { return Store::readRow(cells, info); });
}

Catalogue build(const QList<Column> &columns, const CustomFields::Record &custom)
{
    Catalogue cat;
    // A column that is not offered leaves no trace. comboCaptions slot 0 is never written, and the
    // slot of an unoffered list field stays empty.
    for (const Column &c : columns) {
        const Offer o = offer(c.name, custom);
        if (!o.offered)
            continue;
        cat.fields << Field{o.caption, c.name, kindOfType(c.type), o.display, o.combo};
        if (o.combo)
            cat.comboCaptions[o.combo] = o.caption;
    }
    return cat;
}

// Each failure passes the underlying error through. A missing row 1 of the custom fields is also a
// failure, since without it no caption or shown flag can be assigned.
Store::Result<Catalogue> read(const QSqlDatabase &db)
{
    const auto columns = cardColumns(db);
    if (!columns.ok())
        return Store::failure<Catalogue>(columns.error);
    const auto custom = CustomFields::stored(db);
    if (!custom.ok())
        return Store::failure<Catalogue>(custom.error);
    if (!custom.value)
        return Store::failure<Catalogue>(QStringLiteral("CustomFields: no row 1"));
    return Store::success(build(*columns.value, *custom.value));
}

// Unlike offer, this ignores shown flags and CardFields, and list fields, memo fields and the
// category keep their column names.
QString listCaption(const QString &field, const CustomFields::Record &c)
{
    if (const int n = numbered(field, Cards::fieldChar, c.charCaption))
        return c.charCaption[n - 1];
    if (const int n = numbered(field, Cards::fieldNum, c.numCaption))
        return c.numCaption[n - 1];
    if (const int n = numbered(field, Cards::fieldDate, c.dateCaption))
        return c.dateCaption[n - 1];
    if (const int n = numbered(field, Cards::fieldYes, c.yesCaption))
        return c.yesCaption[n - 1];
    if (field == Cards::Total)
        return Balance;
    return field;
}

} // namespace QueryCatalogue
