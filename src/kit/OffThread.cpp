#include "kit/OffThread.h"

#include "data/EngineHandle.h"
#include "kit/ThreadedFill.h"
#include "kit/frmPGB.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <sqlite3.h>
#include <thread>

namespace OffThread {

void Job::toWindow(std::function<void()> step) const
{
    QMetaObject::invokeMethod(m_window, std::move(step), Qt::QueuedConnection);
}

void Job::progress(qint64 done, qint64 total, const QString &heading)
{
    const std::lock_guard lock(m_reportLock);
    m_report.done = done;
    m_report.total = total;
    if (!heading.isEmpty())
        m_report.heading = heading;
    m_reported = true;
}

bool Job::takeReport(Report &out)
{
    const std::lock_guard lock(m_reportLock);
    if (!m_reported)
        return false;
    out = m_report;
    m_reported = false;
    return true;
}

namespace {

// `listen` is given the look at the stop, for a window that can say at once that the user
// asked: the break then comes with the click, not up to StopCheckMs later.
bool runWatched(
    const std::function<void(Job &)> &work, const Stop &stop,
    const std::function<void(Job &)> &tick,
    const std::function<QMetaObject::Connection(const std::function<void()> &)> &listen = {})
{
    // Lives on this thread: whatever the work hands over is queued to it.
    QObject window;
    Job job(&window);
    QEventLoop loop;
    QTimer check;
    check.setInterval(StopCheckMs);
    const auto look = [&] {
        if (job.stopAsked() || !stop.asked || !stop.asked())
            return;
        job.stop();
        if (stop.breakOff)
            stop.breakOff();
    };
    QObject::connect(&check, &QTimer::timeout, &window, [&] {
        if (tick)
            tick(job);
        look();
    });
    const QMetaObject::Connection heard = listen ? listen(look) : QMetaObject::Connection();
    check.start();
    std::thread worker([&] {
        work(job);
        // Queued last, so the loop ends after every step before it reached the window.
        job.toWindow([&loop] { loop.quit(); });
    });
    loop.exec();
    QObject::disconnect(heard);
    check.stop();
    worker.join();
    return !job.stopAsked();
}

} // namespace

bool run(const std::function<void(Job &)> &work, const Stop &stop)
{
    return runWatched(work, stop, {});
}

bool withProgress(const Shown &shown, const std::function<void(Job &)> &work)
{
    // Shown before the work starts: it is application-modal, so nothing else can be started
    // meanwhile, and the user sees at once that the click was heard.
    QPointer<frmPGB> window = new frmPGB;
    window->setWindowModality(Qt::ApplicationModal);
    if (shown.cancellable)
        window->setCancellable();
    window->Progress(0, 0, shown.heading);
    window->show();
    Job::Report last{0, 0, shown.heading};
    const auto tick = [&](Job &job) {
        if (window && job.takeReport(last))
            window->Progress(last.done, last.total, last.heading);
    };
    const Stop stop{[&] { return !window || window->cancelled(); }, shown.breakOff};
    const bool done = runWatched(work, stop, tick, [&window](const std::function<void()> &look) {
        return QObject::connect(window, &frmPGB::cancelAsked, window, look);
    });
    delete window;
    return done;
}

// How many engine steps run between two looks at the Cancel: a few microseconds.
constexpr int StepsBetweenLooks = 1000;

int StatementBreak::asked(void *self)
{
    return static_cast<StatementBreak *>(self)->m_stop.load() ? 1 : 0;
}

void StatementBreak::hold(const QSqlDatabase &db)
{
    const std::lock_guard lock(m_lock);
    m_handle = Database::handleOf(db);
    if (m_handle)
        sqlite3_progress_handler(m_handle, StepsBetweenLooks, &StatementBreak::asked, this);
}

void StatementBreak::release()
{
    const std::lock_guard lock(m_lock);
    if (m_handle)
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    m_handle = nullptr;
}

void StatementBreak::breakOff()
{
    m_stop = true;
    const std::lock_guard lock(m_lock);
    if (m_handle)
        sqlite3_interrupt(m_handle);
}

bool withConnection(
    const Shown &shown, const QString &file,
    const std::function<void(Job &, const QSqlDatabase &db, const QString &openError)> &work)
{
    // The Cancel breaks off the statement under way, not only the next step.
    StatementBreak statements;
    Shown broken = shown;
    broken.breakOff = [&statements, outer = shown.breakOff] {
        statements.breakOff();
        if (outer)
            outer();
    };
    return withProgress(broken, [&](Job &job) {
        const ThreadedFill::OwnConnection own(file);
        if (own.error().isEmpty())
            statements.hold(own.db());
        work(job, own.db(), own.error());
        statements.release();
    });
}

void betweenSlices()
{
    QCoreApplication::processEvents();
}

} // namespace OffThread
