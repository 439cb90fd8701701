/*
 * Keeps a shared lock on a data folder's lock file for the whole run, and an exclusive one for
 * work that needs the folder to itself. Alone raises the run's lock to exclusive and lowers it
 * back when destroyed, or takes a lock of its own for a folder the run does not hold. Both locks
 * live in file-scope pointers, so a nested Alone for the same folder reuses what the outer one
 * took.
 */
#include "core/DataFolderLock.h"

#include "platform/FileLock.h"

#include <QDir>
#include <memory>

namespace DataFolderLock {

namespace {

std::unique_ptr<FileLock> g_run;   // the run's shared lock
std::unique_ptr<FileLock> g_alone; // a lock of its own for a folder the run does not hold

bool same(const FileLock &lock, const QString &folder)
{
    return lock.path() == lockFile(folder);
}

} // namespace

QString lockFile(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absoluteFilePath(FileName));
}

Hold hold(const QString &folder)
{
    // A second call for the folder already held takes nothing new.
    if (g_run && same(*g_run, folder) && (g_run->isShared() || g_run->isExclusive()))
        return Hold::Held;
    g_run = std::make_unique<FileLock>(lockFile(folder));
    if (g_run->lockShared())
        return Hold::Held;
    // Asked before the reset, while the failed lock still exists, to tell a folder held elsewhere
    // from one whose lock cannot be taken at all.
    const bool busy = g_run->busy();
    g_run.reset();
    return busy ? Hold::Busy : Hold::Unavailable;
}

void release()
{
    g_run.reset();
}

Alone::Alone(const QString &folder)
{
    if (g_run && same(*g_run, folder)) {
        if (g_run->isExclusive()) {
            m_ok = true; // an outer holder has it already
            return;
        }
        // m_raised is set only when the raise worked, so the destructor lowers only a lock this
        // object raised.
        m_ok = m_raised = g_run->tryExclusive();
        return;
    }
    if (g_alone && same(*g_alone, folder) && g_alone->isExclusive()) {
        m_ok = true;
        return;
    }
    auto lock = std::make_unique<FileLock>(lockFile(folder));
    if (lock->tryExclusive()) {
        g_alone = std::move(lock);
        m_ok = m_own = true;
    }
}

Alone::~Alone()
{
    // Skipped when release() dropped the run's lock meanwhile.
    if (m_raised && g_run)
        (void)g_run->lockShared();
    if (m_own)
        g_alone.reset();
}

} // namespace DataFolderLock
