#include "platform/FileWrite.h"

#include "platform/SystemMessage.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QThreadPool>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <signal.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

QString systemReason(int error)
{
    return SystemMessage::greek(QString::fromLocal8Bit(std::strerror(error)));
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// The host's name as a mark carries it: letters, digits and dashes only.
const QString &hostPart()
{
    static const QString host = [] {
        QString out;
        for (const QChar c : QSysInfo::machineHostName())
            if ((c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('-'))
                out += c;
        return out.left(24);
    }();
    return host;
}

const QString MarkTime = QStringLiteral("yyyyMMddhhmmss");

// When the process of that pid began, in seconds since the epoch; -1 when unknown.
qint64 processStart(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    QFile boot(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly) || !boot.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which may hold blanks and brackets itself; the
    // start is the 22nd field of the line, in clock ticks since the boot.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const qint64 hz = ::sysconf(_SC_CLK_TCK);
    if (fields.size() < 20 || hz <= 0)
        return -1;
    qint64 bootTime = -1;
    for (const QByteArray &l : boot.readAll().split('\n'))
        if (l.startsWith("btime "))
            bootTime = l.mid(6).trimmed().toLongLong();
    return bootTime < 0 ? -1 : bootTime + fields.at(19).toLongLong() / hz;
}

// A name beside the target that no other writer picks: hidden, with this run's mark and a random
// tail.
QString tempBeside(const QString &target)
{
    const QFileInfo info(target);
    const QString tail = QLatin1Char('.') + FileWrite::ownMark() + QLatin1Char('.') +
                         QString::number(QRandomGenerator::global()->generate(), 36) +
                         QStringLiteral(".tmp");
    // A long name is cut, so the temporary name stays within what a file system takes.
    QString name = info.fileName();
    while (name.size() > 1 && native(QLatin1Char('.') + name + tail).size() > NAME_MAX)
        name.chop(1);
    return info.dir().filePath(QLatin1Char('.') + name + tail);
}

// The folders swept in this run: each is swept once, before its first temporary file.
std::mutex sweptLock;
QSet<QString> sweptFolders;

void sweepOnce(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    {
        const std::lock_guard lock(sweptLock);
        if (sweptFolders.contains(clean))
            return;
    }
    (void)FileWrite::sweep(clean);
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

// Gives the finished temporary file the old file's rights and syncs it, ready to be renamed.
QString syncForPlace(const QString &temp, const QString &target)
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

QString ownMark()
{
    return QStringLiteral("kordalin.%1.%2.%3")
        .arg(::getpid())
        .arg(hostPart(), QDateTime::currentDateTimeUtc().toString(MarkTime));
}

namespace {

QRegularExpressionMatch markParts(const QString &mark)
{
    static const QRegularExpression form(
        QStringLiteral("^kordalin\\.([0-9]+)\\.([A-Za-z0-9-]*)\\.([0-9]{14})$"));
    return form.match(mark);
}

} // namespace

bool markOwn(const QString &mark)
{
    const QRegularExpressionMatch m = markParts(mark);
    return m.hasMatch() && m.captured(2) == hostPart() && m.captured(1).toLongLong() == ::getpid();
}

QString reason(int error)
{
    return systemReason(error);
}

bool markGone(const QString &mark)
{
    const QRegularExpressionMatch m = markParts(mark);
    if (!m.hasMatch() || m.captured(2) != hostPart())
        return false;
    const qint64 pid = m.captured(1).toLongLong();
    if (pid == ::getpid())
        return false;
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() ||
        (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
        return true;
    // A process of that pid runs: the mark's copy only if it began before the mark was made
    // (the start is known to the second).
    const QDateTime made = QDateTime::fromString(m.captured(3), MarkTime);
    const qint64 began = processStart(pid);
    return began >= 0 && made.isValid() &&
           began > QDateTime(made.date(), made.time(), Qt::UTC).toSecsSinceEpoch() + 1;
}

QString markOfTemp(const QString &fileName)
{
    static const QRegularExpression form(QStringLiteral(
        "^\\..+\\.(kordalin\\.[0-9]+\\.[A-Za-z0-9-]*\\.[0-9]{14})\\.[0-9a-z]+\\.tmp$"));
    const QRegularExpressionMatch m = form.match(fileName);
    return m.hasMatch() ? m.captured(1) : QString();
}

namespace {

bool oldTempGone(const QString &path, const QDateTime &now)
{
    // What the writer of earlier versions left: ".<target>.<random, base 36>.tmp", its tail
    // eleven to thirteen letters and digits. The name holds no copy to ask, so the file goes
    // only once no writer has touched it for a day (a writer adds to its file as it goes), and
    // only when it is the user's own plain file.
    static const QRegularExpression form(QStringLiteral("^\\..+\\.[0-9a-z]{11,13}\\.tmp$"));
    const QFileInfo info(path);
    if (!form.match(info.fileName()).hasMatch() || !markOfTemp(info.fileName()).isEmpty())
        return false;
    struct stat st
    {
    };
    if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::getuid())
        return false;
    return QDateTime::fromSecsSinceEpoch(st.st_mtime).secsTo(now) > OldTempAgeSecs;
}

// Whether each mark's copy is gone, asked of the system once a mark.
class GoneMarks
{
public:
    bool operator()(const QString &mark)
    {
        auto known = m_known.find(mark);
        if (known == m_known.end())
            known = m_known.insert(mark, markGone(mark));
        return *known;
    }

private:
    QHash<QString, bool> m_known;
};

} // namespace

int sweep(const QString &folder)
{
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    {
        const std::lock_guard lock(sweptLock);
        sweptFolders.insert(absolute);
    }
    int removed = 0;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    GoneMarks gone;
    QDirIterator it(absolute, {QStringLiteral(".*.tmp")},
                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        const QString mark = markOfTemp(it.fileName());
        if (mark.isEmpty()) {
            if (oldTempGone(it.filePath(), now) && ::unlink(native(it.filePath()).constData()) == 0)
                ++removed;
            continue;
        }
        if (gone(mark) && ::unlink(native(it.filePath()).constData()) == 0)
            ++removed;
    }
    return removed;
}

QString remove(const QString &path, Staged::Flush flush)
{
    if (::unlink(native(path).constData()) != 0 && errno != ENOENT)
        return systemReason(errno);
    if (flush == Staged::Flush::Now)
        (void)syncFolder(QFileInfo(path).absolutePath());
    return QString();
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
    sweepOnce(QFileInfo(m_target).absolutePath());
}

Staged::~Staged()
{
    discard();
}

QString Staged::seal(const Check &check)
{
    if (!m_failed.isEmpty())
        return m_failed;
    if (m_done || m_sealed)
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
        error = syncForPlace(m_temp, m_target);
    if (!error.isEmpty()) {
        discard();
        return error;
    }
    m_sealed = true;
    return QString();
}

QString Staged::commit(const Check &check, Flush flush)
{
    if (const QString error = seal(check); !error.isEmpty())
        return error;
    if (m_done)
        return QString();
    if (::rename(native(m_temp).constData(), native(m_target).constData()) != 0) {
        const QString error = systemReason(errno);
        discard();
        return error;
    }
    if (flush == Flush::Now)
        (void)syncFolder(QFileInfo(m_target).absolutePath());
    m_done = true;
    return QString();
}

int flushFolder(const QString &folder)
{
    return syncFolder(folder);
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

Staged::Staged(QString target, QString temp, NewFile rights)
    : m_target(std::move(target))
    , m_temp(std::move(temp))
    , m_rights(rights)
{
}

namespace {

const QString StagingTail = QStringLiteral(".staging");
const QString DroppedTail = QStringLiteral(".dropped");

// The mark in a staging folder's name (either form); empty for any other name.
QString markOfStaging(const QString &name)
{
    static const QRegularExpression form(
        QStringLiteral("^\\.(kordalin\\.[0-9]+\\.[A-Za-z0-9-]*\\.[0-9]{14})\\.[0-9a-z]+\\."
                       "(?:staging|dropped)$"));
    const QRegularExpressionMatch m = form.match(name);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString stagingName(const QString &folder, const QString &tail)
{
    return folder + QStringLiteral("/.") + ownMark() + QLatin1Char('.') +
           QString::number(QRandomGenerator::global()->generate(), 36) + tail;
}

// Every file of the folder, then the folder, on a thread of its own that only calls the system:
// a program that ends first leaves the rest to the next start's sweep.
void removeFolderLater(QByteArray folder)
{
    std::thread([folder = std::move(folder)] {
        if (DIR *dir = ::opendir(folder.constData())) {
            // Until a pass over the folder finds nothing left: a listing that files vanish from
            // as it goes may skip some.
            for (bool removed = true; removed;) {
                removed = false;
                ::rewinddir(dir);
                while (const dirent *e = ::readdir(dir))
                    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                        removed = ::unlinkat(::dirfd(dir), e->d_name, 0) == 0 || removed;
            }
            ::closedir(dir);
        }
        (void)::rmdir(folder.constData());
    }).detach();
}

// Out of sight in one step, under a name of this run's, then removed.
void dropFolder(const QString &path)
{
    const QString away = stagingName(QFileInfo(path).absolutePath(), DroppedTail);
    removeFolderLater(::rename(native(path).constData(), native(away).constData()) == 0
                          ? native(away)
                          : native(path));
}

} // namespace

StagingFolder::StagingFolder(QString beside)
    : m_beside(QDir::cleanPath(QDir(beside).absolutePath()))
{
}

StagingFolder::~StagingFolder()
{
    dropLater({});
}

bool StagingFolder::sameDisk(const QString &folder)
{
    const auto known = m_sameDisk.constFind(folder);
    if (known != m_sameDisk.constEnd())
        return *known;
    struct stat here
    {
    };
    struct stat there
    {
    };
    const bool same = ::stat(native(m_beside).constData(), &here) == 0 &&
                      ::stat(native(folder).constData(), &there) == 0 &&
                      here.st_dev == there.st_dev;
    m_sameDisk.insert(folder, same);
    return same;
}

std::unique_ptr<Staged> StagingFolder::stage(const QString &target, NewFile rights)
{
    // A rename moves a file only within its disk; a folder that cannot be made leaves the
    // failure to the file's own writer, which names it.
    if (!sameDisk(QFileInfo(target).absolutePath()))
        return std::make_unique<Staged>(target, rights);
    if (!m_made) {
        m_path = stagingName(m_beside, StagingTail);
        if (::mkdir(native(m_path).constData(), 0777) != 0)
            return std::make_unique<Staged>(target, rights);
        m_made = true;
    }
    return std::unique_ptr<Staged>(new Staged(
        target, m_path + QLatin1Char('/') + QString::number(++m_count) + QStringLiteral(".tmp"),
        rights));
}

void StagingFolder::dropLater(std::vector<std::unique_ptr<Staged>> staged)
{
    if (m_made) {
        // Those in the folder go with it, not one by one.
        const QString inside = m_path + QLatin1Char('/');
        for (const auto &file : staged)
            if (file->m_temp.startsWith(inside)) {
                if (file->m_fd >= 0)
                    ::close(std::exchange(file->m_fd, -1));
                file->m_done = true;
            }
        dropFolder(m_path);
        m_made = false;
    }
    if (!staged.empty())
        std::thread([staged = std::move(staged)]() mutable { staged.clear(); }).detach();
}

void StagingFolder::done()
{
    if (m_made)
        (void)::rmdir(native(m_path).constData());
    m_made = false;
}

void dropStagingLater(const QString &path)
{
    if (!markOfStaging(QFileInfo(path).fileName()).isEmpty() && QFileInfo(path).isDir())
        dropFolder(path);
}

int sweepStaging(const QString &folder)
{
    int taken = 0;
    GoneMarks gone;
    QDirIterator it(folder, {QStringLiteral(".kordalin.*")},
                    QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        const QString mark = markOfStaging(it.fileName());
        if (mark.isEmpty())
            continue;
        if (gone(mark)) {
            dropFolder(it.filePath());
            ++taken;
        }
    }
    return taken;
}

void sweepLater(const QString &folder)
{
    // The application waits for the pool's work as it ends, so the sweep never runs past the
    // program's own data.
    QThreadPool::globalInstance()->start([folder] {
        (void)sweepStaging(folder);
        (void)sweep(folder);
    });
}

void removeLater(const QStringList &paths)
{
    std::vector<QByteArray> files;
    std::vector<QByteArray> folders;
    for (const QString &path : paths) {
        if (QFileInfo(path).isDir()) {
            folders.push_back(native(path));
            continue;
        }
        const QString hidden = tempBeside(path);
        files.push_back(::rename(native(path).constData(), native(hidden).constData()) == 0
                            ? native(hidden)
                            : native(path));
    }
    if (files.empty() && folders.empty())
        return;
    std::thread([files = std::move(files), folders = std::move(folders)] {
        for (const QByteArray &file : files)
            (void)::unlink(file.constData());
        for (const QByteArray &folder : folders)
            (void)::rmdir(folder.constData());
    }).detach();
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

int move(const QString &from, const QString &to, Staged::Flush flush)
{
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        return errno;
    if (flush == Staged::Flush::Later)
        return 0;
    const QString toFolder = QFileInfo(to).absolutePath();
    const QString fromFolder = QFileInfo(from).absolutePath();
    if (const int error = syncFolder(toFolder); error != 0)
        return error;
    return fromFolder == toFolder ? 0 : syncFolder(fromFolder);
}

} // namespace FileWrite
