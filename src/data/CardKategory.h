#pragma once

#include <QString>
#include <QStringList>

// Card categories (main file); the stored order is fixed.
namespace CardKategory {

inline const QString Table = QStringLiteral("CardKategory");

// key
inline const QString Code = QStringLiteral("Code");
inline const QString Description = QStringLiteral("Description");
// yes/no
inline const QString Payable = QStringLiteral("payable");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Code, Description, Payable};
}

} // namespace CardKategory
