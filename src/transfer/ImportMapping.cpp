/*
 * Pure rules for the import window: which destination columns the mapping grid lists and under
 * what caption, which way the grid scrolls as the pointer nears its edges, and how far the
 * progress bar moves for each record.
 */
#include "transfer/ImportMapping.h"

#include "data/CardFields.h"
#include "data/Cards.h"

#include <cmath>

namespace ImportMapping {

std::optional<QString> caption(const QString &column, const CustomFields::Record &fields)
{
    // A field that the card field list marks as kept out of imports is hidden before any other
    // rule applies.
    if (const CardFields::Field *f = CardFields::byColumn(column); f && !f->inImports)
        return std::nullopt;
    if (column == Cards::Total)
        return QStringLiteral("ΥΠΟΛΟΙΠΟ");
    const auto custom = [](const QString &caption, bool shown) {
        return shown ? std::optional(caption) : std::nullopt;
    };
    // A nonzero result is used as a one-based index into the family's caption and shown lists;
    // zero means the column is not of that family.
    if (const int n = Cards::familyNumber(column, Cards::fieldChar, int(fields.charShown.size())))
        return custom(fields.charCaption[n - 1], fields.charShown[n - 1]);
    if (const int n = Cards::familyNumber(column, Cards::fieldNum, int(fields.numShown.size())))
        return custom(fields.numCaption[n - 1], fields.numShown[n - 1]);
    if (const int n = Cards::familyNumber(column, Cards::fieldDate, int(fields.dateShown.size())))
        return custom(fields.dateCaption[n - 1], fields.dateShown[n - 1]);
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

Scroll autoScroll(double xTwips, double yTwips)
{
    Scroll s;
    // Scrolling starts within one row of an edge: with these constants the grid scrolls down once
    // y passes 240 + 3855 - 300 = 3795 twips.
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
    // A zero share still moves the bar one step, up to 100: 57 becomes 58, and 100 stays 100.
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
