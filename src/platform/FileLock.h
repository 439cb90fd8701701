#pragma once

#include <QString>

// An advisory lock on a file (flock): shared by every running copy of the program, taken
// alone by whoever must have the data to itself. Locks belong to the open file, so two
// FileLock objects in one process meet as two copies would.
class FileLock
{
public:
    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the shared lock, creating the file when it can; false when it could not be opened
    // (a read-only folder without the file) or another holds it alone.
    [[nodiscard]] bool lockShared();
    // Takes the lock alone without waiting; false while anybody else holds it. A shared lock
    // held before is held again after a refusal.
    [[nodiscard]] bool tryExclusive();
    void unlock();
    // After a refused lockShared(): true when another holder has the lock alone (the file
    // itself could be opened).
    [[nodiscard]] bool busy() const { return m_busy; }

    [[nodiscard]] bool isShared() const { return m_state == State::Shared; }
    [[nodiscard]] bool isExclusive() const { return m_state == State::Exclusive; }
    [[nodiscard]] const QString &path() const { return m_path; }

private:
    enum class State { None, Shared, Exclusive };
    bool openFile();

    QString m_path;
    int m_fd = -1;
    State m_state = State::None;
    bool m_busy = false;
};
