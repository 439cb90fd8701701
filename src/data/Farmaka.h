#pragma once

#include <QHash>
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
// Every column is a text of this length.
inline constexpr int TextLength = 255;

[[nodiscard]] inline QStringList columns()
{
    return {Name, Company, Use, Ousia};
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

} // namespace Farmaka
