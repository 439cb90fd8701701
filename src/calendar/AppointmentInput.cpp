/*
 * Parses typed appointment times and days, trying strict formats first and then looser shapes.
 */
#include "calendar/AppointmentInput.h"

#include "platform/GreekLocale.h"

#include <QStringList>

namespace AppointmentInput {

std::optional<QTime> time(const QString &text)
{
    const QString t = text.trimmed();
    for (const QString &format : {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss")}) {
        const QTime parsed = QTime::fromString(t, format);
        if (parsed.isValid())
            return parsed;
    }
    // Typed in haste: "9.30" with a dot, or the digits alone ("930", "0930").
    QString digits = t;
    // The dot is dropped only when exactly two digits follow it, so "9.30" becomes "930" but "9.3"
    // keeps its dot and then fails the digit check.
    if (const qsizetype dot = t.indexOf(u'.'); dot > 0 && t.size() - dot == 3)
        digits.remove(dot, 1);
    if (digits.size() < 3 || digits.size() > 4)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // The last two digits are the minutes and the rest the hour: "930" gives 9:30, while "975"
    // fails because minute 75 is invalid.
    const QTime parsed(digits.left(digits.size() - 2).toInt(), digits.right(2).toInt());
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

std::optional<QDate> day(const QString &text, int thisYear)
{
    const QString t = text.simplified();
    QDate parsed = GreekLocale::typedDate(t, thisYear, GreekLocale::DateKind::Present);
    // A time after the date.
    if (const qsizetype blank = t.lastIndexOf(u' ');
        !parsed.isValid() && blank > 0 && time(t.mid(blank + 1)))
        parsed = GreekLocale::typedDate(t.left(blank), thisYear, GreekLocale::DateKind::Present);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

} // namespace AppointmentInput
