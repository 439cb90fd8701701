/*
 * Turns the query builder's ticked columns and criteria rows into two forms of one WHERE clause.
 * The display form writes literals in, with # around dates and ' around text; the SQL form uses ?
 * marks whose values are collected in the same order. build walks the rows in order and gets each
 * condition from the category branch, the list-field branch or labelCondition. It joins the
 * conditions with each row's connective and stops at the first row it cannot use. It then returns
 * a message, or the database error from categoryCode.
 */
#include "queries/QueryBuild.h"

#include "data/Database.h"
#include "data/SqlValue.h"
#include "queries/QueryOperators.h"

#include <QDate>
#include <QLocale>

namespace QueryBuild {

namespace {

using QueryOperators::Op;

// Numbers are read the Greek way, with a comma as the decimal point. Group separators are refused,
// so 1.234 fails instead of reading as a thousand and more.
QLocale greek()
{
    QLocale l(QLocale::Greek, QLocale::Greece);
    l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}

// Doubles single quotes for the display text only; the SQL side binds the raw value.
QString quotes(const QString &s)
{
    QString out = s;
    return out.replace(u'\'', QStringLiteral("''"));
}

// The symbol a label's SQL fragment uses, for the comparisons.
QString symbol(Op op)
{
    switch (op) {
    case Op::Equal:
        return QStringLiteral("=");
    case Op::Different:
        return QStringLiteral("<>");
    case Op::Less:
        return QStringLiteral("<");
    case Op::LessEqual:
        return QStringLiteral("<=");
    case Op::Greater:
        return QStringLiteral(">");
    case Op::GreaterEqual:
        return QStringLiteral(">=");
    default:
        return {};
    }
}

struct Condition
{
    QString text; // as shown
    QString sql;  // as run
    QVariantList values;
};

// The condition of a row on an operator label; false when its value cannot be read.
bool labelCondition(const QueryRow &row, Op op, const QString &delimiter, Condition *c)
{
    // v is the value as written into the display text, and bound is the value bound to the SQL.
    const QString col = row.column;
    const QString q = Database::quoted(col);
    QString v;
    QVariant bound;
    if (row.kind == QueryOperators::Text) {
        v = quotes(row.value);
        bound = SqlValue::text(row.value);
    } else if (row.kind == QueryOperators::Date) {
        const QDate d = QDate::fromString(row.value, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            return false;
        // The display text writes a day-first date month first; the SQL gets the QDate itself
        // through SqlValue::date.
        v = d.toString(QStringLiteral("MM/dd/yyyy"));
        bound = SqlValue::date(d);
    } else if (row.kind == QueryOperators::Number) {
        bool ok = false;
        const double n = greek().toDouble(row.value, &ok);
        if (!ok)
            return false;
        // The display keeps the typed digits with the comma made a point, e.g. 12,5 shows as 12.5,
        // while 12.5 is bound as a double.
        v = QString(row.value).replace(u',', u'.');
        bound = n;
    }
    switch (op) {
    case Op::Yes:
    case Op::No:
        // Yes and No ignore the typed value and bind a yes/no value.
        c->text = col + (op == Op::Yes ? QStringLiteral("=true ") : QStringLiteral("=false "));
        c->sql = q + QStringLiteral(" = ?");
        c->values = {SqlValue::yesNo(op == Op::Yes)};
        return true;
    case Op::Contains:
    case Op::Begins:
    case Op::Ends: {
        const QString head = op == Op::Begins ? QString() : QStringLiteral("%");
        const QString tail = op == Op::Ends ? QString() : QStringLiteral("%");
        // With value ab: Begins shows 'ab%' and binds ab%, Ends binds %ab, and Contains binds
        // %ab%.
        c->text = col + QStringLiteral(" like ") + delimiter + head + v + tail + delimiter;
        // The user's own % and _ still act as wildcards, as they always have.
        c->sql = q + QStringLiteral(" LIKE ?");
        c->values = {head + row.value + tail};
        return true;
    }
    default:
        // Any other operator is a plain comparison with symbol(op) and the value read above; a
        // number's delimiter is a space, so nothing is wrapped around it.
        c->text = col + u' ' + symbol(op) + u' ' + delimiter + v + delimiter;
        c->sql = q + u' ' + symbol(op) + QStringLiteral(" ?");
        c->values = {bound};
        return true;
    }
}

} // namespace

// Strict day/month/year with two-digit day and month, the same format labelCondition reads.
bool validDate(const QString &typed)
{
    return QDate::fromString(typed, QStringLiteral("dd/MM/yyyy")).isValid();
}

// Reads in the Greek locale and writes back the shortest form, e.g. 3,50 becomes 3,5; an
// unreadable entry sets *ok false and returns an empty string.
QString normalisedNumber(const QString &typed, bool *ok)
{
    const double n = greek().toDouble(typed.trimmed(), ok);
    return *ok ? greek().toString(n, 'g', QLocale::FloatingPointShortest) : QString();
}

QString badRow(int n, const QString &caption)
{
    return QStringLiteral("Η γραμμή %1 των κριτηρίων (πεδίο \"%2\") δεν δίνει έγκυρη συνθήκη!")
        .arg(n)
        .arg(caption);
}

QString noCategory(const QString &description)
{
    return QStringLiteral("Η κατηγορία \"%1\" δεν υπάρχει πια!").arg(description);
}

Outcome build(const QueryCatalogue::Catalogue &catalogue, const QStringList &ticked,
              const QList<QueryRow> &rows, const CategoryCode &categoryCode)
{
    Outcome out;
    // Nothing ticked ends the build before any row is looked at.
    if (ticked.isEmpty()) {
        out.message = NoFields;
        return out;
    }
    // The last row must close the clause; an empty row list is allowed and gives a query with no
    // Where.
    if (!rows.isEmpty() && rows.last().connective != QueryOperators::End) {
        out.message = Incomplete;
        return out;
    }
    QStringList quotedColumns;
    for (const QString &c : ticked) {
        const QueryCatalogue::Field *f = catalogue.byColumn(c);
        // Row number 0 in the message marks a ticked column that is unknown or not shown, rather
        // than a criteria row.
        if (!f || !f->display) {
            out.message = badRow(0, c);
            return out;
        }
        quotedColumns << Database::quoted(c);
    }
    const QString head = QStringLiteral("Select ") + ticked.join(QStringLiteral(", ")) +
                         QStringLiteral(" from Cards");

    QString text;
    QString sql;
    QVariantList values;
    QString delimiter;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QueryRow &row = rows.at(i);
        const QString refused = badRow(int(i) + 1, row.caption);
        // A Categories row sets no delimiter and its branch uses none; the variable keeps the
        // previous row's value.
        if (row.kind == QueryOperators::Date)
            delimiter = QStringLiteral("#");
        else if (row.kind == QueryOperators::Text || row.kind == QueryOperators::Combos)
            delimiter = QStringLiteral("'");
        else if (row.kind == QueryOperators::Number)
            delimiter = QStringLiteral(" ");

        Condition c;
        if (row.caption == QueryOperators::CategoryCaption) {
            if (row.kind != QueryOperators::Categories) {
                out.message = refused;
                return out;
            }
            // The category is looked up by its description; a failed lookup passes the database
            // error on, and a missing category is named in the message.
            const auto code = categoryCode(row.relation);
            if (!code.ok()) {
                out.error = code.error;
                return out;
            }
            if (!code.value) {
                out.message = noCategory(row.relation);
                return out;
            }
            c.text = QStringLiteral(" category = ") + QString::number(*code.value);
            c.sql = Database::quoted(QStringLiteral("category")) + QStringLiteral(" = ?");
            c.values = {*code.value};
        } else {
            const QueryCatalogue::Field *f = catalogue.byColumn(row.column);
            if (!f || !f->display) {
                out.message = refused;
                return out;
            }
            if (row.kind == QueryOperators::Combos) {
                // A list field offered under this caption; one whose caption has changed since
                // the query was saved yields nothing and is refused.
                bool listed = false;
                // Only slots 1 to 4 of comboCaptions are compared, and an empty caption never
                // matches.
                for (int n = 1; n <= 4; ++n)
                    listed = listed || (!catalogue.comboCaptions[n].isEmpty() &&
                                        row.caption == catalogue.comboCaptions[n]);
                if (!listed) {
                    out.message = refused;
                    return out;
                }
                c.text = row.column + QStringLiteral(" = ") + delimiter + quotes(row.relation) +
                         delimiter;
                c.sql = Database::quoted(row.column) + QStringLiteral(" = ?");
                c.values = {SqlValue::text(row.relation)};
            } else {
                Op op{};
                if (!QueryOperators::find(row.kind, row.relation, &op) ||
                    !labelCondition(row, op, delimiter, &c)) {
                    out.message = refused;
                    return out;
                }
            }
        }
        text += c.text;
        sql += c.sql;
        values += c.values;

        // End is accepted only on the last row; the check before the loop already refused a last
        // row ending in And or Or.
        const bool last = i + 1 == rows.size();
        if (row.connective == QueryOperators::And) {
            text += QStringLiteral(" AND ");
            sql += QStringLiteral(" AND ");
        } else if (row.connective == QueryOperators::Or) {
            text += QStringLiteral(" OR ");
            sql += QStringLiteral(" OR ");
        } else if (row.connective != QueryOperators::End) {
            out.message = refused;
            return out;
        }
        if (row.connective == QueryOperators::End && !last) {
            out.message = EndNotLast;
            return out;
        }
    }

    // Text and SQL are built in the same order, so the values match the ? marks of query.where one
    // by one.
    out.text = text.isEmpty() ? head : head + QStringLiteral(" Where ") + text;
    out.where = text;
    out.query.columns = ticked;
    out.query.where = sql;
    out.query.values = values;
    return out;
}

} // namespace QueryBuild
