#pragma once

#include <QString>
#include <QStringList>

// MedDRA terms (main file, reference table). The names hold blanks, brackets and a slash:
// quote them in SQL text (Database::quoted).
namespace Medra {

inline const QString Table = QStringLiteral("MEDRA");

// a blank before the underscore
inline const QString PtCode = QStringLiteral("Προτιμώμενος Όρος (PT) _κωδικός");
inline const QString PtName = QStringLiteral("Preferred Term (PT)_ name");
inline const QString PtNameGreek = QStringLiteral("Προτιμώμενος Όρος (PT)_ ονομασία");
// three blanks after the underscore
inline const QString SocCode = QStringLiteral("Κατηγορία/Οργανικό Σύστημα (SOC)_   κωδικός");
inline const QString SocName = QStringLiteral("System Organ Class (SOC)_ name");
// no blank
inline const QString SocNameGreek = QStringLiteral("Κατηγορία/Οργανικό Σύστημα (SOC)_ονομασία");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {PtCode, PtName, PtNameGreek, SocCode, SocName, SocNameGreek};
}

} // namespace Medra
