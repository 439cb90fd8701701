/*
 * Mounts a size-limited tmpfs on a test folder so writes meet a real full disk, then uses up its
 * space with one filler file until a chosen number of bytes stays free; makeRoom deletes the
 * filler and the destructor detaches the mount.
 */
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString fillerOf(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral(".filler"));
}

} // namespace

SmallDisk::SmallDisk(const QString &folder, int kib)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
    // Checked before mount so a run without root gets a readable skip reason instead of a
    // permission error.
    if (::geteuid() != 0) {
        m_skip = QStringLiteral("mounting a small file system needs root");
        return;
    }
    if (::mount("kordalin-test", QFile::encodeName(folder).constData(), "tmpfs", 0,
                options.constData()) != 0) {
        m_skip = QStringLiteral("cannot mount a tmpfs here: ") +
                 QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH unmounts even while files in the folder are still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

qint64 SmallDisk::freeBytes() const
{
    struct statvfs st
    {
    };
    if (::statvfs(QFile::encodeName(m_folder).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

bool SmallDisk::leaveFree(qint64 bytes)
{
    const int fd = ::open(QFile::encodeName(fillerOf(m_folder)).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    bool ok = true;
    // Each turn writes a full 4096-byte block or only the remaining excess; a short or refused
    // write ends the loop.
    while (ok && freeBytes() > bytes) {
        const qint64 want = qMin<qint64>(block.size(), freeBytes() - bytes);
        ok = ::write(fd, block.constData(), size_t(want)) == want;
    }
    ::close(fd);
    // True only when free space could be read and no longer exceeds the target.
    return freeBytes() >= 0 && freeBytes() <= bytes;
}

void SmallDisk::makeRoom()
{
    QFile::remove(fillerOf(m_folder));
}
