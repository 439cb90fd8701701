#include "platform/FileMark.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Far past any data file and past SQLite's lock bytes (at one gigabyte).
constexpr off_t MarkByte = off_t(1) << 62;

// Descriptors are never closed: closing any descriptor of a file drops every lock the
// process holds on it through other descriptors, SQLite's own included. One let go is kept
// for the next mark on the same file.
QMutex g_idleLock;
QMultiHash<QByteArray, int> g_idle; // "rw:" or "ro:" and the path

int descriptor(const QString &path, bool write)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray key = (write ? QByteArrayLiteral("rw:") : QByteArrayLiteral("ro:")) + name;
    {
        QMutexLocker held(&g_idleLock);
        if (const auto it = g_idle.find(key); it != g_idle.end()) {
            const int fd = it.value();
            g_idle.erase(it);
            return fd;
        }
    }
    return ::open(name.constData(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
}

void keepIdle(const QString &path, int fd)
{
    const int mode = ::fcntl(fd, F_GETFL);
    const bool write = mode >= 0 && (mode & O_ACCMODE) == O_RDWR;
    const QByteArray key =
        (write ? QByteArrayLiteral("rw:") : QByteArrayLiteral("ro:")) + QFile::encodeName(path);
    QMutexLocker held(&g_idleLock);
    g_idle.insert(key, fd);
}

struct flock markRange(short type)
{
    struct flock range
    {
    };
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = MarkByte;
    range.l_len = 1;
    return range;
}

bool set(int fd, short type)
{
    struct flock range = markRange(type);
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &range);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

} // namespace

FileMark::FileMark(QString path)
    : m_path(std::move(path))
{
}

FileMark::~FileMark()
{
    release();
}

bool FileMark::share()
{
    release();
    m_fd = descriptor(m_path, false);
    if (m_fd >= 0 && set(m_fd, F_RDLCK))
        return true;
    release();
    return false;
}

bool FileMark::takeAlone()
{
    release();
    m_fd = descriptor(m_path, true);
    if (m_fd >= 0) {
        if (set(m_fd, F_WRLCK))
            return true;
        release();
        return false;
    }
    // Only readable here: whether another holds it is all that can be known.
    const int reading = descriptor(m_path, false);
    if (reading < 0)
        return true;
    struct flock range = markRange(F_WRLCK);
    const bool free = ::fcntl(reading, F_OFD_GETLK, &range) == 0 && range.l_type == F_UNLCK;
    keepIdle(m_path, reading);
    return free;
}

void FileMark::release()
{
    if (m_fd < 0)
        return;
    (void)set(m_fd, F_UNLCK);
    keepIdle(m_path, m_fd);
    m_fd = -1;
}
