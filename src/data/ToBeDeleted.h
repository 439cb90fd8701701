#pragma once

#include <QString>
#include <QStringList>

// Contact entries queued for deletion at the next export (main file).
namespace ToBeDeleted {

inline const QString Table = QStringLiteral("ToBeDeleted");

inline const QString EntryId = QStringLiteral("EntryID");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {EntryId};
}

} // namespace ToBeDeleted
