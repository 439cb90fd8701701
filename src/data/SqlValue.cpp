/*
 * Converts between Qt values and the forms the database stores. The binding helpers turn an
 * invalid date or time into a null text variant and a null string into the empty text. The reading
 * helpers turn Null into an empty value, zero or false. toDate and toTime first take the common
 * shapes apart by hand and fall back to Qt's format parsers only when that fails.
 */
#include "data/SqlValue.h"

namespace SqlValue {

namespace {

// The number written in len digits at start; -1 when a character there is no digit. Long lists
// read a date or a time a row, which a format parser takes several times the rest of the row
// to read.
int digitsAt(const QString &s, qsizetype start, qsizetype len)
{
    // A field that would run past the end gives -1, so a short string is never read beyond its
    // size.
    if (start + len > s.size())
        return -1;
    int n = 0;
    for (qsizetype i = start; i < start + len; ++i) {
        const QChar c = s.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        // For example "07" builds 0, then 0*10+7 = 7.
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

} // namespace

QVariant date(const QDate &d)
{
    if (!d.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QVariant time(const QTime &t)
{
    if (!t.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return t.toString(QStringLiteral("HH:mm"));
}

QVariant timeWithSeconds(const QTime &t)
{
    if (!t.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QVariant text(const QString &s)
{
    // A null QString becomes the empty text, so the column gets "" and not Null.
    return s.isNull() ? QStringLiteral("") : s;
}

QVariant yesNo(bool b)
{
    return b ? 1 : 0;
}

QDate toDate(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate();
    const QString s = v.toString().trimmed();
    // "yyyy-mm-dd", taken apart by hand.
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-') &&
        (s.size() == 10 || !s.at(10).isDigit())) {
        const int y = digitsAt(s, 0, 4), m = digitsAt(s, 5, 2), d = digitsAt(s, 8, 2);
        // An impossible month or day gives an invalid QDate here, without trying the parser.
        if (y >= 0 && m >= 0 && d >= 0)
            return QDate(y, m, d);
    }
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QTime toTime(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString().trimmed();
    // "H:mm", "HH:mm" and "HH:mm:ss", taken apart by hand.
    const qsizetype colon = s.indexOf(QLatin1Char(':'));
    // "7:05" has its colon at 1 and reads as 7:05; "07:05:30" has it at 2, with the seconds at 6
    // and a size of 8.
    if (colon == 1 || colon == 2) {
        const int h = digitsAt(s, 0, colon), m = digitsAt(s, colon + 1, 2);
        const qsizetype end = colon + 3;
        if (h >= 0 && m >= 0 && s.size() == end)
            return QTime(h, m);
        if (h >= 0 && m >= 0 && colon == 2 && s.size() == end + 3 &&
            s.at(end) == QLatin1Char(':')) {
            if (const int sec = digitsAt(s, end + 1, 2); sec >= 0)
                return QTime(h, m, sec);
        }
    }
    // The parsers are tried from the longest format down.
    QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("HH:mm"));
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("H:mm"));
    return t;
}

QString toText(const QVariant &v)
{
    return v.isNull() ? QString(QStringLiteral("")) : v.toString();
}

double toDouble(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

qint64 toInt(const QVariant &v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

bool toBool(const QVariant &v)
{
    if (v.isNull())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A numeric text such as "0.0" counts as no; other text goes to QVariant::toBool.
    return ok ? d != 0.0 : v.toBool();
}

QByteArray toBytes(const QVariant &v)
{
    return v.isNull() ? QByteArray() : v.toByteArray();
}

} // namespace SqlValue
