/*
 * Builds, once, the table of card columns: for each its name, record member, kind, when it is
 * saved, form control, caption, length, print label and line, and a pair of function pointers that
 * read and write the member as a QVariant. build() chains Builder calls in stored column order,
 * using scalar() for plain members and family() for numbered array members. all() keeps the result
 * in a function-local static, and the lookups, savedColumns and printed scan that table in order.
 */
#include "data/CardFields.h"

#include "data/SqlValue.h"

#include <utility>

namespace CardFields {

namespace {

// One stored/load pair per member type: stored gives the value written to the file, load fills the
// member back; scalar() and element() reach them by overload on the member's type.
QVariant stored(const QString &s)
{
    return SqlValue::text(s);
}
QVariant stored(const QDate &d)
{
    return SqlValue::date(d);
}
QVariant stored(bool b)
{
    return SqlValue::yesNo(b);
}
QVariant stored(double d)
{
    return d;
}
QVariant stored(qint64 i)
{
    return i;
}
QVariant stored(const QByteArray &b)
{
    // An empty picture is stored as an empty value, never as Null.
    return b.isNull() ? QByteArray("") : b;
}

void load(QString &m, const QVariant &v)
{
    m = SqlValue::toText(v);
}
void load(QDate &m, const QVariant &v)
{
    m = SqlValue::toDate(v);
}
void load(bool &m, const QVariant &v)
{
    m = SqlValue::toBool(v);
}
void load(double &m, const QVariant &v)
{
    m = SqlValue::toDouble(v);
}
void load(qint64 &m, const QVariant &v)
{
    m = SqlValue::toInt(v);
}
void load(QByteArray &m, const QVariant &v)
{
    m = SqlValue::toBytes(v);
}

struct Access
{
    // Plain function pointers filled by captureless lambdas, so a Field carries no captured state.
    QVariant (*value)(const Cards::Record &);
    void (*assign)(Cards::Record &, const QVariant &);
};

template<auto M> Access scalar()
{
    return {[](const Cards::Record &r) { return stored(r.*M); },
            [](Cards::Record &r, const QVariant &v) { load(r.*M, v); }};
}

template<auto M, std::size_t I> Access element()
{
    return {[](const Cards::Record &r) { return stored((r.*M)[I]); },
            [](Cards::Record &r, const QVariant &v) { load((r.*M)[I], v); }};
}

using Cards::Record;

class Builder
{
public:
    // Fields in the order added, which is the order savedColumns, printed and the lookups follow.
    std::vector<Field> fields;

    // One plain column.
    Builder &add(const QString &column, const QString &member, Access a, Kind kind, Saved saved,
                 const QString &control = {}, const QString &caption = {}, int maxLength = 0,
                 const QString &printLabel = {}, int printLine = -1)
    {
        // The defaults mean no control, no caption, length 0 and print line -1, which printed()
        // skips.
        Field f;
        f.column = column;
        f.member = member;
        f.kind = kind;
        f.saved = saved;
        f.control = control;
        f.caption = caption;
        f.maxLength = maxLength;
        f.printLabel = printLabel;
        f.printLine = printLine;
        f.value = a.value;
        f.assign = a.assign;
        fields.push_back(std::move(f));
        return *this;
    }

    // The column just added is not offered by the query builder.
    Builder &outOfQueries()
    {
        // Acts on the last field, so it must follow an add; on an empty builder back() has no
        // element.
        fields.back().inQueries = false;
        return *this;
    }
    // The column just added is not offered by the ODBC import.
    Builder &outOfImports()
    {
        fields.back().inImports = false;
        return *this;
    }

    // A numbered column family over an array member: column(n) and control(n - 1) for n = 1..
    template<auto M, std::size_t... I>
    Builder &family(QString (*column)(int), const char *member, Kind kind, const char *control,
                    int maxLength, std::index_sequence<I...>)
    {
        (add(column(int(I) + 1), QStringLiteral("%1[%2]").arg(QString::fromLatin1(member)).arg(I),
             element<M, I>(), kind, Saved::Always,
             control ? QStringLiteral("%1_%2").arg(QString::fromLatin1(control)).arg(I) : QString(),
             {}, maxLength),
         ...);
        // The fold above adds one field per index, in order: for member fieldChar and control
        // Text8, index 0 gives column fieldChar(1), member "fieldChar[0]" and control "Text8_0"; a
        // null control leaves the control empty.
        return *this;
    }
};

std::vector<Field> build()
{
    using namespace Cards;
    using K = Kind;
    const Saved always = Saved::Always;
    const Saved never = Saved::Never;
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    // Chain order is stored order.
    Builder b;
    // The key: never saved, offered neither to queries nor to imports.
    b.add(Code, s("code"), scalar<&Record::code>(), K::Number, never)
        .outOfQueries()
        .outOfImports()
        .add(Category, s("category"), scalar<&Record::category>(), K::List, always, s("Combo1"),
             s("Κατηγορία"), 0, s("Κατηγορία:"), 21)
        .outOfImports()
        .add(Surname, s("surname"), scalar<&Record::surname>(), K::Text, always, s("Text7_0"),
             s("Επώνυμο"), 30, s("Επώνυμο:"), 0)
        .add(FirstName, s("firstName"), scalar<&Record::firstName>(), K::Text, always, s("Text7_1"),
             s("Όνομα"), 20, s("Όνομα:"), 1)
        .add(FatherName, s("fatherName"), scalar<&Record::fatherName>(), K::Text, always,
             s("Text7_2"), s("Πατρώνυμο"), 20, s("Πατρώνυμο:"), 2)
        .add(IsMan, s("isMan"), scalar<&Record::isMan>(), K::YesNo, always, s("Combo2"), s("Φύλλο"),
             0, s("Φύλλο:"), 9)
        .add(BirthDate, s("birthDate"), scalar<&Record::birthDate>(), K::Date, always, s("txtDate"),
             s("Ημ. Γέννησης"), 0, s("Ημ.Γέννησης:"), 10)
        .add(BirthPlace, s("birthPlace"), scalar<&Record::birthPlace>(), K::Text, always,
             s("Text7_3"), s("Τόπος Γέννησης"), 30, s("Τόπος Γέννησης:"), 11)
        .add(NameDayDate, s("nameDayDate"), scalar<&Record::nameDayDate>(), K::Date,
             Saved::WithNameDay)
        .add(NameDayEntry, s("nameDayEntry"), scalar<&Record::nameDayEntry>(), K::List,
             Saved::WithNameDay, s("Combo3"), {}, 60)
        .outOfQueries()
        .add(Profession, s("profession"), scalar<&Record::profession>(), K::Text, always,
             s("Text7_4"), s("Επάγγελμα"), 30, s("Επάγγελμα:"), 12)
        .add(Company, s("company"), scalar<&Record::company>(), K::Text, always, s("Text7_18"),
             s("Εταιρία"), 30, s("Εταιρία:"), 13)
        .add(RecommendedBy, s("recommendedBy"), scalar<&Record::recommendedBy>(), K::Text, always,
             s("Text7_15"), s("Σύσταση"), 50, s("Σύσταση:"), 22)
        .add(Address, s("address"), scalar<&Record::address>(), K::Text, always, s("Text7_5"),
             s("Διεύθυνση"), 30, s("Διεύθυνση:"), 3)
        .add(Area, s("area"), scalar<&Record::area>(), K::Text, always, s("Text7_6"), s("Περιοχή"),
             30, s("Περιοχή:"), 4)
        .add(PostCode, s("postCode"), scalar<&Record::postCode>(), K::Text, always, s("Text7_7"),
             s("Ταχ. Κώδικας"), 10, s("Ταχ. Κώδικας:"), 6)
        .add(City, s("city"), scalar<&Record::city>(), K::Text, always, s("Text7_8"), s("Πόλη"), 30,
             s("Πόλη:"), 5)
        .add(WorkAddress, s("workAddress"), scalar<&Record::workAddress>(), K::Text, always,
             s("Text7_19"), s("Διεύθυνση Εργασίας"), 30, s("Διεύθ. Εργασίας:"), 14)
        .add(Phone1, s("phone1"), scalar<&Record::phone1>(), K::Text, always, s("Text7_9"),
             s("Τηλέφωνο Οικίας 1"), 30, s("Τηλ. Οικίας 1:"), 7)
        .add(Phone2, s("phone2"), scalar<&Record::phone2>(), K::Text, always, s("Text7_10"),
             s("Τηλέφωνο Εργασίας 1"), 30, s("Τηλ. Εργασίας 1:"), 15)
        .add(Phone3, s("phone3"), scalar<&Record::phone3>(), K::Text, always, s("Text7_20"),
             s("Τηλέφωνο Οικίας 2"), 30, s("Τηλ. Οικίας 2:"), 8)
        .add(Phone4, s("phone4"), scalar<&Record::phone4>(), K::Text, always, s("Text7_21"),
             s("Τηλέφωνο Εργασίας 2"), 30, s("Τηλ. Εργασίας 2:"), 16)
        .add(Mobile, s("mobile"), scalar<&Record::mobile>(), K::Text, always, s("Text7_11"),
             s("Κινητό"), 30, s("Κινητό:"), 18)
        .add(Fax, s("fax"), scalar<&Record::fax>(), K::Text, always, s("Text7_12"), s("Fax"), 30,
             s("Fax:"), 17)
        .add(Email, s("email"), scalar<&Record::email>(), K::Text, always, s("Text7_13"),
             s("e-mail"), 40, s("e-mail:"), 19)
        .add(Url, s("url"), scalar<&Record::url>(), K::Text, always, s("Text7_14"), s("Url"), 40,
             s("URL:"), 20)
        .add(LastMovement, s("lastMovement"), scalar<&Record::lastMovement>(), K::Date, always,
             s("txtΤελευταία"), s("Τελευταία Επίσκεψη"))
        .add(Frequency, s("frequency"), scalar<&Record::frequency>(), K::Number, always,
             s("txtΣυχνότητα"), s("Συχνότητα Επίσκεψης"))
        .add(MovementAmount, s("movementAmount"), scalar<&Record::movementAmount>(), K::Amount,
             always, s("txtΣυνδρομή"), s("Συνδρομή"))
        .add(Total, s("total"), scalar<&Record::total>(), K::Amount, never);
    // Ten texts: columns fieldChar(1)..fieldChar(10), controls Text8_0..Text8_9, length 50.
    b.family<&Record::fieldChar>(fieldChar, "fieldChar", K::Text, "Text8", 50,
                                 std::make_index_sequence<10>{});
    // The numbers follow the texts in the same control array.
    const std::size_t numbers = b.fields.size();
    // Added without controls, then given Text8_10..Text8_15: i = 0 is the field at index numbers
    // and gets Text8_10.
    b.family<&Record::fieldNum>(fieldNum, "fieldNum", K::Number, nullptr, 20,
                                std::make_index_sequence<6>{});
    for (std::size_t i = 0; i < 6; ++i)
        b.fields[numbers + i].control = QStringLiteral("Text8_%1").arg(10 + i);
    // Four dates in txtCustDate_0..3, then eight yes/no fields in Check1_0..7 and four lists in
    // Combo4_0..3.
    b.family<&Record::fieldDate>(fieldDate, "fieldDate", K::Date, "txtCustDate", 0,
                                 std::make_index_sequence<4>{});
    b.family<&Record::fieldYes>(fieldYes, "fieldYes", K::YesNo, "Check1", 0,
                                std::make_index_sequence<8>{});
    b.family<&Record::fieldCombo>(fieldCombo, "fieldCombo", K::List, "Combo4", 50,
                                  std::make_index_sequence<4>{});
    b.add(Comment, s("comment"), scalar<&Record::comment>(), K::Text, always, s("Text7_16"),
          s("Σχόλια"), 50, s("Σχόλια:"), 23)
        .add(Notes, s("notes"), scalar<&Record::notes>(), K::Text, always, s("Text7_17"));
    // Six memo texts, columns text(1)..text(6), with length 0.
    b.family<&Record::texts>(text, "texts", K::Text, "txtMemo", 0, std::make_index_sequence<6>{});
    // The photo is saved but kept from queries and imports; the four columns after it are never
    // saved and are kept out of both as well.
    b.add(Photo, s("photo"), scalar<&Record::photo>(), K::Photo, always)
        .outOfQueries()
        .outOfImports()
        .add(OutlookEntryId, s("outlookEntryId"), scalar<&Record::outlookEntryId>(), K::Text, never,
             {}, {}, 255)
        .outOfQueries()
        .outOfImports()
        .add(CodeFull, s("codeFull"), scalar<&Record::codeFull>(), K::Text, never, {}, {}, 50)
        .outOfQueries()
        .outOfImports()
        .add(Afm, s("afm"), scalar<&Record::afm>(), K::Text, never, {}, {}, 20)
        .outOfQueries()
        .outOfImports()
        .add(Doy, s("doy"), scalar<&Record::doy>(), K::Text, never, {}, {}, 50)
        .outOfQueries()
        .outOfImports();
    return std::move(b.fields);
}

} // namespace

const std::vector<Field> &all()
{
    // C++ runs a function-local static's initialiser once, even with concurrent first calls, and
    // later calls return the same vector, so Field pointers handed out stay valid.
    static const std::vector<Field> fields = build();
    return fields;
}

const Field *byColumn(const QString &column)
{
    // First match by exact column name; nullptr when none.
    for (const Field &f : all()) {
        if (f.column == column)
            return &f;
    }
    return nullptr;
}

const Field *byControl(const QString &control)
{
    // Fields without a control hold an empty control, so an empty name would match the first of
    // them; it is refused instead.
    if (control.isEmpty())
        return nullptr;
    for (const Field &f : all()) {
        if (f.control == control)
            return &f;
    }
    return nullptr;
}

QStringList savedColumns(bool withNameDay)
{
    QStringList c;
    // In table order, which is stored order, keeping the fields that Field::savedWith admits for
    // this flag.
    for (const Field &f : all()) {
        if (f.savedWith(withNameDay))
            c << f.column;
    }
    return c;
}

std::vector<const Field *> printed()
{
    std::vector<const Field *> lines;
    for (const Field &f : all()) {
        if (f.printLine >= 0) {
            // Indexed by print line and grown as needed: the lines here run 0..23, giving 24
            // entries; a line no field claims stays null, and if two fields shared a line the
            // later one would win.
            if (lines.size() <= std::size_t(f.printLine))
                lines.resize(std::size_t(f.printLine) + 1, nullptr);
            lines[std::size_t(f.printLine)] = &f;
        }
    }
    return lines;
}

} // namespace CardFields
