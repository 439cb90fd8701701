#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The one way the program writes a file: into a temporary file beside it, every write, the
// flush and fsync checked, then renamed over the old one. A failure removes the temporary file,
// leaves the old file as it was and gives the reason in Greek (SystemMessage::greek); success
// gives an empty text. A new file gets the rights a new file of the user gets; a replaced file
// keeps its own rights and group.
//
// A temporary file's name says whose it is and since when: ".<target>.kordalin.<pid>.<host>.
// <yyyyMMddhhmmss UTC>.<random>.tmp". A run killed before its commit leaves it behind; the
// first writer of a run in a folder (and sweep() at a start or a job's start) removes those of
// its kind that no running copy holds. A copy holds a mark while a process of that pid runs on
// this host and it began no later than the mark's time; a mark of another host is always
// taken as held, as we cannot ask there.
namespace FileWrite {

// Who may read a file the writer makes new: whoever the user's umask lets, or the user alone
// (settings).
enum class NewFile { Usual, Private };

[[nodiscard]] QString write(const QString &path, const QByteArray &bytes,
                            NewFile rights = NewFile::Usual);

// For writers that make the file themselves (a PDF printer): they write into tempPath(), then
// commit() checks the file is complete, syncs it and moves it into place. A job that is not
// committed leaves nothing behind.
// Makes the folder and any missing folders above it; empty text or the Greek reason.
[[nodiscard]] QString makeFolder(const QString &path);

// After a writer failed on a file without saying why (a PDF engine, a data stream): tries to
// add to the file as the writer did, leaves it as it was and gives the system's reason in
// Greek; empty when the file takes more.
[[nodiscard]] QString whyUnwritable(const QString &path);

// This run's mark: "kordalin.<pid>.<host>.<yyyyMMddhhmmss>", for files and records a run
// leaves behind if it is killed.
[[nodiscard]] QString ownMark();
// Whether the copy that made that mark can no longer be running (see above); false for a text
// that is no mark.
[[nodiscard]] bool markGone(const QString &mark);
// Whether the mark is this process's own (made by this run at any time).
[[nodiscard]] bool markOwn(const QString &mark);
// The mark in a temporary file's name of ours; empty for any other name.
[[nodiscard]] QString markOfTemp(const QString &fileName);
// How long a temporary file of earlier versions, whose name carries no mark
// (".<target>.<random>.tmp"), must have been left untouched before sweep() takes it as a killed
// writer's: the user's own regular file only.
inline constexpr qint64 OldTempAgeSecs = 24 * 60 * 60;
// Removes the temporary files of ours in the folder (not below it) that no running copy holds,
// and those of earlier versions left for longer than OldTempAgeSecs; how many. The first Staged of
// a run in a folder calls it.
int sweep(const QString &folder);

class StagingFolder;

class Staged
{
public:
    // Tells whether the finished temporary file is whole; empty text when it is.
    using Check = std::function<QString(const QString &tempPath)>;

    explicit Staged(QString target, NewFile rights = NewFile::Usual);
    ~Staged();
    Staged(const Staged &) = delete;
    Staged &operator=(const Staged &) = delete;

    // Writes the whole file's bytes into the temporary file, every write checked, for a caller
    // that moves it into place later; commit() then also checks the size. Empty text or the
    // Greek reason.
    [[nodiscard]] QString write(const QByteArray &bytes);
    // Adds the next part of the file, for a writer that makes a long file as it goes and never
    // holds it whole; commit() then also checks the size of all the parts. The first failure
    // drops the temporary file and is given again by every later call and by commit(). Not
    // mixed with write() on one file. Empty text or the Greek reason.
    [[nodiscard]] QString append(const QByteArray &part);

    [[nodiscard]] const QString &target() const { return m_target; }
    [[nodiscard]] const QString &tempPath() const { return m_temp; }
    // Everything commit() does but the rename: the file checked whole and synced to the disk, so
    // that a run can do the slow part while it may still stop and move many files into place
    // quickly after. Empty text or the Greek reason (the temporary file is then dropped).
    [[nodiscard]] QString seal(const Check &check = {});
    // Empty when the file is in place; otherwise the Greek reason, and nothing is left behind.
    // Later leaves the folder's flush to the caller (flushFolder once after many commits).
    enum class Flush { Now, Later };
    [[nodiscard]] QString commit(const Check &check = {}, Flush flush = Flush::Now);
    // After a writer failed on the temporary file without saying why (see below).
    [[nodiscard]] QString whyUnwritable() const { return FileWrite::whyUnwritable(m_temp); }
    // Drops the temporary file; safe at any time, on any thread.
    void discard();

private:
    friend class StagingFolder;
    // A temporary file of a run's staging folder (see below).
    Staged(QString target, QString temp, NewFile rights);

    QString m_target;
    QString m_temp;
    qint64 m_written = -1; // bytes given to write() or append(); -1 when made otherwise
    int m_fd = -1;         // open between the parts given to append()
    QString m_failed;      // why an append() failed
    NewFile m_rights;
    bool m_sealed = false;
    bool m_done = false;
};

// A run that stages many files (a contacts folder export) keeps their temporary files in one
// hidden folder of its own beside them, ".<mark>.<random>.staging", so that one step takes them
// all out of sight: a run that stops renames it to ".<mark>.<random>.dropped" (its own mark) and
// removes it on a thread of its own, and what a killed or closed run left is taken the same way
// by the next start. A target on another disk than the folder is staged beside itself.
// Used on one thread at a time.
class StagingFolder
{
public:
    // The folder goes into `beside`, made at the first file staged.
    explicit StagingFolder(QString beside);
    ~StagingFolder();
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    // A file to write for `target`, its temporary file in this folder.
    [[nodiscard]] std::unique_ptr<Staged> stage(const QString &target,
                                                NewFile rights = NewFile::Usual);
    // Drops the staged files and the folder with whatever it holds, and returns at once: the
    // folder is renamed away in one step and removed on a thread of its own. A later stage()
    // makes a new folder.
    void dropLater(std::vector<std::unique_ptr<Staged>> staged);
    // After the files went into place: the folder goes when it is empty; what a failed move
    // left stays for the run's record (a later stage() makes a new folder).
    void done();

private:
    [[nodiscard]] bool sameDisk(const QString &folder);

    QString m_beside;
    QString m_path;
    bool m_made = false;
    quint64 m_count = 0;
    QHash<QString, bool> m_sameDisk;
};

// Takes a staging folder (named in a run's record, once its files are in place) out of sight at
// once and removes it on a thread of its own; nothing for a path that is no staging folder (a
// name of the form above).
void dropStagingLater(const QString &path);
// The staging folders in `folder` of copies that no longer run, and folders they were dropping:
// each taken out of sight in one rename and removed on a thread of its own; how many. Only
// where no record of an unfinished run may name their files.
int sweepStaging(const QString &folder);
// sweepStaging() and sweep() of the folder on a thread of its own, for a start that must not
// wait on a folder of a hundred thousand files; returns at once.
void sweepLater(const QString &folder);

// Takes each file out of sight at once (renamed to a temporary name of ours beside it) and
// removes it on a thread of its own, then each folder named (once empty): a job that stops
// after writing a large file ends without waiting for the disk to free it. What the program
// ends before removing is a temporary file of ours, which sweep() takes at the next start or job.
void removeLater(const QStringList &paths);

// A check for PDF files: the file ends with the PDF end marker.
[[nodiscard]] QString pdfComplete(const QString &path);

// The steps, for a file another writer fills (the database engine's copy of the data file),
// each checked: 0 or the system's error number.
// An empty new file that no more users may read or write than `like`, in its group, that nobody
// may run: the writer that fills it never makes it wider.
[[nodiscard]] int createLike(const QString &path, const QString &like);
// A folder of copies of `like`: whoever may read `like` may list it, nobody else; its group.
[[nodiscard]] int narrowFolderLike(const QString &folder, const QString &like);
// The finished file on the disk.
[[nodiscard]] int sync(const QString &path);
// Renamed, and both folders flushed (unless Later), so the new name survives a power cut.
[[nodiscard]] int move(const QString &from, const QString &to,
                       Staged::Flush flush = Staged::Flush::Now);
// Removes a file and flushes its folder (unless Later), so the removal survives a power cut; a
// file that is not there is no failure. Empty text or the Greek reason.
[[nodiscard]] QString remove(const QString &path, Staged::Flush flush = Staged::Flush::Now);
// A folder's entries to the disk, after commits that left it to the caller; 0 or the error.
[[nodiscard]] int flushFolder(const QString &folder);
// A system error number said in Greek.
[[nodiscard]] QString reason(int error);

} // namespace FileWrite
