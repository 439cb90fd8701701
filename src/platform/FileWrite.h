#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The one way the program writes a file: into a temporary file beside it, every write, the
// flush and fsync checked, then renamed over the old one. A failure removes the temporary file,
// leaves the old file as it was and gives the reason in Greek (SystemMessage::greek); success
// gives an empty text. A new file gets the rights a new file of the user gets; a replaced file
// keeps its own rights and group.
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
    // Empty when the file is in place; otherwise the Greek reason, and nothing is left behind.
    [[nodiscard]] QString commit(const Check &check = {});
    // After a writer failed on the temporary file without saying why (see below).
    [[nodiscard]] QString whyUnwritable() const { return FileWrite::whyUnwritable(m_temp); }
    // Drops the temporary file; safe at any time.
    void discard();

private:
    QString m_target;
    QString m_temp;
    qint64 m_written = -1; // bytes given to write() or append(); -1 when made otherwise
    int m_fd = -1;         // open between the parts given to append()
    QString m_failed;      // why an append() failed
    NewFile m_rights;
    bool m_done = false;
};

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
// Renamed, and both folders flushed, so the new name survives a power cut.
[[nodiscard]] int move(const QString &from, const QString &to);

} // namespace FileWrite
