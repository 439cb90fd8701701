#include "platform/FileLock.h"

#include "platform/SystemMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

FileLock::FileLock(QString path, QString model)
    : m_path(std::move(path))
    , m_model(std::move(model))
{
}

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::openFile()
{
    if (m_fd >= 0)
        return true;
    m_error.clear();
    const QByteArray name = QFile::encodeName(m_path);
    m_fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0 && errno == ENOENT) {
        // Made private first, then given the data file's rights, so no umask decides who may
        // lock.
        m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                      m_model.isEmpty() ? 0666 : 0600);
        if (m_fd < 0 && errno == EEXIST)
            m_fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    }
    const int writeError = errno;
    // A lock needs only reading: a user who may not write the folder or the file still
    // locks a file somebody made.
    if (m_fd < 0)
        m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno == ENOENT ? writeError : errno;
        m_error = SystemMessage::greek(QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    shareLikeModel();
    return true;
}

void FileLock::shareLikeModel()
{
    struct stat lock
    {
    }, model{}, folder{};
    if (m_model.isEmpty() || ::fstat(m_fd, &lock) != 0 || lock.st_uid != ::geteuid() ||
        ::stat(QFile::encodeName(m_model).constData(), &model) != 0)
        return;
    // The group that may read the data; in a shared folder that is the folder's group, which
    // is tried when the user is no member of the file's.
    if (lock.st_gid != model.st_gid && ::fchown(m_fd, static_cast<uid_t>(-1), model.st_gid) != 0 &&
        ::stat(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), &folder) == 0 &&
        ::fchown(m_fd, static_cast<uid_t>(-1), folder.st_gid) != 0) {
        // Neither group is the user's: the lock keeps the user's own.
    }
    // Rights are only ever added: a copy holding the lock through them keeps it.
    const mode_t wanted = (lock.st_mode | model.st_mode | S_IRUSR | S_IWUSR) & 0666;
    if ((lock.st_mode & 07777) != wanted)
        (void)::fchmod(m_fd, wanted);
}

bool FileLock::lockShared()
{
    m_busy = false;
    if (m_state == State::Shared)
        return true;
    if (!openFile())
        return false;
    // Converting from alone to shared, or a compaction elsewhere finishing: a few tries.
    for (int i = 0; i < 50; ++i) {
        if (::flock(m_fd, LOCK_SH | LOCK_NB) == 0) {
            m_state = State::Shared;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // A file system that keeps no locks.
            m_error = SystemMessage::greek(QString::fromLocal8Bit(std::strerror(errno)));
            break;
        }
        m_busy = errno == EWOULDBLOCK;
        QThread::msleep(20);
    }
    if (m_state == State::None) {
        ::close(m_fd);
        m_fd = -1;
    }
    return false;
}

bool FileLock::tryExclusive()
{
    if (m_state == State::Exclusive)
        return true;
    if (!openFile())
        return false;
    const State before = m_state;
    int rc;
    do {
        rc = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_state = State::Exclusive;
        return true;
    }
    // A refused conversion may have dropped the shared lock on the way.
    m_state = State::None;
    if (before == State::Shared)
        (void)lockShared();
    else {
        ::close(m_fd);
        m_fd = -1;
    }
    return false;
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
    m_state = State::None;
}
