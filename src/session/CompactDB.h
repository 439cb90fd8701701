#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// Compaction of the main file, a job with the progress window: the file is checked, a verified
// backup copy is written (into the data folder's "backups" folder, the last five kept,
// readable by no more users than the file), then the file is compacted in place, so it keeps
// its identity, owner and mode, and an interrupted compaction is rolled back by the engine's
// journal; the compacted file is checked again. Cancel before the compaction has finished
// leaves the file and the backups folder as they were; from the change's commit (or the
// compaction's last step) the progress window greys its Cancel and says that the run can no
// longer stop. Refused while another running copy of
// the program has the folder open, and for a file or folder the user may not write. Indexes a
// tool left in another order (written without the program's GREEK collation) are rebuilt and
// named in the report; any other fault found stops the compaction with a message that the file
// is damaged and where its backups are.
namespace CompactDB {

// "512 bytes", "1,50 KB", "2,25 MB", "1,00 GB" (decimal comma).
[[nodiscard]] QString FormatSize(qint64 bytes);
[[nodiscard]] QString FormatFileSize(const QString &path);

// What a run has to tell the user: the size report or the failure. Shown only after the
// folder's lock is let go, so no message box ever keeps another copy from starting.
struct Report
{
    bool ok = false;
    QString text;
    QString title;
    bool critical = true;
    bool cancelled = false; // stopped by the user, the file as it was; nothing to say
    QString changeError;    // why the change before the compaction failed, the file as it was
};
void Show(const Report &report);

// Why maintenance is refused while another copy has the folder open, and what to do.
inline const QString OpenElsewhere =
    QStringLiteral("Το πρόγραμμα είναι ανοιχτό και σε άλλον υπολογιστή ή παράθυρο με τα ίδια "
                   "αρχεία. Κλείστε το εκεί και δοκιμάστε ξανά.");

// A change made after the backup and before the compaction (the emptying), on the job's own
// connection and thread, in one transaction that a Cancel rolls back; `run` asks `stopAsked`
// between its statements and ends early when it says so. Its failure's text, or empty.
struct Change
{
    QString heading;
    std::function<QString(QSqlDatabase db, const std::function<bool()> &stopAsked)> run;
};

// Compacts the file, which no connection of this program may hold, after `change` when given,
// as a job that writes the file (OffThread::start); `then` is told on the window's thread how
// it went (ok false when the file was left as it was, but for what a failed compaction after
// the change leaves), at once when the run is refused before it starts, not at all when `owner`
// has gone. The folder's lock is held from the call to the end and let go before `then`. False
// when no job started.
bool Compact(QObject *owner, const QString &path, const Change &change,
             std::function<void(const Report &)> then);
// Compact() with its report shown; `then`, when given, is told whether it went well.
bool CompactAndBackup(QObject *owner, const QString &path, std::function<void(bool ok)> then = {});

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

// For tests: called on the job's thread before each step; a non-empty text makes the step fail
// with it, as a full disk or a damaged copy would. Replace is the compaction in place, Change
// the change before it.
enum class Step { Copy, Check, Replace, Change };
void setStepHook(std::function<QString(Step)> hook);

} // namespace CompactDB
