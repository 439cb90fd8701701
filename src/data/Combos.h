#pragma once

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

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Code, Description};
}

} // namespace Combos
