#include "data/SqlValue.h"

namespace SqlValue {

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
    // Long lists read one date a row: "yyyy-mm-dd" is taken apart by hand, as the format
    // parser costs several times the rest of the row.
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
        int n[3] = {0, 0, 0};
        const int start[3] = {0, 5, 8};
        const int len[3] = {4, 2, 2};
        bool digits = true;
        for (int k = 0; k < 3 && digits; ++k)
            for (int i = start[k]; i < start[k] + len[k]; ++i) {
                const QChar c = s.at(i);
                if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                    digits = false;
                    break;
                }
                n[k] = n[k] * 10 + (c.unicode() - '0');
            }
        if (digits && (s.size() == 10 || !s.at(10).isDigit()))
            return QDate(n[0], n[1], n[2]);
    }
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QTime toTime(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString().trimmed();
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
    return ok ? d != 0.0 : v.toBool();
}

QByteArray toBytes(const QVariant &v)
{
    return v.isNull() ? QByteArray() : v.toByteArray();
}

} // namespace SqlValue
