#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The value lists Combo1..Combo4 (main file) of the card's list fields FieldCombo1..4.
namespace Combos {

// "Combo1".."Combo4"
[[nodiscard]] inline QString table(int n)
{
    return QStringLiteral("Combo") + QString::number(n);
}

inline const QString Code = QStringLiteral("Code");
inline const QString Description = QStringLiteral("Description");
inline constexpr int DescriptionLength = 50;

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Code, Description};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{Description, DescriptionLength}};
}

} // namespace Combos
