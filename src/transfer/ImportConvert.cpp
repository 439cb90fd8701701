#include "transfer/ImportConvert.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace ImportConvert {

Column column(const QString &name, const QString &declaredType)
{
    Column c;
    c.name = name;
    const QString t = declaredType.trimmed().toUpper();
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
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

std::optional<QDate> readDate(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid() ? std::optional(value.toDate()) : std::nullopt;
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? std::optional(value.toDateTime().date())
                                            : std::nullopt;
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The date part alone: "15/03/2004 10:30", "2004-03-15T10:30:00".
    const QString day = text.section(QRegularExpression(QStringLiteral("[ T]")), 0, 0);
    for (const QString &format :
         {QStringLiteral("d/M/yyyy"), QStringLiteral("d/M/yy"), QStringLiteral("d-M-yyyy"),
          QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d")}) {
        QDate d = QDate::fromString(day, format);
        if (format.endsWith(QLatin1String("/yy")) && d.isValid() && d.year() < 1930)
            d = d.addYears(100);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

namespace {

std::optional<double> readNumber(const QVariant &value)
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
    const QString text = value.toString().trimmed();
    bool ok = false;
    const double c = text.toDouble(&ok);
    if (ok)
        return c;
    const double greek = QLocale(QLocale::Greek, QLocale::Greece).toDouble(text, &ok);
    if (ok)
        return greek;
    return std::nullopt;
}

} // namespace

Value convert(const Column &column, const QVariant &source)
{
    if (column.kind == Kind::Date) {
        const auto d = readDate(source);
        return {d ? QVariant(d->toString(QStringLiteral("yyyy-MM-dd")))
                  : QVariant(QMetaType(QMetaType::QString)),
                {}};
    }
    if (source.isNull() || !source.isValid())
        return {QVariant(source.metaType().isValid() ? source.metaType()
                                                     : QMetaType(QMetaType::QString)),
                {}};
    switch (column.kind) {
    case Kind::Binary:
        return {source.toByteArray(), {}};
    case Kind::Number:
    case Kind::YesNo: {
        if (source.typeId() == QMetaType::QString && source.toString().trimmed().isEmpty())
            return {QVariant(QMetaType(QMetaType::Double)), {}};
        const auto n = readNumber(source);
        if (!n)
            return {{},
                    QStringLiteral("Η τιμή «%1» δεν είναι αριθμός (πεδίο %2)")
                        .arg(source.toString(), column.name)};
        if (column.kind == Kind::YesNo)
            return {*n != 0 ? 1 : 0, {}};
        // Whole numbers stay whole, so an integer column keeps integers.
        if (source.typeId() != QMetaType::Double && source.typeId() != QMetaType::Float &&
            *n == static_cast<double>(static_cast<qint64>(*n)) && std::abs(*n) < 9.0e15)
            return {static_cast<qint64>(*n), {}};
        return {*n, {}};
    }
    case Kind::Text:
    case Kind::Date:
        break;
    }
    QString text = source.typeId() == QMetaType::QDate
                       ? source.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                       : source.toString();
    if (column.length > 0 && text.size() > column.length)
        text.truncate(column.length);
    return {text, {}};
}

} // namespace ImportConvert
