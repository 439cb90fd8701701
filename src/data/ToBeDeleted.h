#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Contact entries queued for deletion at the next export (main file).
namespace ToBeDeleted {

inline const QString Table = QStringLiteral("ToBeDeleted");

inline const QString EntryId = QStringLiteral("EntryID");
inline constexpr int EntryIdLength = 255;

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {EntryId};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{EntryId, EntryIdLength}};
}

} // namespace ToBeDeleted
