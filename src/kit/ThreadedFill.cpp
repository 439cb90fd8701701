#include "kit/ThreadedFill.h"

#include "data/Database.h"
#include "data/EngineHandle.h"
#include "kit/ChildWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace ThreadedFill {

namespace {

// Why a reader has nothing to read when the file would not open for it.
QString unreadable()
{
    return QStringLiteral("Δεν ήταν δυνατή η ανάγνωση του αρχείου");
}

// Runs a statement of no values on db through its kept statements: why it failed, or empty.
QString runStatement(const QSqlDatabase &db, const QString &sql)
{
    return Store::eachCells(db, sql, {}, [](const Store::Cells &) { return true; }).error;
}

} // namespace

namespace Detail {

bool readAtOnce(const QSqlDatabase &db, const QDeadlineTimer &deadline,
                const std::function<bool()> &read)
{
    sqlite3 *h = Database::handleOf(db);
    if (!h)
        return false;
    const Database::ShortWait noWait(db, 0);
    sqlite3_progress_handler(
        h, Database::StepsBetweenLooks,
        [](void *d) { return static_cast<const QDeadlineTimer *>(d)->hasExpired() ? 1 : 0; },
        const_cast<QDeadlineTimer *>(&deadline));
    const bool whole = read() && !deadline.hasExpired();
    sqlite3_progress_handler(h, 0, nullptr, nullptr);
    return whole;
}

} // namespace Detail

OwnConnection::OwnConnection(const QString &file)
    : ::OwnConnection(
          QStringLiteral("ThreadedFill"),
          [&file](const QString &name) {
              QString error;
              if (!Database::open(name, file, Database::OpenMode::Existing, &error) &&
                  error.isEmpty())
                  error = unreadable();
              return error;
          },
          Database::close)
{
}

namespace {

// How long a reader keeps an unused connection; a file replaced meanwhile is not held open.
constexpr auto IdleClose = std::chrono::seconds(60);
// Readers kept waiting for the next fill: a list's readers (up to four, over a long period's
// parts), the contacts list's menus read beside them, the card window's browse list.
constexpr std::size_t MaxIdle = 6;

struct FileId
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId &) const = default;
};

FileId idOf(const QString &file)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

std::mutex idleMutex;
std::vector<std::unique_ptr<Reader>> idle;

// Whether a kept reader is of that file and read `reads` last.
auto readSame(const QString &file, const char *reads)
{
    return [&file, reads](const std::unique_ptr<Reader> &r) {
        return r->file() == file && r->reads() && std::strcmp(r->reads(), reads) == 0;
    };
}

// Fills under way on the window's thread, for the start-up's warm-up to wait for.
int g_fillsRunning = 0;

} // namespace

qsizetype readersAtOnce()
{
    return std::clamp<qsizetype>(QThread::idealThreadCount() - 1, 2, 6);
}

int fillsRunning()
{
    return g_fillsRunning;
}

Detail::Running::Running()
{
    ++g_fillsRunning;
}

Detail::Running::~Running()
{
    --g_fillsRunning;
}

namespace Detail {

namespace {

// Waits until `done` holds of what `value` counts. The readers of a fill are all awake and wait
// for each other only a few microseconds: they look again for a while before sleeping, since a
// thread woken from sleep on a virtual machine came up to most of a millisecond late.
template<typename Done> void awaitUntil(const std::atomic<int> &value, Done done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    for (int seen = value.load(); !done(seen); seen = value.load()) {
        if (std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        else
            value.wait(seen);
    }
}

} // namespace

Snapshot::Snapshot(qsizetype readers)
    : m_others(int(readers) - 1)
    , m_began(std::make_unique<bool[]>(size_t(readers)))
{
}

void Snapshot::ready()
{
    ++m_ready;
    m_ready.notify_all();
}

QString Snapshot::begin(const QSqlDatabase &db, qsizetype reader, const QString &openError)
{
    if (reader == 0)
        awaitUntil(m_ready, [this](int ready) { return ready == m_others + 1; });
    else
        awaitUntil(m_lead, [](int lead) { return lead != Undecided; });
    QString failure = openError;
    // The others begin only while the first reader holds the lock: theirs then comes at once.
    if (failure.isEmpty() && reader > 0 && m_lead.load() != Holds)
        failure = unreadable();
    bool began = false;
    if (failure.isEmpty()) {
        // This program's own write waiting to commit refuses a new read lock until every reader
        // has gone, the first reader's too, which waits for this one: the others ask once, and a
        // reader refused so reads after the first reader has let go, once that write is in.
        std::optional<Database::ShortWait> once;
        if (reader > 0)
            once.emplace(db, 0);
        // A deferred transaction takes the read lock at its first read and keeps it.
        QString error = runStatement(db, QStringLiteral("BEGIN"));
        if (error.isEmpty())
            error = runStatement(db, QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
        began = error.isEmpty();
        sqlite3 *h = Database::handleOf(db);
        const bool refused = reader > 0 && h && sqlite3_errcode(h) == SQLITE_BUSY;
        if (!began) {
            if (!refused)
                failure = error;
            runStatement(db, QStringLiteral("ROLLBACK"));
        }
    }
    m_began[size_t(reader)] = began;
    if (reader == 0) {
        m_lead = failure.isEmpty() ? Holds : HoldsNot;
        m_lead.notify_all();
    } else {
        ++m_othersDecided;
        m_othersDecided.notify_all();
    }
    return failure;
}

void Snapshot::end(const QSqlDatabase &db, qsizetype reader)
{
    if (reader == 0)
        awaitUntil(m_othersDecided, [this](int decided) { return decided == m_others; });
    if (m_began[size_t(reader)])
        runStatement(db, QStringLiteral("ROLLBACK"));
}

} // namespace Detail

void closeIdle()
{
    std::vector<std::unique_ptr<Reader>> gone;
    const std::lock_guard lock(idleMutex);
    gone.swap(idle);
}

Reader::Reader(QString file)
    : m_file(std::move(file))
    , m_thread([this] { loop(); })
{
}

Reader::~Reader()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void Reader::start(Job job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_job = std::move(job);
        m_busy = true;
    }
    m_changed.notify_all();
}

void Reader::finish()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
}

void Reader::loop()
{
    std::unique_ptr<OwnConnection> own;
    FileId openedOn;
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        if (!m_changed.wait_for(lock, IdleClose, [this] { return m_quit || m_busy; })) {
            own.reset();
            continue;
        }
        if (m_quit)
            break;
        Job job = std::exchange(m_job, {});
        lock.unlock();
        // A file replaced since the last fill (a compaction, a restored backup) is opened anew.
        const FileId id = idOf(m_file);
        if (own && (!own->error().isEmpty() || !(id == openedOn)))
            own.reset();
        if (!own) {
            own = std::make_unique<OwnConnection>(m_file);
            openedOn = id;
        }
        job(own->error().isEmpty() ? own->db() : QSqlDatabase(), own->error());
        job = nullptr;
        // The connection waits with its map, not with a cache full of the last list's pages.
        if (own->error().isEmpty())
            QSqlQuery(own->db()).exec(QStringLiteral("PRAGMA shrink_memory"));
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
    lock.unlock();
    own.reset();
}

std::unique_ptr<Reader> takeReader(const QString &file, const char *reads)
{
    static const bool closedAtExit = [] {
        qAddPostRoutine(closeIdle);
        return true;
    }();
    Q_UNUSED(closedAtExit);
    std::unique_ptr<Reader> found;
    {
        const std::lock_guard lock(idleMutex);
        const auto sameFile = [&file](const std::unique_ptr<Reader> &r) {
            return r->file() == file;
        };
        auto it = std::find_if(idle.begin(), idle.end(), readSame(file, reads));
        if (it == idle.end())
            it = std::find_if(idle.begin(), idle.end(), sameFile);
        if (it != idle.end()) {
            found = std::move(*it);
            idle.erase(it);
        }
    }
    if (!found)
        found = std::make_unique<Reader>(file);
    found->setReads(reads);
    return found;
}

qsizetype readersOf(const QString &file, const char *reads)
{
    const std::lock_guard lock(idleMutex);
    return std::count_if(idle.begin(), idle.end(), readSame(file, reads));
}

void giveBack(std::unique_ptr<Reader> reader)
{
    std::unique_ptr<Reader> oldest;
    const std::lock_guard lock(idleMutex);
    idle.push_back(std::move(reader));
    if (idle.size() > MaxIdle) {
        oldest = std::move(idle.front());
        idle.erase(idle.begin());
    }
}

void follow(FillGuard &guard, QWidget *window, const std::function<void()> &refill)
{
    switch (guard.end()) {
    case FillGuard::Then::Close:
        QTimer::singleShot(0, window, [window] { ChildWindow::close(window); });
        break;
    case FillGuard::Then::Refill:
        QTimer::singleShot(0, window, refill);
        break;
    case FillGuard::Then::Nothing:
        break;
    }
}

} // namespace ThreadedFill
