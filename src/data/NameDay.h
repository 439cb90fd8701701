#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Name days (main file, reference table). hmera is a date in a leap year; only day and month
// count, so 29/02 is kept.
namespace NameDay {

inline const QString Table = QStringLiteral("NameDay");

inline const QString Onoma = QStringLiteral("onoma");
inline constexpr int OnomaLength = 50;
// date
inline const QString Hmera = QStringLiteral("hmera");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Onoma, Hmera};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{Onoma, OnomaLength}};
}

} // namespace NameDay
