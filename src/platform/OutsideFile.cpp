#include "platform/OutsideFile.h"

#include "platform/SystemMessage.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OutsideFile {

bool regularFileOrReason(const QString &path, QFile &file, QString &reason)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = SystemMessage::greek(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const mode_t kind = st.st_mode & S_IFMT;
        reason = kind == S_IFDIR ? QStringLiteral("Είναι φάκελος, όχι αρχείο.")
                 : kind == S_IFIFO ? QStringLiteral("Είναι σωλήνωση (FIFO), όχι αρχείο.")
                 : kind == S_IFSOCK ? QStringLiteral("Είναι υποδοχή (socket), όχι αρχείο.")
                                    : QStringLiteral("Είναι συσκευή, όχι αρχείο.");
        ::close(fd);
        return false;
    }
    // A regular file never waits; its reads go as usual from here.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        reason = SystemMessage::greek(file.errorString());
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace OutsideFile
