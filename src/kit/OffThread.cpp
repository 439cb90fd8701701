#include "kit/OffThread.h"

#include "data/EngineHandle.h"
#include "kit/FreedMemory.h"
#include "kit/ThreadedFill.h"
#include "kit/frmPGB.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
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

const char *const KeptDuringJobs = "kordalinKeptDuringJobs";
const char *const KeptWhileReading = "kordalinKeptWhileReading";

// What a job greys while it runs (commands, windows), given back as it was when it ends.
template<typename Item> class Greyed
{
public:
    Greyed() = default;
    ~Greyed()
    {
        for (const QPointer<Item> &item : std::as_const(m_off))
            if (item)
                item->setEnabled(true);
    }
    Greyed(const Greyed &) = delete;
    Greyed &operator=(const Greyed &) = delete;

    void off(Item *item)
    {
        if (!item->isEnabled() || m_off.contains(item))
            return;
        item->setEnabled(false);
        m_off << item;
    }

private:
    QList<QPointer<Item>> m_off;
};

// The menu and tool bar commands of every window, greyed while a job runs, so that none starts
// it (or another) again.
void commandsOff(Greyed<QAction> &greyed, bool writes)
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
                if (!a->menu() && !a->property(KeptDuringJobs).toBool() &&
                    (writes || !a->property(KeptWhileReading).toBool()))
                    greyed.off(a);
    }
}

// The window a widget is shown in: its child window in the main window's area, or its own.
QWidget *windowOf(QObject *owner)
{
    auto *w = qobject_cast<QWidget *>(owner);
    for (; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow *>(w) || w->isWindow())
            return qobject_cast<QMainWindow *>(w) ? nullptr : w;
    return nullptr;
}

// The windows greyed while a job runs: its owner, and every other window when the job writes
// the file (a window saving meanwhile would meet the job's lock).
void windowsOff(Greyed<QWidget> &greyed, QObject *owner, bool writes, const QWidget *progress)
{
    if (QWidget *w = windowOf(owner))
        greyed.off(w);
    if (!writes)
        return;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top == progress || !top->isVisible())
            continue;
        if (qobject_cast<QMainWindow *>(top)) {
            for (QMdiArea *area : top->findChildren<QMdiArea *>())
                for (QMdiSubWindow *sub : area->subWindowList())
                    greyed.off(sub);
        } else if (!qobject_cast<QMenu *>(top)) {
            greyed.off(top);
        }
    }
}

// The running job on the window's thread: what the work hands over is queued to it, it shows
// the progress and, once the work's thread has ended, runs the finished handler. No loop of its
// own: each step is a queued call or a timer of this thread's loop.
class Running : public QObject
{
public:
    Running(QObject *owner, const Shown &shown, std::function<void(const Ended &)> finished)
        : m_owner(owner)
        , m_tellAlways(owner == nullptr)
        , m_shown(shown)
        , m_finished(std::move(finished))
        , m_job(std::make_shared<Job>(this))
        , m_commands(std::make_unique<Greyed<QAction>>())
        , m_windows(std::make_unique<Greyed<QWidget>>())
    {
        commandsOff(*m_commands, shown.writes);
        // Shown before the work starts, so the user sees at once that the click was heard;
        // over the main window, which it stays in front of, but holding nothing else.
        QWidget *main = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow *>(top) && top->isVisible())
                main = top;
        m_window = new frmPGB(main);
        windowsOff(*m_windows, owner, shown.writes, m_window);
        if (shown.cancellable)
            m_window->setCancellable();
        m_window->Progress(0, 0, shown.heading);
        connect(m_window, &frmPGB::cancelAsked, this, &Running::stopAsked);
        // A progress window gone with its main window stops the work as its Cancel would.
        connect(m_window, &QObject::destroyed, this, &Running::stopAsked);
        m_window->show();
        m_last.heading = shown.heading;
        m_tick.setInterval(StopCheckMs);
        connect(&m_tick, &QTimer::timeout, this, &Running::showReport);
        m_tick.start();
    }

    void run(std::function<void(Job &)> work)
    {
        // The work's thread gives back what it kept for itself as it ends (the faces it drew
        // with, its connections' caches), which may take a while: another thread waits for
        // that end, and tells this one.
        const std::shared_ptr<Job> job = m_job;
        const QPointer<Running> self(this);
        std::thread([job, work = std::move(work), self]() mutable {
            std::thread worker([&job, &work, self] {
                work(*job);
                // Queued last: every step before it has reached the window.
                job->toWindow([self] {
                    if (self)
                        self->handedOver();
                });
            });
            worker.join();
            // What the work captured goes here, not on the window's thread.
            work = {};
            QMetaObject::invokeMethod(
                self,
                [self] {
                    if (self)
                        self->threadEnded();
                },
                Qt::QueuedConnection);
        }).detach();
    }

    // The sliced form: one slice a turn of this thread's loop, from a zero timer.
    void runSliced(std::function<bool(Job &)> slice)
    {
        m_slice = std::move(slice);
        QTimer::singleShot(0, this, &Running::nextSlice);
    }

    void stop()
    {
        if (m_window)
            m_window->cancel();
        else
            stopAsked();
    }

private:
    void stopAsked()
    {
        if (m_looked)
            return;
        m_looked = true;
        // Past the point of no return nothing is broken off: the work goes on to its end.
        if (m_job->stop() && m_shown.breakOff)
            m_shown.breakOff();
    }

    void showReport()
    {
        if (!m_window)
            return;
        if (m_job->takeReport(m_last))
            m_window->Progress(m_last.done, m_last.total, m_last.heading);
        if (QString reason; m_job->takeRefusal(reason))
            m_window->refuseCancel(reason);
    }

    void nextSlice()
    {
        if (!m_job->stopAsked() && m_slice(*m_job)) {
            QTimer::singleShot(0, this, &Running::nextSlice);
            return;
        }
        m_slice = {};
        m_handedOver = true;
        m_ended = true;
        end();
    }

    void handedOver()
    {
        m_handedOver = true;
        if (m_ended)
            end();
    }
    void threadEnded()
    {
        m_ended = true;
        if (m_handedOver)
            end();
    }

    void end();

    QPointer<QObject> m_owner;
    // The handler runs even when the owner has gone (a caller that waits for it).
    bool m_tellAlways;
    Shown m_shown;
    std::function<void(const Ended &)> m_finished;
    std::function<bool(Job &)> m_slice;
    std::shared_ptr<Job> m_job;
    std::unique_ptr<Greyed<QAction>> m_commands;
    std::unique_ptr<Greyed<QWidget>> m_windows;
    QPointer<frmPGB> m_window;
    QTimer m_tick;
    Job::Report m_last;
    bool m_looked = false;
    bool m_handedOver = false;
    bool m_ended = false;
};

QPointer<Running> g_running;
QList<std::pair<QPointer<QObject>, std::function<void()>>> g_afterJob;

void runAfterJob()
{
    const auto waiting = std::exchange(g_afterJob, {});
    for (const auto &[context, then] : waiting)
        if (context)
            QTimer::singleShot(0, context, then);
}

void Running::end()
{
    m_tick.stop();
    const Ended ended{!m_job->stopAsked(), m_job->stopRefused()};
    if (m_window) {
        disconnect(m_window, nullptr, this, nullptr);
        delete m_window;
    }
    m_windows.reset();
    m_commands.reset();
    g_running = nullptr;
    // Given back before the handler runs, which may start the next job.
    const std::function<void(const Ended &)> finished = std::exchange(m_finished, {});
    deleteLater();
    if (finished && (m_tellAlways || m_owner))
        finished(ended);
    runAfterJob();
    // What the job held (its records, its connection's cache) is free by then.
    FreedMemory::giveBackLater();
}

// The job that starts now, or none while another runs: a command reached meanwhile (a timer's,
// a queued call's, another window's button) starts nothing, so no job runs twice.
Running *begin(QObject *owner, const Shown &shown, std::function<void(const Ended &)> finished)
{
    if (g_running)
        return nullptr;
    g_running = new Running(owner, shown, std::move(finished));
    return g_running;
}

} // namespace

bool start(QObject *owner, const Shown &shown, std::function<void(Job &)> work,
           std::function<void(const Ended &)> finished)
{
    Running *running = begin(owner, shown, std::move(finished));
    if (running)
        running->run(std::move(work));
    return running != nullptr;
}

bool startSliced(QObject *owner, const Shown &shown, std::function<bool(Job &)> slice,
                 std::function<void(const Ended &)> finished)
{
    Running *running = begin(owner, shown, std::move(finished));
    if (running)
        running->runSliced(std::move(slice));
    return running != nullptr;
}

bool jobRunning()
{
    return g_running;
}

void stopJob()
{
    if (g_running)
        g_running->stop();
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

void keepWhileReading(QAction *command)
{
    command->setProperty(KeptWhileReading, true);
}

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
    sqlite3_progress_handler(handle, Database::StepsBetweenLooks, &StatementBreak::askedFor, this);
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

bool withConnection(QObject *owner, const Shown &shown, const QString &file,
                    std::function<void(Job &, const QSqlDatabase &db)> work,
                    std::function<void(const Ended &)> finished)
{
    // The Cancel breaks off the statement under way, not only the next step.
    auto statements = std::make_shared<StatementBreak>();
    auto openError = std::make_shared<QString>();
    Shown broken = shown;
    broken.breakOff = [statements, outer = shown.breakOff] {
        statements->breakOff();
        if (outer)
            outer();
    };
    return start(
        owner, broken,
        [statements, openError, file, work = std::move(work)](Job &job) {
            const ThreadedFill::OwnConnection own(file);
            if (!own.error().isEmpty()) {
                *openError = own.error();
                return;
            }
            statements->hold(own.db());
            work(job, own.db());
            statements->release();
        },
        [openError, finished = std::move(finished)](const Ended &ended) {
            if (openError->isEmpty()) {
                finished(ended);
                return;
            }
            if (const auto &box = openFailureBox())
                box(*openError);
            else
                Ui::msg(SystemMessage::greek(*openError, SystemMessage::Area::Data), MsgButtons::Ok,
                        MsgIcon::Critical, QStringLiteral("Μήνυμα λάθους"));
            finished({false, ended.stopRefused});
        });
}

} // namespace OffThread
