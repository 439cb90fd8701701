#pragma once

#include <QString>
#include <memory>

class FileMark;

// Every running copy of the program holds the lock file of its data folder shared; the
// commands that must have the main file to themselves (compaction, emptying) take it alone,
// without waiting, and are refused while another copy is open, or might be open without the
// lock (a lock file some reader of the data cannot open). A copy that cannot hold the lock
// (it runs read-only) marks the data file itself instead (FileMark), for as long as it runs,
// and maintenance is refused while any such mark is held, whatever the lock file's mode.
namespace DataFolderLock {

inline const QString FileName = QStringLiteral("kordalin.lock");

[[nodiscard]] QString lockFile(const QString &folder);

enum class Hold {
    Held,
    NoData,     // the folder holds no data file: nothing to guard, and no lock file is made
    Busy,       // another copy has the folder alone (compaction, emptying): wait for it
    Unavailable // no lock file can be had: the run must not write (the reason in *why); its
                // mark on the data file is held until release()
};
// Holds the folder's lock shared for the run (start-up); the folder held before is let go.
[[nodiscard]] Hold hold(const QString &folder, QString *why = nullptr);
void release();

// The folder's lock alone while it lives: the run's own lock raised, or a lock of its own
// when the run holds none for that folder. Nested holders share the first one's lock.
class Alone
{
public:
    explicit Alone(const QString &folder);
    ~Alone();
    Alone(const Alone &) = delete;
    Alone &operator=(const Alone &) = delete;

    // False while another copy of the program has the folder open, or might have.
    [[nodiscard]] bool ok() const { return m_ok; }

private:
    bool m_ok = false;
    bool m_raised = false;
    bool m_own = false;
    std::unique_ptr<FileMark> m_mark;
};

} // namespace DataFolderLock
