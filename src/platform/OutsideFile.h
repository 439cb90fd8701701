#pragma once

#include <QString>

class QFile;

// A file named from outside the program (a document the user picked, a letter's body) is read
// only when it is a regular file: opening a FIFO waits for a writer that may never come, and a
// device or a folder has no document to give.
namespace OutsideFile {

// Opens `path` for reading into `file` without waiting on a FIFO or a device, and keeps it open
// only when it is a regular file. False otherwise, with the reason in Greek in `reason`.
[[nodiscard]] bool regularFileOrReason(const QString &path, QFile &file, QString &reason);

} // namespace OutsideFile
