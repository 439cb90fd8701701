#pragma once

#include <QString>

// An advisory lock on a file (flock): shared by every running copy of the program, taken
// alone by whoever must have the data to itself. Locks belong to the open file, so two
// FileLock objects in one process meet as two copies would.
class FileLock
{
public:
    // A lock file this user makes (or made before with fewer rights) takes the group of its
    // folder and the read and write rights of `model` (the data file it guards), so whoever
    // may open the data may open the lock, whatever the maker's umask.
    explicit FileLock(QString path, QString model = {});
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
    // After a refused lock that was not busy: why the file could not be opened, in Greek.
    [[nodiscard]] const QString &error() const { return m_error; }

    [[nodiscard]] bool isShared() const { return m_state == State::Shared; }
    [[nodiscard]] bool isExclusive() const { return m_state == State::Exclusive; }
    [[nodiscard]] const QString &path() const { return m_path; }

private:
    enum class State { None, Shared, Exclusive };
    bool openFile();
    void shareLikeModel();

    QString m_path;
    QString m_model;
    QString m_error;
    int m_fd = -1;
    State m_state = State::None;
    bool m_busy = false;
};
