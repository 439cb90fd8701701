#include "kit/OffThread.h"

#include "data/EngineHandle.h"
#include "kit/ThreadedFill.h"
#include "kit/frmPGB.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"
#include "platform/WindowManagerClose.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <sqlite3.h>
#include <thread>
#include <utility>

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

bool Job::stop()
{
    int running = Running;
    if (m_state.compare_exchange_strong(running, Stopped) || running == Stopped)
        return true;
    m_refused = true;
    return false;
}

bool Job::pastReturn(const QString &reason)
{
    int running = Running;
    if (!m_state.compare_exchange_strong(running, GoingOn) && running == Stopped)
        return false;
    const std::lock_guard lock(m_reportLock);
    m_refusal = reason;
    m_refusalTold = false;
    return true;
}

bool Job::takeRefusal(QString &reason)
{
    const std::lock_guard lock(m_reportLock);
    if (m_refusalTold)
        return false;
    reason = m_refusal;
    m_refusalTold = true;
    return true;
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
    bool looked = false;
    const auto look = [&] {
        if (looked || !stop.asked || !stop.asked())
            return;
        looked = true;
        // Past the point of no return nothing is broken off: the work goes on to its end.
        if (job.stop() && stop.breakOff)
            stop.breakOff();
    };
    QObject::connect(&check, &QTimer::timeout, &window, [&] {
        if (tick)
            tick(job);
        look();
    });
    const QMetaObject::Connection heard = listen ? listen(look) : QMetaObject::Connection();
    check.start();
    // The loop ends once every step the work handed over has reached the window and the work's
    // thread has ended whole: a thread's end gives back what it kept for itself (the faces it
    // drew with, its connections' caches), which may take a while, and the window turns
    // meanwhile rather than wait on it. Another thread waits for that end.
    bool handedOver = false;
    bool ended = false;
    const auto quitWhenEnded = [&] {
        if (handedOver && ended)
            loop.quit();
    };
    std::thread waiter([&] {
        std::thread worker([&] {
            work(job);
            // Queued last: every step before it has reached the window.
            job.toWindow([&] {
                handedOver = true;
                quitWhenEnded();
            });
        });
        worker.join();
        QMetaObject::invokeMethod(
            &window,
            [&] {
                ended = true;
                quitWhenEnded();
            },
            Qt::QueuedConnection);
    });
    loop.exec();
    QObject::disconnect(heard);
    check.stop();
    waiter.join();
    return !job.stopAsked();
}

} // namespace

bool run(const std::function<void(Job &)> &work, const Stop &stop)
{
    return runWatched(work, stop, {});
}

namespace {

bool g_running = false;
QPointer<frmPGB> g_window;
QList<std::pair<QPointer<QObject>, std::function<void()>>> g_afterJob;

const char *const KeptDuringJobs = "kordalinKeptDuringJobs";

void runAfterJob()
{
    const auto waiting = std::exchange(g_afterJob, {});
    for (const auto &[context, then] : waiting)
        if (context)
            QTimer::singleShot(0, context, then);
}

// The menu and tool bar commands of every window, greyed while a job runs, so that none starts
// it (or another) again; given back as they were when it ends.
class CommandsOff
{
public:
    CommandsOff()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            QList<QWidget *> holders;
            for (QWidget *w : top->findChildren<QWidget *>())
                if (qobject_cast<QMenuBar *>(w) || qobject_cast<QMenu *>(w) ||
                    qobject_cast<QToolBar *>(w))
                    holders << w;
            if (qobject_cast<QMenu *>(top))
                holders << top;
            for (QWidget *holder : std::as_const(holders))
                for (QAction *a : holder->actions())
                    if (a->isEnabled() && !a->menu() && !a->property(KeptDuringJobs).toBool() &&
                        !m_off.contains(a)) {
                        a->setEnabled(false);
                        m_off << a;
                    }
        }
    }
    ~CommandsOff()
    {
        for (const QPointer<QAction> &a : std::as_const(m_off))
            if (a)
                a->setEnabled(true);
    }
    CommandsOff(const CommandsOff &) = delete;
    CommandsOff &operator=(const CommandsOff &) = delete;

private:
    QList<QPointer<QAction>> m_off;
};

} // namespace

bool jobRunning()
{
    return g_running;
}

void stopJob()
{
    if (!g_window)
        return;
    if (auto *cancel = g_window->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        cancel && cancel->isEnabled())
        cancel->click();
}

void afterJob(QObject *context, std::function<void()> then)
{
    g_afterJob.append({context, std::move(then)});
    if (!g_running)
        runAfterJob();
}

void keepDuringJobs(QAction *command)
{
    command->setProperty(KeptDuringJobs, true);
}

bool withProgress(const Shown &shown, const std::function<void(Job &)> &work)
{
    // A command reached while a job runs (a timer's, a queued call's) starts nothing: no job
    // runs twice.
    if (g_running)
        return false;
    g_running = true;
    const struct Ended
    {
        ~Ended()
        {
            g_running = false;
            runAfterJob();
        }
    } ended;
    const CommandsOff commandsOff;
    // Shown before the work starts: it is application-modal, so nothing else can be started
    // meanwhile, and the user sees at once that the click was heard.
    QPointer<frmPGB> window = new frmPGB;
    g_window = window;
    window->setWindowModality(Qt::ApplicationModal);
    // The main window's close from the window manager still reaches it, and asks whether to
    // stop the job (MDIMain::closeEvent).
    WindowManagerClose::letThrough(window);
    if (shown.cancellable)
        window->setCancellable();
    window->Progress(0, 0, shown.heading);
    window->show();
    Job::Report last{0, 0, shown.heading};
    const auto tick = [&](Job &job) {
        if (window && job.takeReport(last))
            window->Progress(last.done, last.total, last.heading);
        if (QString reason; window && job.takeRefusal(reason))
            window->refuseCancel(reason);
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

int StatementBreak::askedFor(void *self)
{
    return static_cast<StatementBreak *>(self)->m_stop.load() ? 1 : 0;
}

void StatementBreak::hold(const QSqlDatabase &db)
{
    const std::lock_guard lock(m_lock);
    sqlite3 *handle = Database::handleOf(db);
    if (!handle || std::find(m_handles.begin(), m_handles.end(), handle) != m_handles.end())
        return;
    m_handles.push_back(handle);
    sqlite3_progress_handler(handle, StepsBetweenLooks, &StatementBreak::askedFor, this);
}

void StatementBreak::release()
{
    const std::lock_guard lock(m_lock);
    for (sqlite3 *handle : m_handles)
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    m_handles.clear();
}

void StatementBreak::release(const QSqlDatabase &db)
{
    const std::lock_guard lock(m_lock);
    sqlite3 *handle = Database::handleOf(db);
    const auto it = std::find(m_handles.begin(), m_handles.end(), handle);
    if (it == m_handles.end())
        return;
    sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    m_handles.erase(it);
}

void StatementBreak::breakOff()
{
    m_stop = true;
    const std::lock_guard lock(m_lock);
    for (sqlite3 *handle : m_handles)
        sqlite3_interrupt(handle);
}

namespace {

std::function<void(const QString &)> &openFailureBox()
{
    static std::function<void(const QString &)> box;
    return box;
}

} // namespace

void setOpenFailureBox(std::function<void(const QString &error)> box)
{
    openFailureBox() = std::move(box);
}

bool withConnection(const Shown &shown, const QString &file,
                    const std::function<void(Job &, const QSqlDatabase &db)> &work)
{
    // The Cancel breaks off the statement under way, not only the next step.
    StatementBreak statements;
    Shown broken = shown;
    broken.breakOff = [&statements, outer = shown.breakOff] {
        statements.breakOff();
        if (outer)
            outer();
    };
    QString openError;
    const bool done = withProgress(broken, [&](Job &job) {
        const ThreadedFill::OwnConnection own(file);
        if (!own.error().isEmpty()) {
            openError = own.error();
            return;
        }
        statements.hold(own.db());
        work(job, own.db());
        statements.release();
    });
    if (openError.isEmpty())
        return done;
    if (const auto &box = openFailureBox())
        box(openError);
    else
        Ui::msg(SystemMessage::greek(openError, SystemMessage::Area::Data), MsgButtons::Ok,
                MsgIcon::Critical, QStringLiteral("Μήνυμα λάθους"));
    return false;
}

void betweenSlices()
{
    QCoreApplication::processEvents();
}

} // namespace OffThread
