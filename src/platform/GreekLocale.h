#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

// The program runs in the Greek locale whatever the machine's.
namespace GreekLocale {

// Also installs the Greek translation of Qt's own dialogs once an application exists.
void install();
[[nodiscard]] QLocale locale();
// "1.234,50"
[[nodiscard]] QString amount(double value);
// A number as typed in a box: no grouping, decimal comma, no exponent ("1234,5").
[[nodiscard]] QString plainNumber(double value);
// "dd/MM/yyyy"; empty for a null date
[[nodiscard]] QString date(const QDate &d);
// Reads "dd/mm/yyyy" (also d/m/yyyy); null when it is not a real date.
[[nodiscard]] QDate parseDate(const QString &text);
// What a date is for, which decides the century of a two-digit year.
enum class DateKind {
    Past,   // a birth date, a movement, an imported date: never ahead of this year
    Present // an appointment, a reminder, a to-do, a new day, a period: around today
};
// The years a stored date may have: four digits in the data file, from the first year the
// data file's original form could hold.
inline constexpr int FirstYear = 100;
inline constexpr int LastYear = 9999;
// Whether the date is real and its year one the data file can hold.
[[nodiscard]] bool holdable(const QDate &d);
// A date as a Greek user types it: day and month of one or two digits, the year of four or of
// two, parted by "/", ".", "-" or blanks, or run together ("150625", "15062025"); a mask's "_"
// places count for nothing. A two-digit year is fullYear's for the kind. Null when it names no
// real date, or a year outside FirstYear..LastYear.
[[nodiscard]] QDate typedDate(const QString &text, int thisYear, DateKind kind);
// The same, asking for this year only when the text gives two digits of it (the clock's local
// date looks at the system's time zone file each time it is asked).
[[nodiscard]] QDate typedDate(const QString &text, const std::function<int()> &thisYear,
                              DateKind kind);
// A two-digit year in full. Past: the latest year ending in those digits that is not after
// thisYear ("29" in 2026 is 1929, "05" is 2005). Present: the year ending in those digits
// nearest thisYear, up to 50 years either side ("27" in 2026 is 2027, "76" is 2076, "77" is
// 1977).
[[nodiscard]] int fullYear(int twoDigits, int thisYear, DateKind kind);
// The message for a date that cannot be read or held: the form the program wants.
[[nodiscard]] QString typedDateForm();
// Reads an amount typed with a decimal comma ("1.234,5" or "1234,5"); nullopt when invalid.
[[nodiscard]] std::optional<double> parseAmount(const QString &text);
// Decimal rounding to 2 places, halves away from zero (1,005 -> 1,01).
[[nodiscard]] double round2(double value);

} // namespace GreekLocale
