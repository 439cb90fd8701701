#include "transfer/ImportMapping.h"

#include <cmath>

namespace ImportMapping {

namespace {

// "FieldChar3" with stem "FieldChar" and 1..max gives 3; 0 otherwise.
int familyIndex(const QString &column, QLatin1String stem, int max)
{
    if (!column.startsWith(stem))
        return 0;
    bool ok = false;
    const QString digits = column.mid(stem.size());
    if (digits.startsWith(QLatin1Char('0')))
        return 0;
    const int n = digits.toInt(&ok);
    return ok && n >= 1 && n <= max ? n : 0;
}

} // namespace

std::optional<QString> caption(const QString &column, const CustomFields::Record &fields)
{
    static const QStringList never{
        QStringLiteral("code"),     QStringLiteral("codefull"),       QStringLiteral("photo"),
        QStringLiteral("category"), QStringLiteral("outlookEntryId"), QStringLiteral("afm"),
        QStringLiteral("doy")};
    if (never.contains(column))
        return std::nullopt;
    if (column == QLatin1String("total"))
        return QStringLiteral("ΥΠΟΛΟΙΠΟ");
    if (const int n = familyIndex(column, QLatin1String("FieldChar"), 10))
        return fields.charShown[n - 1] ? std::optional(fields.charCaption[n - 1]) : std::nullopt;
    if (const int n = familyIndex(column, QLatin1String("FieldNum"), 6))
        return fields.numShown[n - 1] ? std::optional(fields.numCaption[n - 1]) : std::nullopt;
    if (const int n = familyIndex(column, QLatin1String("FieldDate"), 4))
        return fields.dateShown[n - 1] ? std::optional(fields.dateCaption[n - 1]) : std::nullopt;
    return column;
}

QList<Row> rows(const QStringList &columns, const CustomFields::Record &fields)
{
    QList<Row> out;
    for (const QString &c : columns)
        if (const auto shown = caption(c, fields))
            out.append({*shown, c});
    return out;
}

std::optional<int> rowAt(int topRow, double yTwips, int rowCount)
{
    const auto y = static_cast<qint64>(std::llround(yTwips));
    if (y < 0)
        return std::nullopt;
    const qint64 r = topRow + y / RowTwips;
    if (r >= rowCount)
        return std::nullopt;
    return static_cast<int>(r);
}

Scroll autoScroll(double xTwips, double yTwips)
{
    Scroll s;
    if (yTwips > GridTop + GridHeight - RowTwips)
        s.lines = 1;
    else if (yTwips < GridTop)
        s.lines = -1;
    if (xTwips > GridLeft + GridWidth - RowTwips)
        s.columns = 1;
    else if (xTwips < GridLeft)
        s.columns = -1;
    return s;
}

int progressValue(int current, int percent)
{
    if (percent == 0)
        return current > 99 ? 100 : current + 1;
    if (percent > 100)
        return 100;
    return percent;
}

int percentOf(qint64 i, qint64 n)
{
    if (n <= 0)
        return 100;
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<int>(
        std::nearbyint(static_cast<double>(i) * 100.0 / static_cast<double>(n)));
}

} // namespace ImportMapping
