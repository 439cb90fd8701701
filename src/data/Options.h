#pragma once

#include <QString>
#include <QStringList>

// One row (main file): the number the next order ticket carries.
namespace Options {

inline const QString Table = QStringLiteral("options");

inline const QString Aa = QStringLiteral("aa");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Aa};
}

} // namespace Options
