#include "session/DataFolderLock.h"

#include "data/Database.h"
#include "platform/FileLock.h"
#include "platform/FileMark.h"

#include <QDir>
#include <QFile>
#include <memory>

#include <sys/stat.h>

namespace DataFolderLock {

namespace {

std::unique_ptr<FileLock> g_run;   // the run's shared lock
std::unique_ptr<FileLock> g_alone; // a lock of its own for a folder the run does not hold
std::unique_ptr<FileMark> g_mark;  // the run's mark on the data file, held without the lock

bool same(const FileLock &lock, const QString &folder)
{
    return lock.path() == lockFile(folder);
}

// The data file whose readers must all be able to hold the lock.
QString dataFile(const QString &folder)
{
    const QString main = Database::findFile(folder, Database::MainFileName);
    return main.isEmpty() ? Database::findFile(folder, Database::UsersFileName) : main;
}

std::unique_ptr<FileLock> lockOf(const QString &folder)
{
    return std::make_unique<FileLock>(lockFile(folder), dataFile(folder));
}

// Whether everyone who may read the data file may also open the lock file: otherwise a copy
// of such a user may be running without the lock, unseen.
bool openToEveryReader(const QString &folder)
{
    struct stat data
    {
    }, lock{};
    if (::stat(QFile::encodeName(dataFile(folder)).constData(), &data) != 0 ||
        ::stat(QFile::encodeName(lockFile(folder)).constData(), &lock) != 0)
        return true;
    const bool others = lock.st_mode & S_IROTH;
    const bool group = others || (lock.st_gid == data.st_gid && (lock.st_mode & S_IRGRP));
    const bool owner = group || lock.st_uid == data.st_uid;
    return owner && (group || !(data.st_mode & S_IRGRP)) && (others || !(data.st_mode & S_IROTH));
}

} // namespace

QString lockFile(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absoluteFilePath(FileName));
}

Hold hold(const QString &folder, QString *why)
{
    if (g_run && same(*g_run, folder) && (g_run->isShared() || g_run->isExclusive()))
        return Hold::Held;
    g_mark.reset();
    if (dataFile(folder).isEmpty()) {
        g_run.reset();
        return Hold::NoData;
    }
    g_run = lockOf(folder);
    if (g_run->lockShared())
        return Hold::Held;
    const bool busy = g_run->busy();
    if (why)
        *why = g_run->error();
    g_run.reset();
    if (busy)
        return Hold::Busy;
    // Without the lock, maintenance elsewhere must still see this copy: the data file itself
    // carries its mark. Held alone, the mark says maintenance is running.
    g_mark = std::make_unique<FileMark>(dataFile(folder));
    if (!g_mark->share()) {
        g_mark.reset();
        if (!FileMark(dataFile(folder)).takeAlone())
            return Hold::Busy;
    }
    return Hold::Unavailable;
}

void release()
{
    g_run.reset();
    g_mark.reset();
}

Alone::Alone(const QString &folder)
{
    if (!openToEveryReader(folder))
        return;
    if (g_run && same(*g_run, folder)) {
        if (g_run->isExclusive()) {
            m_ok = true; // an outer holder has it already
            return;
        }
        m_ok = m_raised = g_run->tryExclusive();
    } else if (g_alone && same(*g_alone, folder) && g_alone->isExclusive()) {
        m_ok = true;
        return;
    } else {
        auto lock = lockOf(folder);
        if (lock->tryExclusive()) {
            g_alone = std::move(lock);
            m_ok = m_own = true;
        }
    }
    // A copy open without the lock has marked the data file.
    if (m_ok) {
        m_mark = std::make_unique<FileMark>(dataFile(folder));
        m_ok = m_mark->takeAlone();
    }
}

Alone::~Alone()
{
    m_mark.reset();
    if (m_raised && g_run)
        (void)g_run->lockShared();
    if (m_own)
        g_alone.reset();
}

} // namespace DataFolderLock
