#pragma once

#include <QString>

// The paths that links store. A link is the full path of a file, or of a folder followed by a
// separator. Links written on other systems may use "\" as separator; both are understood.
namespace LinkFiles {

// The stored text as a local path ("\" becomes "/").
[[nodiscard]] QString localPath(const QString &stored);
// True when the link names a folder: it ends in a separator, or it names a folder on disk.
[[nodiscard]] bool isFolderLink(const QString &stored);
// True while the linked file (or folder) is still there.
[[nodiscard]] bool exists(const QString &stored);
// What a link stores for a file chosen in a folder; with no file, the folder and a separator.
[[nodiscard]] QString join(const QString &folder, const QString &file);
// Opens the link with the desktop. A program or script is never started: the user is told.
void open(const QString &stored);

} // namespace LinkFiles
