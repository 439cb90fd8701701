#include "platform/FileLock.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLock::FileLock(QString path)
    : m_path(std::move(path))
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
    const QByteArray name = QFile::encodeName(m_path);
    m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A shared folder the user may only read still has a lock file somebody made.
    if (m_fd < 0)
        m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    return m_fd >= 0;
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
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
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
