#pragma once

#include <QString>
#include <QStringList>

// Name days (main file, reference table). hmera is a date in a leap year; only day and month
// count, so 29/02 is kept.
namespace NameDay {

inline const QString Table = QStringLiteral("NameDay");

inline const QString Onoma = QStringLiteral("onoma");
// date
inline const QString Hmera = QStringLiteral("hmera");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Onoma, Hmera};
}

} // namespace NameDay
