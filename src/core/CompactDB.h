#pragma once

#include <QString>
#include <functional>

// Compaction of the main file: a compacted copy is written beside it, checked, and only then
// put in the file's place in one step. The file itself is never deleted or written in place, so
// a failure at any step leaves it as it was.
namespace CompactDB {

// "512 bytes", "1,50 KB", "2,25 MB", "1,00 GB" (decimal comma).
[[nodiscard]] QString FormatSize(qint64 bytes);
[[nodiscard]] QString FormatFileSize(const QString &path);

// Compacts the file, which no connection may hold. Shows the size report on success and the
// error on failure (its own messages); false when the file was left as it was.
[[nodiscard]] bool CompactAndBackup(const QString &path);

// The copy: the path with "Backup.mdb" in place of its ".mdb".
[[nodiscard]] QString BackupPath(const QString &path);

// For tests: called before each step; a non-empty text makes the step fail with it, as a
// full disk or a damaged copy would.
enum class Step { Copy, Check, Replace };
void setStepHook(std::function<QString(Step)> hook);

} // namespace CompactDB
