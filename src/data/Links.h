#pragma once

#include <QString>
#include <QStringList>

// File links of a card (main file).
namespace Links {

inline const QString Table = QStringLiteral("Links");

// key
inline const QString Aa = QStringLiteral("aa");
// Cards.code
inline const QString CodeCards = QStringLiteral("codecards");
inline const QString Description = QStringLiteral("ΠΕΡΙΓΡΑΦΗ");
// full path
inline const QString Link = QStringLiteral("ΣΥΝΔΕΣΗ");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Aa, CodeCards, Description, Link};
}

} // namespace Links
