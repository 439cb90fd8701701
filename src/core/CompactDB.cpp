#include "core/CompactDB.h"

#include "core/DataFolderLock.h"
#include "data/Database.h"
#include "data/Store.h"
#include "platform/GreekLocale.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace CompactDB {

namespace {

std::function<QString(Step)> g_hook;

const QString kWork = QStringLiteral("CompactDB");
const QString kCheck = QStringLiteral("CompactDBCheck");

struct Failure
{
    QString code;
    QString text;
};

// Runs the hook of a step; true when the step may go on.
bool allowed(Step step, Failure &f)
{
    if (!g_hook)
        return true;
    const QString refused = g_hook(step);
    if (refused.isEmpty())
        return true;
    f = {QStringLiteral("-1"), refused};
    return false;
}

Failure sqlFailure(const QSqlError &e)
{
    return {e.nativeErrorCode().isEmpty() ? QStringLiteral("-1") : e.nativeErrorCode(),
            e.databaseText().isEmpty() ? e.text() : e.databaseText()};
}

Failure osFailure(int err)
{
    return {QString::number(err), QString::fromLocal8Bit(std::strerror(err))};
}

// A rename is on the disk only once its folder is.
bool syncFolder(const QString &folder, Failure &f)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        f = osFailure(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

bool syncFile(const QString &path, Failure &f)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0) {
        f = osFailure(errno);
        return false;
    }
    return true;
}

// A file nobody may write stays as it is: compacting it would make it writable again.
bool writable(const QString &path, Failure &f)
{
    const QFileInfo info(path);
    const bool fileOk =
        ::access(QFile::encodeName(path).constData(), W_OK) == 0 &&
        (info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)) != 0;
    if (!fileOk) {
        f = {QString::number(EACCES), QStringLiteral("Το αρχείο %1 είναι μόνο για ανάγνωση")
                                          .arg(QDir::toNativeSeparators(path))};
        return false;
    }
    if (::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) != 0) {
        f = {QString::number(EACCES), QStringLiteral("Ο φάκελος %1 είναι μόνο για ανάγνωση")
                                          .arg(QDir::toNativeSeparators(info.absolutePath()))};
        return false;
    }
    return true;
}

// The connection that does the work holds the file's exclusive lock from the backup to the
// end of the compaction: a write from anybody else in between is refused, never lost.
class Work
{
public:
    ~Work() { Database::close(kWork); }

    bool take(const QString &path, Failure &f)
    {
        QString error;
        if (!Database::open(kWork, path, Database::OpenMode::Existing, &error)) {
            f = {QStringLiteral("-1"), error};
            return false;
        }
        for (const char *sql : {"PRAGMA busy_timeout = 1000", "PRAGMA locking_mode = EXCLUSIVE",
                                "BEGIN EXCLUSIVE", "COMMIT"}) {
            if (!run(QString::fromLatin1(sql), {}, f))
                return false;
        }
        return true;
    }

    bool run(const QString &sql, const QVariantList &values, Failure &f)
    {
        QSqlQuery q(QSqlDatabase::database(kWork, false));
        if (Store::exec(q, sql, values))
            return true;
        f = sqlFailure(q.lastError());
        return false;
    }
};

bool checkCopy(const QString &copy, Failure &f)
{
    if (!allowed(Step::Check, f))
        return false;
    QString error;
    if (!Database::open(kCheck, copy, Database::OpenMode::Existing, &error)) {
        f = {QStringLiteral("-1"), error};
        return false;
    }
    bool ok = false;
    {
        QSqlQuery q(QSqlDatabase::database(kCheck, false));
        if (!Store::exec(q, QStringLiteral("PRAGMA integrity_check"))) {
            f = sqlFailure(q.lastError());
        } else if (q.next()) {
            const QString verdict = q.value(0).toString();
            ok = verdict == QLatin1String("ok") && !q.next();
            if (!ok)
                f = {QStringLiteral("-1"), verdict};
        }
    }
    Database::close(kCheck);
    return ok && syncFile(copy, f);
}

// Names sort in the order written: base-yyyyMMdd-HHmmss-NN.mdb, NN counting on within a second.
QString backupName(const QString &path, const QDir &folder)
{
    const QString prefix = QFileInfo(path).completeBaseName() + QLatin1Char('-') +
                           ui().now().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                           QLatin1Char('-');
    int last = 0;
    for (const QString &name :
         folder.entryList({prefix + QStringLiteral("*.mdb")}, QDir::Files, QDir::Name))
        last = std::max(last, name.mid(prefix.size()).chopped(4).toInt());
    return folder.filePath(prefix +
                           QStringLiteral("%1.mdb").arg(last + 1, 2, 10, QLatin1Char('0')));
}

// The rights of a copy of the file: the file's own, never more, nobody may run it.
mode_t copyMode(const struct stat &file)
{
    return file.st_mode & 0666;
}

// The backups folder: whoever may read the file may list it, nobody else.
mode_t folderMode(const struct stat &file)
{
    mode_t mode = 0;
    for (const auto &[read, write, search] :
         {std::tuple{S_IRUSR, S_IWUSR, S_IXUSR}, std::tuple{S_IRGRP, S_IWGRP, S_IXGRP},
          std::tuple{S_IROTH, S_IWOTH, S_IXOTH}}) {
        if (file.st_mode & read)
            mode |= read | search;
        if (file.st_mode & write)
            mode |= write;
    }
    return mode | S_IRWXU;
}

// Gives a copy (or the backups folder) the file's group and no wider rights than it.
bool restrictTo(const QString &path, const QString &target, bool folder, Failure &f)
{
    struct stat file
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &file) != 0) {
        f = osFailure(errno);
        return false;
    }
    const QByteArray name = QFile::encodeName(target);
    // Not a member of the file's group: the copy keeps the user's, the rights still narrow.
    (void)::chown(name.constData(), static_cast<uid_t>(-1), file.st_gid);
    if (::chmod(name.constData(), folder ? folderMode(file) : copyMode(file)) != 0) {
        f = osFailure(errno);
        return false;
    }
    return true;
}

// The engine writes a copy with its own default rights; an empty file made first with the
// data file's rights keeps the copy private from its first byte.
bool makePrivateFile(const QString &path, const QString &copy, Failure &f)
{
    const int fd =
        ::open(QFile::encodeName(copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        f = osFailure(errno);
        return false;
    }
    ::close(fd);
    return restrictTo(path, copy, false, f);
}

bool keepBackup(const QString &path, const QString &copy, Failure &f)
{
    const QString folder = BackupFolder(path);
    if (!QDir().mkpath(folder)) {
        f = osFailure(errno ? errno : EACCES);
        return false;
    }
    // A folder made by an older version, open to every user, is narrowed too.
    if (!restrictTo(path, folder, true, f))
        return false;
    const QString target = backupName(path, QDir(folder));
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) !=
        0) {
        f = osFailure(errno);
        return false;
    }
    if (!syncFolder(folder, f) || !syncFolder(QFileInfo(path).absolutePath(), f))
        return false;
    QStringList all = Backups(path);
    while (all.size() > BackupsKept)
        QFile::remove(all.takeFirst());
    return true;
}

bool writeBackup(Work &work, const QString &path, Failure &f)
{
    const QString copy = BackupPath(path);
    // A copy left by an interrupted run goes first: the engine writes only into a new file.
    if (QFile old(copy); QFileInfo::exists(copy) && !old.remove()) {
        f = {QStringLiteral("-1"), old.errorString()};
        return false;
    }
    const bool ok = allowed(Step::Copy, f) && makePrivateFile(path, copy, f) &&
                    work.run(QStringLiteral("VACUUM INTO ?"), {copy}, f) && checkCopy(copy, f) &&
                    keepBackup(path, copy, f);
    if (!ok)
        QFile::remove(copy);
    return ok;
}

// In place: the engine writes the compacted pages back through its journal, so the file
// keeps its inode, owner and mode, and a crash half-way is rolled back at the next open.
bool compactInPlace(Work &work, Failure &f)
{
    // Fresh statistics (from a sample of each index, so it stays quick) let the planner choose
    // the narrowest index of a search.
    return allowed(Step::Replace, f) && work.run(QStringLiteral("VACUUM"), {}, f) &&
           work.run(QStringLiteral("PRAGMA analysis_limit = 1000"), {}, f) &&
           work.run(QStringLiteral("ANALYZE"), {}, f);
}

// The lines of PRAGMA integrity_check other than "ok".
bool integrity(QStringList &problems, Failure &f)
{
    QSqlQuery q(QSqlDatabase::database(kWork, false));
    if (!Store::exec(q, QStringLiteral("PRAGMA integrity_check"))) {
        f = sqlFailure(q.lastError());
        return false;
    }
    problems.clear();
    while (q.next()) {
        if (const QString line = q.value(0).toString(); line != QLatin1String("ok"))
            problems << line;
    }
    return true;
}

// A tool that wrote without the program's GREEK collation (or with one of its own) leaves
// indexes in another order, and look-ups through them miss rows. They are rebuilt before
// anything is copied (the compaction copies indexes as they are); a fault that rebuilding
// cannot mend stops the compaction with the file as it was. The indexes found out of order
// land in *mended.
bool mendIndexes(Work &work, QStringList &mended, Failure &f)
{
    QStringList problems;
    if (!integrity(problems, f))
        return false;
    static const QRegularExpression index(QStringLiteral("\\bindex (\\S+)"));
    for (const QString &p : std::as_const(problems)) {
        const QRegularExpressionMatch m = index.match(p);
        if (!m.hasMatch()) {
            f = {QStringLiteral("-1"), problems.join(QLatin1Char('\n'))};
            return false;
        }
        if (!mended.contains(m.captured(1)))
            mended << m.captured(1);
    }
    return mended.isEmpty() || work.run(QStringLiteral("REINDEX"), {}, f);
}

bool soundAfter(Failure &f)
{
    QStringList problems;
    if (!integrity(problems, f))
        return false;
    if (problems.isEmpty())
        return true;
    f = {QStringLiteral("-1"), problems.join(QLatin1Char('\n'))};
    return false;
}

// Everything up to the size report; the file is as it was unless true (but for indexes
// rebuilt, listed in *mended).
bool compact(const QString &path, Backup backup, QStringList &mended, Failure &f)
{
    if (!QFileInfo(path).isFile()) {
        f = osFailure(ENOENT);
        return false;
    }
    if (!writable(path, f))
        return false;
    DataFolderLock::Alone alone(QFileInfo(path).absolutePath());
    if (!alone.ok()) {
        f = {QString::number(EWOULDBLOCK),
             QStringLiteral("Το πρόγραμμα είναι ανοιχτό και σε άλλον υπολογιστή ή παράθυρο με "
                            "τα ίδια αρχεία")};
        return false;
    }
    Work work;
    return work.take(path, f) && mendIndexes(work, mended, f) &&
           (backup == Backup::Done || writeBackup(work, path, f)) && compactInPlace(work, f) &&
           soundAfter(f);
}

Report failureReport(const Failure &f)
{
    return {false, f.code + QStringLiteral(": ") + SystemMessage::greek(f.text),
            QStringLiteral("Πρόβλημα Στη Συντήρηση Τησ Βάσης"), true};
}

} // namespace

QString FormatSize(qint64 bytes)
{
    // "0.00": the decimal comma, no thousands separator.
    QLocale l = GreekLocale::locale();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    constexpr double kb = 1024.0;
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" bytes");
    if (bytes < 1048576)
        return l.toString(bytes / kb, 'f', 2) + QStringLiteral(" KB");
    if (bytes < 1073741824)
        return l.toString(bytes / (kb * kb), 'f', 2) + QStringLiteral(" MB");
    return l.toString(bytes / (kb * kb * kb), 'f', 2) + QStringLiteral(" GB");
}

QString FormatFileSize(const QString &path)
{
    return FormatSize(QFileInfo(path).size());
}

QString BackupPath(const QString &path)
{
    QString base = path;
    if (base.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("Backup.mdb");
}

QString BackupFolder(const QString &path)
{
    return QFileInfo(path).absoluteDir().filePath(QStringLiteral("backups"));
}

QStringList Backups(const QString &path)
{
    const QDir folder(BackupFolder(path));
    QStringList out;
    for (const QString &name :
         folder.entryList({QFileInfo(path).completeBaseName() + QStringLiteral("-*.mdb")},
                          QDir::Files, QDir::Name))
        out << folder.filePath(name);
    return out;
}

Report WriteBackup(const QString &path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Failure f;
    bool ok = writable(path, f);
    if (ok) {
        Work work;
        ok = work.take(path, f) && writeBackup(work, path, f);
    }
    QApplication::restoreOverrideCursor();
    return ok ? Report{true, QString(), QString(), false} : failureReport(f);
}

Report Compact(const QString &path, Backup backup)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString before = FormatFileSize(path);
    Failure f;
    QStringList mended;
    const bool ok = compact(path, backup, mended, f);
    QApplication::restoreOverrideCursor();
    if (!ok)
        return failureReport(f);
    return {true,
            QStringLiteral("Η συντήρηση της ") + path.toUpper() +
                QStringLiteral(" έγινε επιτυχώς!\r\n\r\nΜέγεθος Πριν την Συντήρηση:\t") + before +
                QStringLiteral("\r\nΜέγεθος μετά την Συντήρηση:\t") + FormatFileSize(path) +
                (mended.isEmpty()
                     ? QString()
                     : QStringLiteral("\r\n\r\nΤα ευρετήρια %1 ήταν σε λάθος σειρά (γραμμένα "
                                      "από άλλο πρόγραμμα) και ξαναφτιάχτηκαν.")
                           .arg(mended.join(QStringLiteral(", ")))),
            QStringLiteral("Η Συντήρηση τελείωσε επιτυχώς"), false};
}

bool CompactAndBackup(const QString &path, Backup backup)
{
    const Report report = Compact(path, backup);
    Show(report);
    return report.ok;
}

void Show(const Report &report)
{
    if (report.text.isEmpty())
        return;
    Ui::msg(report.text, MsgButtons::Ok, report.critical ? MsgIcon::Critical : MsgIcon::Information,
            report.title);
}

void RemoveLeftOver(const QString &path)
{
    const QString copy = BackupPath(path);
    if (QFileInfo::exists(copy))
        QFile::remove(copy);
}

void setStepHook(std::function<QString(Step)> hook)
{
    g_hook = std::move(hook);
}

} // namespace CompactDB
