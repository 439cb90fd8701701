#pragma once

#include <QHash>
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
// Every column is a text of this length.
inline constexpr int TextLength = 255;

[[nodiscard]] inline QStringList columns()
{
    return {PtCode, PtName, PtNameGreek, SocCode, SocName, SocNameGreek};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    QHash<QString, int> l;
    for (const QString &c : columns())
        l.insert(c, TextLength);
    return l;
}

} // namespace Medra
