#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// What a contacts folder export still has to do to the folder once its transaction has committed
// (main file): each row a staged file to move into place, or a file to remove. Written in the
// export's own transaction, so the rows exist exactly when the cards they match were kept; the
// export deletes them once the folder is done, and the next start or run finishes the rows of a
// run that was killed first.
namespace ContactsIntent {

inline const QString Table = QStringLiteral("ContactsIntent");

// The run's mark (FileWrite::ownMark): which copy wrote the row, and whether it still runs.
inline const QString Owner = QStringLiteral("Owner");
inline constexpr int OwnerLength = 64;
// The staged file to move into place; empty for a removal.
inline const QString Temp = QStringLiteral("Temp");
// The file's place in the folder.
inline const QString Target = QStringLiteral("Target");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Owner, Temp, Target};
}

// The length of each text column the schema declares VARCHAR(n). tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{Owner, OwnerLength}};
}

} // namespace ContactsIntent
