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
#include <unistd.h>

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

// The old file's rights and group go to the new file, so replacing a document shared by a
// group does not widen or narrow who may read it.
void keepRights(int fd, const QString &target)
{
    struct stat old
    {
    };
    if (::stat(native(target).constData(), &old) != 0)
        return;
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Not a member of the old group: the file keeps the user's group.
    }
    (void)::fchmod(fd, old.st_mode & 07777);
}

// Flushes the folder entry of a rename, so the new name survives a power cut.
void syncFolder(const QString &target)
{
    const int dir = ::open(native(QFileInfo(target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    (void)::fsync(dir);
    ::close(dir);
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
    syncFolder(target);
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
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            discard();
            return systemReason(error);
        }
        data += n;
        left -= n;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        discard();
        return systemReason(error);
    }
    m_written = bytes.size();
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
    if (m_done)
        return QString();
    QString error;
    if (!QFileInfo::exists(m_temp))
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

} // namespace FileWrite
