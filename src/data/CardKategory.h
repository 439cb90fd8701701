#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Card categories (main file); the stored order is fixed.
namespace CardKategory {

inline const QString Table = QStringLiteral("CardKategory");

// key
inline const QString Code = QStringLiteral("Code");
inline const QString Description = QStringLiteral("Description");
inline constexpr int DescriptionLength = 50;
// yes/no
inline const QString Payable = QStringLiteral("payable");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Code, Description, Payable};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{Description, DescriptionLength}};
}

} // namespace CardKategory
