#pragma once

#include <QString>
#include <QStringList>

// Drug list (main file, reference table).
namespace Farmaka {

inline const QString Table = QStringLiteral("farmaka");

inline const QString Name = QStringLiteral("name");
inline const QString Company = QStringLiteral("company");
inline const QString Use = QStringLiteral("use");
inline const QString Ousia = QStringLiteral("ousia");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Name, Company, Use, Ousia};
}

} // namespace Farmaka
