#include "core/CompactDB.h"

#include "data/Database.h"
#include "data/Store.h"
#include "platform/GreekLocale.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace CompactDB {

namespace {

std::function<QString(Step)> g_hook;

const QString kWork = QStringLiteral("CompactDB");
const QString kGuard = QStringLiteral("CompactDBGuard");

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

// Holds the file's write lock from before the copy until the copy has taken its place: a
// write from another copy of the program in between would land in the file that is about to
// be replaced and be lost. Others may still read; a writer waits, then gets an error.
class WriteGuard
{
public:
    ~WriteGuard() { release(); }

    bool take(const QString &path, Failure &f)
    {
        QString error;
        if (!Database::open(kGuard, path, Database::OpenMode::Existing, &error)) {
            f = {QStringLiteral("-1"), error};
            return false;
        }
        m_open = true;
        QSqlQuery q(QSqlDatabase::database(kGuard, false));
        if (!Store::exec(q, QStringLiteral("BEGIN IMMEDIATE"))) {
            f = sqlFailure(q.lastError());
            return false;
        }
        return true;
    }

    void release()
    {
        if (!m_open)
            return;
        {
            QSqlQuery q(QSqlDatabase::database(kGuard, false));
            (void)Store::exec(q, QStringLiteral("ROLLBACK"));
        }
        Database::close(kGuard);
        m_open = false;
    }

private:
    bool m_open = false;
};

bool copyCompacted(const QString &path, const QString &copy, Failure &f)
{
    if (!allowed(Step::Copy, f))
        return false;
    QString error;
    if (!Database::open(kWork, path, Database::OpenMode::Existing, &error)) {
        f = {QStringLiteral("-1"), error};
        return false;
    }
    bool ok;
    {
        QSqlQuery q(QSqlDatabase::database(kWork, false));
        ok = Store::exec(q, QStringLiteral("VACUUM INTO ?"), {copy});
        if (!ok)
            f = sqlFailure(q.lastError());
    }
    Database::close(kWork);
    return ok;
}

bool checkCopy(const QString &copy, Failure &f)
{
    if (!allowed(Step::Check, f))
        return false;
    QString error;
    if (!Database::open(kWork, copy, Database::OpenMode::Existing, &error)) {
        f = {QStringLiteral("-1"), error};
        return false;
    }
    bool ok = false;
    {
        QSqlQuery q(QSqlDatabase::database(kWork, false));
        if (!Store::exec(q, QStringLiteral("PRAGMA integrity_check"))) {
            f = sqlFailure(q.lastError());
        } else if (q.next()) {
            const QString verdict = q.value(0).toString();
            ok = verdict == QLatin1String("ok") && !q.next();
            if (!ok)
                f = {QStringLiteral("-1"), verdict};
        }
    }
    Database::close(kWork);
    // The copy reaches the disk before it takes the file's place.
    if (ok) {
        QFile file(copy);
        if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0) {
            f = osFailure(errno);
            ok = false;
        }
    }
    return ok;
}

bool replace(const QString &path, const QString &copy, Failure &f)
{
    if (!allowed(Step::Replace, f))
        return false;
    // A journal left by somebody else's unfinished write would be played back into the
    // compacted file: leave everything as it is.
    if (QFileInfo::exists(path + QStringLiteral("-journal"))) {
        f = {QString::number(EBUSY), QString::fromLocal8Bit(std::strerror(EBUSY))};
        return false;
    }
    // rename() puts the copy in the file's place in one step; the old file goes with it.
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) !=
        0) {
        f = osFailure(errno);
        return false;
    }
    return true;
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

bool CompactAndBackup(const QString &path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString copy = BackupPath(path);
    const QString before = FormatFileSize(path);
    Failure f;
    bool ok = true;
    // An old copy goes first: the engine writes only into a file that is not there.
    if (QFile old(copy); QFileInfo::exists(copy) && !old.remove()) {
        f = {QStringLiteral("-1"), old.errorString()};
        ok = false;
    }
    {
        WriteGuard guard;
        ok = ok && guard.take(path, f) && copyCompacted(path, copy, f) && checkCopy(copy, f) &&
             replace(path, copy, f);
    }
    if (!ok)
        QFile::remove(copy);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        Ui::msg(f.code + QStringLiteral(": ") + f.text, MsgButtons::Ok, MsgIcon::Critical,
                QStringLiteral("Πρόβλημα Στη Συντήρηση Τησ Βάσης"));
        return false;
    }
    Ui::msg(QStringLiteral("Η συντήρηση της ") + path.toUpper() +
                QStringLiteral(" έγινε επιτυχώς!\r\n\r\nΜέγεθος Πριν την Συντήρηση:\t") + before +
                QStringLiteral("\r\nΜέγεθος μετά την Συντήρηση:\t") + FormatFileSize(path),
            MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Η Συντήρηση τελείωσε επιτυχώς"));
    return true;
}

void setStepHook(std::function<QString(Step)> hook)
{
    g_hook = std::move(hook);
}

} // namespace CompactDB
