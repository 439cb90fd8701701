#pragma once

#include <QString>
#include <QStringList>

// Rights groups (users file, reference rows).
namespace Groups {

inline const QString Table = QStringLiteral("groups");

// key
inline const QString Code = QStringLiteral("code");
inline const QString Name = QStringLiteral("name");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Code, Name};
}

} // namespace Groups
