#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// Times and days typed into the appointment windows, read with fixed formats.
namespace AppointmentInput {

// "9:00", "09:30", "23:59:00", "9.30", "930", "0930": a time of day; anything else gives no
// value.
[[nodiscard]] std::optional<QTime> time(const QString &text);
// A day as a Greek user types it ("15/03/2027", "5.3.27", "15-03-2027", "15 3 2027":
// GreekLocale::typedDate); a time after the date is allowed and dropped, as an appointment's
// day holds a date only. Anything else, 31/02 included, gives no value.
[[nodiscard]] std::optional<QDate> day(const QString &text, int thisYear);

} // namespace AppointmentInput
