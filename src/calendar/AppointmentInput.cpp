#include "calendar/AppointmentInput.h"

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
    return std::nullopt;
}

std::optional<QDate> day(const QString &text)
{
    const QStringList parts = text.simplified().split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    if (parts.size() == 2 && !time(parts.at(1)))
        return std::nullopt;
    const QDate parsed = QDate::fromString(parts.at(0), QStringLiteral("d/M/yyyy"));
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

} // namespace AppointmentInput
