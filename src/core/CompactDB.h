#pragma once

#include <QString>
#include <functional>

// Compaction of the main file. A verified backup copy is written first (into the data
// folder's "backups" folder, the last five kept, readable by no more users than the file); the file
// is then compacted in place, so it keeps its identity, owner and mode, and an interrupted
// compaction is rolled back by the engine's journal. Refused while another running copy of the
// program has the folder open, and for a file or folder the user may not write. Indexes a tool
// left in another order (written without the program's GREEK collation) are rebuilt first and
// named in the report; any other fault PRAGMA integrity_check finds stops the compaction, and the
// compacted file is checked.
namespace CompactDB {

// "512 bytes", "1,50 KB", "2,25 MB", "1,00 GB" (decimal comma).
[[nodiscard]] QString FormatSize(qint64 bytes);
[[nodiscard]] QString FormatFileSize(const QString &path);

enum class Backup { First, Done };

// What a run has to tell the user: the size report or the failure. Shown only after the
// folder's lock is let go, so no message box ever keeps another copy from starting.
struct Report
{
    bool ok = false;
    QString text;
    QString title;
    bool critical = true;
};
void Show(const Report &report);

// Compacts the file, which no connection of this program may hold; the report says how it
// went (ok false when the file was left as it was). Backup::Done when the caller has just
// written the backup itself.
[[nodiscard]] Report Compact(const QString &path, Backup backup = Backup::First);
// Compact() with its report shown.
[[nodiscard]] bool CompactAndBackup(const QString &path, Backup backup = Backup::First);

// Writes the verified backup copy alone; the report is empty text on success.
[[nodiscard]] Report WriteBackup(const QString &path);

// Removes the copy an interrupted compaction left beside the file; only while the folder's
// lock is held, when no other copy can be compacting.
void RemoveLeftOver(const QString &path);

// Where a backup is written before it is checked: the path with "Backup.mdb" in place of its
// ".mdb". Once checked it moves into the backups folder.
[[nodiscard]] QString BackupPath(const QString &path);
// The backups folder of the file's folder, and the backups in it, oldest first.
[[nodiscard]] QString BackupFolder(const QString &path);
[[nodiscard]] QStringList Backups(const QString &path);
inline constexpr int BackupsKept = 5;

// For tests: called before each step; a non-empty text makes the step fail with it, as a
// full disk or a damaged copy would. Replace is the compaction in place.
enum class Step { Copy, Check, Replace };
void setStepHook(std::function<QString(Step)> hook);

} // namespace CompactDB
