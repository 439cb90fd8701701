#pragma once

#include <QString>
#include <QStringList>

// Call log (main file). ΗΜΕΡΟΜΗΝΙΑ is 'YYYY-MM-DD', ΩΡΑ 'HH:MM:SS'.
namespace Calls {

inline const QString Table = QStringLiteral("Calls");

// key
inline const QString Aa = QStringLiteral("aa");
// date
inline const QString Date = QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ");
// time
inline const QString Time = QStringLiteral("ΩΡΑ");
inline const QString Name = QStringLiteral("ΟΝΟΜΑ");
inline const QString Phone = QStringLiteral("ΤΗΛΕΦΩΝΟ");
// Cards.code, 0 for none
inline const QString CodeCard = QStringLiteral("CODECARD");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Aa, Date, Time, Name, Phone, CodeCard};
}

} // namespace Calls
