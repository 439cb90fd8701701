/*
 * Opens files that come from outside the program through openRegular, which opens without
 * blocking, checks the opened descriptor with fstat, and restores blocking mode for the reads.
 * read, check and open all start from it, so a folder, FIFO, device or socket is refused before
 * any byte is read. Each failure is a Greek reason: unopened names what the path is when that
 * explains the refusal, and otherwise the system's text goes through SystemMessage::greek. read
 * sizes its buffer from the file's size and reads to the end, refusing a file that has grown past
 * the limit meanwhile.
 */
#include "platform/OutsideFile.h"

#include "platform/SystemMessage.h"

#include <QFile>
#include <QImage>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString systemReason(int error)
{
    return SystemMessage::greek(QString::fromLocal8Bit(std::strerror(error)));
}

// What a path that is no regular file is, said to the user.
QString notRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("είναι φάκελος, όχι αρχείο");
    if (S_ISFIFO(mode))
        return QStringLiteral("είναι σωλήνωση (FIFO), όχι αρχείο· δεν διαβάστηκε");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("είναι συσκευή, όχι αρχείο· δεν διαβάστηκε");
    if (S_ISSOCK(mode))
        return QStringLiteral("είναι υποδοχή (socket), όχι αρχείο· δεν διαβάστηκε");
    return QStringLiteral("δεν είναι κανονικό αρχείο· δεν διαβάστηκε");
}

// Why a path did not open, named by what it is where that is the reason: a socket or a
// device without its driver refuse an open with a system text that names neither.
QString unopened(const QByteArray &path, int error)
{
    struct stat info
    {
    };
    // stat follows links, so a link to a folder or a device is named by what it leads to; the loop
    // and dangling-link cases are only considered after that.
    if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return notRegular(info.st_mode);
    if (error == ELOOP)
        return QStringLiteral("είναι συντόμευση (σύνδεσμος) που οδηγεί σε κύκλο, όχι αρχείο· δεν "
                              "διαβάστηκε");
    // lstat is tried only after ENOENT: the name exists as a link, but its target does not.
    if (error == ENOENT && ::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode))
        return QStringLiteral("είναι συντόμευση (σύνδεσμος) σε αρχείο που δεν υπάρχει· δεν "
                              "διαβάστηκε");
    return systemReason(error);
}

// An open descriptor of the regular file, in blocking mode again for its reads; -1 and the
// reason otherwise. Opening never waits: a FIFO without a writer opens at once with O_NONBLOCK.
int openRegular(const QByteArray &path, QString &why, struct stat &info)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = unopened(path, errno);
        return -1;
    }
    // The check is made on the opened descriptor, so it judges the file actually opened rather
    // than whatever the path names later.
    if (::fstat(fd, &info) != 0) {
        why = systemReason(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        why = notRegular(info.st_mode);
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // When F_GETFL fails, the flags stay as they were opened.
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace

namespace OutsideFile {

QString tooLarge()
{
    return QStringLiteral("είναι πολύ μεγάλο");
}

Bytes read(const QString &path, qint64 maxSize)
{
    return read(QFile::encodeName(path), maxSize);
}

QList<Uneven> unevenNames(const QString &folder)
{
    QList<Uneven> out;
    const QByteArray native = QFile::encodeName(folder);
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return out;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const QString shown = QFile::decodeName(name);
        // A name that encodes back to its own bytes is one Qt lists already, and so are "." and
        // "..", so all of these are skipped.
        if (QFile::encodeName(shown) == name)
            continue;
        Uneven u{shown, native + '/' + name, false};
        struct stat info
        {
        };
        // lstat does not follow links, so a link to a folder is not marked as a folder.
        u.folder = ::lstat(u.nativePath.constData(), &info) == 0 && S_ISDIR(info.st_mode);
        out << u;
    }
    ::closedir(dir);
    return out;
}

Bytes read(const QByteArray &path, qint64 maxSize)
{
    Bytes out;
    struct stat info
    {
    };
    const int fd = openRegular(path, out.why, info);
    if (fd < 0)
        return out;
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (info.st_size > maxSize) {
        out.why = tooLarge();
        ::close(fd);
        return out;
    }
    // One more than the limit, so a file that grew meanwhile is still refused.
    QByteArray bytes(static_cast<qsizetype>(info.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        // A full buffer grows by doubling, capped at maxSize + 1. For example, with maxSize 100
        // and a file of 10 bytes at fstat that then grows, the buffer goes 11, 22, 44, 88, 101,
        // and once 101 bytes are read the loop stops and the file is refused.
        if (got == bytes.size()) {
            if (got > maxSize)
                break;
            bytes.resize(qMin<qsizetype>(bytes.size() * 2, maxSize + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        // A read interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.why = systemReason(errno);
            ::close(fd);
            return out;
        }
        // End of file; a file that shrank since fstat ends early with the bytes it had.
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got > maxSize) {
        out.why = tooLarge();
        return out;
    }
    bytes.truncate(got);
    out.bytes = std::move(bytes);
    return out;
}

Bytes picture(const QString &path)
{
    Bytes got = read(path, PictureLimit);
    // The image check runs only on bytes that were read; a failed decode clears them, so bytes
    // stays empty whenever why is set.
    if (got.why.isEmpty() && QImage::fromData(got.bytes).isNull()) {
        got.bytes.clear();
        got.why = QStringLiteral("δεν είναι εικόνα που διαβάζει το πρόγραμμα");
    }
    return got;
}

QString check(const QString &path)
{
    QString why;
    struct stat info
    {
    };
    const int fd = openRegular(QFile::encodeName(path), why, info);
    // check only proves the path opens as a regular file; the descriptor is closed at once for the
    // caller's own reader.
    if (fd >= 0)
        ::close(fd);
    return why;
}

QString open(QFile &file)
{
    QString why;
    struct stat info
    {
    };
    const int fd = openRegular(QFile::encodeName(file.fileName()), why, info);
    if (fd < 0)
        return why;
    // With AutoCloseHandle the QFile closes the descriptor on its own close; if the open fails, it
    // is closed here instead.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return SystemMessage::greek(file.errorString());
    }
    return QString();
}

} // namespace OutsideFile
