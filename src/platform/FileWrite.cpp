#include "platform/FileWrite.h"

#include "platform/SystemMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace {

QString systemReason(int error)
{
    return SystemMessage::greek(QString::fromLocal8Bit(std::strerror(error)));
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// A name beside the target that no other writer picks: hidden, with a random tail.
QString tempBeside(const QString &target)
{
    const QFileInfo info(target);
    const QString tail = QString::number(QRandomGenerator::global()->generate64(), 36);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.') + tail +
                               QStringLiteral(".tmp"));
}

// Gives a file (or a folder) the group of `like`; a user not of that group keeps their own,
// the rights still as narrow.
void takeGroup(int fd, const struct stat &like)
{
    if (::fchown(fd, static_cast<uid_t>(-1), like.st_gid) != 0) {
        // Not a member of the group: the file keeps the user's group.
    }
}

// The old file's rights and group go to the new file, so replacing a document shared by a
// group does not widen or narrow who may read it.
void keepRights(int fd, const QString &target)
{
    struct stat old
    {
    };
    if (::stat(native(target).constData(), &old) != 0)
        return;
    takeGroup(fd, old);
    (void)::fchmod(fd, old.st_mode & 07777);
}

// Every byte to the file; 0 or the system's error number.
int writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        left -= n;
    }
    return 0;
}

// Flushes a folder's entries, so a rename in it survives a power cut.
int syncFolder(const QString &folder)
{
    const int dir = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    const int error = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    return error;
}

// Syncs the finished temporary file, gives it the old file's rights and renames it into place.
QString moveIntoPlace(const QString &temp, const QString &target)
{
    const int fd = ::open(native(temp).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    keepRights(fd, target);
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return systemReason(error);
    }
    if (::close(fd) != 0)
        return systemReason(errno);
    if (::rename(native(temp).constData(), native(target).constData()) != 0)
        return systemReason(errno);
    (void)syncFolder(QFileInfo(target).absolutePath());
    return QString();
}

} // namespace

namespace FileWrite {

QString write(const QString &path, const QByteArray &bytes, NewFile rights)
{
    Staged staged(path, rights);
    if (const QString error = staged.write(bytes); !error.isEmpty())
        return error;
    return staged.commit();
}

QString makeFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(absolute).isDir())
        return QString();
    const QString above = QFileInfo(absolute).absolutePath();
    if (above != absolute)
        if (const QString error = makeFolder(above); !error.isEmpty())
            return error;
    if (::mkdir(native(absolute).constData(), 0777) != 0 && errno != EEXIST)
        return systemReason(errno);
    return QString();
}

QString Staged::write(const QByteArray &bytes)
{
    const int fd = ::open(native(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          m_rights == NewFile::Private ? 0600 : 0666);
    if (fd < 0)
        return systemReason(errno);
    if (const int error = writeAll(fd, bytes); error != 0) {
        ::close(fd);
        discard();
        return systemReason(error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        discard();
        return systemReason(error);
    }
    m_written = bytes.size();
    return QString();
}

QString Staged::append(const QByteArray &part)
{
    if (!m_failed.isEmpty())
        return m_failed;
    int error = 0;
    if (m_fd < 0 && !m_done) {
        m_fd = ::open(native(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                      m_rights == NewFile::Private ? 0600 : 0666);
        if (m_fd < 0)
            error = errno;
        m_written = 0;
    } else if (m_fd < 0) {
        error = ENOENT; // discarded or committed: nothing more goes into it
    }
    if (error == 0)
        error = writeAll(m_fd, part);
    if (error != 0) {
        discard();
        m_failed = systemReason(error);
        return m_failed;
    }
    m_written += part.size();
    return QString();
}

Staged::Staged(QString target, NewFile rights)
    : m_target(std::move(target))
    , m_temp(tempBeside(m_target))
    , m_rights(rights)
{
}

Staged::~Staged()
{
    discard();
}

QString Staged::commit(const Check &check)
{
    if (!m_failed.isEmpty())
        return m_failed;
    if (m_done)
        return QString();
    QString error;
    if (m_fd >= 0) {
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0)
            error = systemReason(errno);
    }
    if (error.isEmpty() && !QFileInfo::exists(m_temp))
        error = systemReason(ENOENT);
    // A file system that accepted the writes but kept less is as bad as a failed write.
    if (error.isEmpty() && m_written >= 0 && QFileInfo(m_temp).size() != m_written)
        error = systemReason(ENOSPC);
    if (error.isEmpty() && check)
        error = check(m_temp);
    if (error.isEmpty())
        error = moveIntoPlace(m_temp, m_target);
    if (!error.isEmpty()) {
        discard();
        return error;
    }
    m_done = true;
    return QString();
}

QString whyUnwritable(const QString &path)
{
    const bool existed = QFileInfo::exists(path);
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return systemReason(errno);
    struct stat before
    {
    };
    int error = ::fstat(fd, &before) == 0 ? 0 : errno;
    if (error == 0 && ::lseek(fd, before.st_size, SEEK_SET) < 0)
        error = errno;
    static const char room[64 * 1024] = {};
    if (error == 0) {
        ssize_t n = 0;
        do
            n = ::write(fd, room, sizeof room);
        while (n < 0 && errno == EINTR);
        error = n < 0 ? errno : (n < ssize_t(sizeof room) ? ENOSPC : 0);
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    (void)::ftruncate(fd, before.st_size);
    ::close(fd);
    if (!existed)
        ::unlink(native(path).constData());
    return error == 0 ? QString() : systemReason(error);
}

void Staged::discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_done)
        QFile::remove(m_temp);
    m_done = true;
}

QString pdfComplete(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return SystemMessage::greek(f.errorString());
    const qint64 size = f.size();
    if (size < 8 || !f.seek(qMax<qint64>(0, size - 64)))
        return systemReason(ENOSPC);
    const QByteArray tail = f.readAll().trimmed();
    return tail.endsWith("%%EOF") ? QString() : systemReason(ENOSPC);
}

int createLike(const QString &path, const QString &like)
{
    struct stat file
    {
    };
    if (::stat(native(like).constData(), &file) != 0)
        return errno;
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    takeGroup(fd, file);
    const int error = ::fchmod(fd, file.st_mode & 0666) == 0 ? 0 : errno;
    ::close(fd);
    if (error != 0)
        QFile::remove(path);
    return error;
}

int narrowFolderLike(const QString &folder, const QString &like)
{
    struct stat file
    {
    };
    if (::stat(native(like).constData(), &file) != 0)
        return errno;
    mode_t mode = S_IRWXU;
    for (const auto &[read, write, search] :
         {std::tuple{S_IRUSR, S_IWUSR, S_IXUSR}, std::tuple{S_IRGRP, S_IWGRP, S_IXGRP},
          std::tuple{S_IROTH, S_IWOTH, S_IXOTH}}) {
        if (file.st_mode & read)
            mode |= read | search;
        if (file.st_mode & write)
            mode |= write;
    }
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    takeGroup(fd, file);
    const int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int sync(const QString &path)
{
    const int fd = ::open(native(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int move(const QString &from, const QString &to)
{
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        return errno;
    const QString toFolder = QFileInfo(to).absolutePath();
    const QString fromFolder = QFileInfo(from).absolutePath();
    if (const int error = syncFolder(toFolder); error != 0)
        return error;
    return fromFolder == toFolder ? 0 : syncFolder(fromFolder);
}

} // namespace FileWrite
