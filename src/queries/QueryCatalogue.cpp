#include "queries/QueryCatalogue.h"

#include "cards/CardStore.h"
#include "data/Cards.h"
#include "data/CustomFields.h"
#include "queries/QueryOperators.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace QueryCatalogue {

namespace {

const QString Balance = QStringLiteral("ΥΠΟΛΟΙΠΟ");

// n when name is stem followed by n in 1..last, else 0.
int numbered(const QString &name, const QString &stem, int last)
{
    if (!name.startsWith(stem))
        return 0;
    bool ok = false;
    const int n = name.mid(stem.size()).toInt(&ok);
    if (!ok || n < 1 || n > last || QString::number(n) != name.mid(stem.size()))
        return 0;
    return n;
}

struct Offer
{
    bool offered = false;
    QString caption;
    bool display = true;
    int combo = 0;
};

Offer offer(const QString &name, const CustomFields::Record &c)
{
    static const QStringList never{QStringLiteral("code"),       QStringLiteral("codefull"),
                                   QStringLiteral("photo"),      QStringLiteral("outlookEntryId"),
                                   QStringLiteral("afm"),        QStringLiteral("doy"),
                                   QStringLiteral("KEIM_ΕΟΡΤΗΣ")};
    if (never.contains(name))
        return {};
    if (const int n = numbered(name, QStringLiteral("FieldChar"), 10))
        return {c.charShown[n - 1], c.charCaption[n - 1]};
    if (const int n = numbered(name, QStringLiteral("FieldNum"), 6))
        return {c.numShown[n - 1], c.numCaption[n - 1]};
    if (const int n = numbered(name, QStringLiteral("FieldDate"), 4))
        return {c.dateShown[n - 1], c.dateCaption[n - 1]};
    if (const int n = numbered(name, QStringLiteral("FieldCombo"), 4))
        return {c.comboShown[n - 1], c.comboCaption[n - 1], true, n};
    if (const int n = numbered(name, QStringLiteral("FieldYes"), 8))
        return {c.yesShown[n - 1], c.yesCaption[n - 1]};
    if (const int n = numbered(name, QStringLiteral("ΚΕΙΜΕΝΟ"), 6))
        return {true, c.memoCaption[n - 1]};
    if (name == QStringLiteral("total"))
        return {true, Balance};
    if (name == QStringLiteral("category"))
        return {true, QueryOperators::CategoryCaption, false};
    return {true, name};
}

} // namespace

QString Catalogue::columnOfCaption(const QString &caption) const
{
    for (const Field &f : fields)
        if (f.display && f.caption == caption)
            return f.column;
    return {};
}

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

QStringList Catalogue::criterionCaptions() const
{
    QStringList out;
    for (const Field &f : fields)
        out << f.caption;
    return out;
}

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
    static const QRegularExpression numeric(QStringLiteral(
        "INT|REAL|FLOA|DOUB|NUM|DEC|CURRENCY|MONEY|BYTE|SINGLE|COUNTER|AUTOINCREMENT"));
    if (numeric.match(t).hasMatch())
        return QueryOperators::Number;
    return {};
}

Store::Result<QList<Column>> cardColumns(const QSqlDatabase &db)
{
    return Store::rows<Column>(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"),
                               {Cards::Table}, [](const QSqlQuery &q) {
                                   return Column{q.value(0).toString(), q.value(1).toString()};
                               });
}

Catalogue build(const QList<Column> &columns, const CustomFields::Record &custom)
{
    Catalogue cat;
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

QString listCaption(const QString &field, const CustomFields::Record &c)
{
    if (const int n = numbered(field, QStringLiteral("FieldChar"), 10))
        return c.charCaption[n - 1];
    if (const int n = numbered(field, QStringLiteral("FieldNum"), 6))
        return c.numCaption[n - 1];
    if (const int n = numbered(field, QStringLiteral("FieldDate"), 4))
        return c.dateCaption[n - 1];
    if (const int n = numbered(field, QStringLiteral("FieldYes"), 8))
        return c.yesCaption[n - 1];
    if (field == QStringLiteral("total"))
        return Balance;
    return field;
}

} // namespace QueryCatalogue
