#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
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
// Reads an amount typed with a decimal comma ("1.234,5" or "1234,5"); nullopt when invalid.
[[nodiscard]] std::optional<double> parseAmount(const QString &text);
// Decimal rounding to 2 places, halves away from zero (1,005 -> 1,01).
[[nodiscard]] double round2(double value);

} // namespace GreekLocale
