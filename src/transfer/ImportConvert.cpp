/*
 * Turns imported source values into what a destination column takes. column() derives a column's
 * kind and text length from its declared type. A NumberFormVote is fed every value of one source
 * field, so that its form() fixes how that field's number texts are read. convert() then uses the
 * column, that form and the current year to give the value to bind, with an error text or flags
 * for what had to change. readDate and readNumber are the parsers that convert relies on.
 */
#include "transfer/ImportConvert.h"

#include "platform/GreekLocale.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace ImportConvert {

Column column(const QString &name, const QString &declaredType)
{
    Column c;
    c.name = name;
    const QString t = declaredType.trimmed().toUpper();
    // Only the text branch reads a length: "VARCHAR(30)" gives 30, while "DECIMAL(10)" is a number
    // and keeps length 0.
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
    // The prefixes are tested before the substrings, which make "BIGINT", "NUMERIC(8,2)" and
    // "DECIMAL" numbers; an unmatched or empty type falls through to text.
    if (t.startsWith(QLatin1String("DATE"))) {
        c.kind = Kind::Date;
    } else if (t.startsWith(QLatin1String("BOOL"))) {
        c.kind = Kind::YesNo;
    } else if (t.startsWith(QLatin1String("BLOB"))) {
        c.kind = Kind::Binary;
    } else if (t.contains(QLatin1String("INT")) || t.contains(QLatin1String("DOUBLE")) ||
               t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("NUM")) ||
               t.contains(QLatin1String("FLOAT")) || t.contains(QLatin1String("DEC"))) {
        c.kind = Kind::Number;
    } else {
        c.kind = Kind::Text;
        if (const auto m = sized.match(t); m.hasMatch())
            c.length = m.captured(1).toInt();
    }
    return c;
}

std::optional<QDate> readDate(const QVariant &value, int thisYear)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    // A year the data file cannot hold is no date either.
    const auto held = [](const QDate &d) {
        return GreekLocale::holdable(d) ? std::optional(d) : std::nullopt;
    };
    // A value the driver has already typed as a date skips the text parsing; a date-time keeps
    // only its date.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return held(value.toDate());
    case QMetaType::QDateTime:
        return held(value.toDateTime().date());
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The date part alone: "15/03/2004 10:30", "2004-03-15T10:30:00".
    const QString day = text.section(QRegularExpression(QStringLiteral("[ T]")), 0, 0);
    // The formats are tried in order and the first valid one wins, so "03/04/2004" is 3 April; d
    // and M also take one-digit days and months.
    for (const QString &format :
         {QStringLiteral("d/M/yyyy"), QStringLiteral("d-M-yyyy"), QStringLiteral("d.M.yyyy"),
          QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d")}) {
        const QDate d = QDate::fromString(day, format);
        if (d.isValid())
            return held(d);
    }
    // Two digits of a year: an imported date is of the past (a birth date is never ahead).
    static const QRegularExpression shortYear(
        QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{2})$"));
    // The same separator must appear twice: "15/3/04" matches and "15/3-04" does not. An
    // impossible day such as "31/2/04" builds an invalid QDate and ends as no value.
    if (const auto m = shortYear.match(day); m.hasMatch()) {
        const QDate d(
            GreekLocale::fullYear(m.captured(4).toInt(), thisYear, GreekLocale::DateKind::Past),
            m.captured(3).toInt(), m.captured(1).toInt());
        if (d.isValid())
            return held(d);
    }
    return std::nullopt;
}

std::optional<double> readNumber(const QString &text, NumberForm form)
{
    // Thousands in groups of three, or no grouping at all; then the decimals.
    static const QRegularExpression greek(
        QStringLiteral("^([+-]?)(\\d{1,3}(?:\\.\\d{3})+|\\d*)(?:,(\\d+))?$"));
    static const QRegularExpression c(
        QStringLiteral("^([+-]?)(\\d{1,3}(?:,\\d{3})+|\\d*)(?:\\.(\\d+))?([eE][+-]?\\d+)?$"));
    const auto m = (form == NumberForm::Greek ? greek : c).match(text.trimmed());
    // The pattern lets the whole-number part be empty, so "" or "+" match with no digits and are
    // refused here, while Greek ",5" still reads as 0.5.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    // The grouping separators are stripped and the decimals rejoined with a dot: Greek "1.234,56"
    // and C "1,234.56" both become "1234.56".
    QString plain = m.captured(1) + m.captured(2).remove(form == NumberForm::Greek ? u'.' : u',');
    if (!m.captured(3).isEmpty())
        plain += u'.' + m.captured(3);
    // Only the C form takes an exponent, so "1e3" reads as 1000 in C but is no number in the Greek
    // form.
    if (form == NumberForm::C)
        plain += m.captured(4);
    bool ok = false;
    const double n = plain.toDouble(&ok);
    // A result that is not finite counts as unreadable.
    return ok && std::isfinite(n) ? std::optional(n) : std::nullopt;
}

// Only string values vote. Each non-empty text counts once and scores for every form that reads
// it, so "1234" scores for both.
void NumberFormVote::see(const QVariant &value)
{
    if (value.isNull() || value.typeId() != QMetaType::QString)
        return;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return;
    ++m_texts;
    m_greek += readNumber(text, NumberForm::Greek).has_value() ? 1 : 0;
    m_c += readNumber(text, NumberForm::C).has_value() ? 1 : 0;
}

// Example: the texts "1.234" and "1.234,56" read 2 of 2 in the Greek form but only 1 in the C
// form, so Greek wins. With no texts both counts equal zero and the answer is Greek.
NumberForm NumberFormVote::form() const
{
    if (m_greek == m_texts)
        return NumberForm::Greek;
    if (m_c == m_texts)
        return NumberForm::C;
    // Neither reads every text: the rest are the clear error of a text in a number column.
    return m_c > m_greek ? NumberForm::C : NumberForm::Greek;
}

namespace {

// Numeric and boolean variants convert directly, so the driver's own numbers ignore the form;
// every other type goes through the text parser.
std::optional<double> readNumber(const QVariant &value, NumberForm form)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return value.toDouble();
    default:
        break;
    }
    return readNumber(value.toString(), form);
}

} // namespace

Value convert(const Column &column, const QVariant &source, int thisYear)
{
    // Dates are handled first, so an empty or unreadable date becomes a Null string and never an
    // error.
    if (column.kind == Kind::Date) {
        const auto d = readDate(source, thisYear);
        Value v{d ? QVariant(d->toString(QStringLiteral("yyyy-MM-dd")))
                  : QVariant(QMetaType(QMetaType::QString)),
                {}};
        // Empty was empty already; anything else that reads as no date is a change.
        v.notADate =
            !d && source.isValid() && !source.isNull() && !source.toString().trimmed().isEmpty();
        return v;
    }
    // A Null keeps its own type when it has one and otherwise becomes a Null string, so the bound
    // value is always typed.
    if (source.isNull() || !source.isValid())
        return {QVariant(source.metaType().isValid() ? source.metaType()
                                                     : QMetaType(QMetaType::QString)),
                {}};
    switch (column.kind) {
    case Kind::Binary:
        return {source.toByteArray(), {}};
    case Kind::Number:
    case Kind::YesNo: {
        // A blank text in a number column becomes a Null double, not an error.
        if (source.typeId() == QMetaType::QString && source.toString().trimmed().isEmpty())
            return {QVariant(QMetaType(QMetaType::Double)), {}};
        const auto n = readNumber(source, column.numbers);
        if (!n)
            return {{},
                    QStringLiteral("Η τιμή «%1» δεν είναι αριθμός (πεδίο %2)")
                        .arg(source.toString(), column.name)};
        // Any nonzero number becomes 1 for a yes/no column: "2,5" gives 1 and "0" gives 0.
        if (column.kind == Kind::YesNo)
            return {*n != 0 ? 1 : 0, {}};
        // Whole numbers stay whole, so an integer column keeps integers.
        if (source.typeId() != QMetaType::Double && source.typeId() != QMetaType::Float &&
            *n == static_cast<double>(static_cast<qint64>(*n)) && std::abs(*n) < 9.0e15)
            return {static_cast<qint64>(*n), {}};
        // A double or float source, or a fraction, stays a double. The 9e15 bound keeps the cast
        // inside the range where a double holds every integer exactly.
        return {*n, {}};
    }
    case Kind::Text:
    case Kind::Date:
        break;
    }
    // A date that reaches a text column is written dd/MM/yyyy.
    QString text = source.typeId() == QMetaType::QDate
                       ? source.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                       : source.toString();
    Value v;
    // The stored text would end there for every reader anyway.
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0) {
        text.truncate(nul);
        v.cutAtNul = true;
    }
    // The cut at NUL comes first: "ab\0cdef" in a length-2 column becomes "ab", with only cutAtNul
    // set.
    if (column.length > 0 && text.size() > column.length) {
        text.truncate(column.length);
        v.cut = true;
    }
    v.value = text;
    return v;
}

} // namespace ImportConvert
