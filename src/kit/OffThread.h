#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

class QAction;
class QSqlDatabase;
struct sqlite3;

// The one way work that may run long on a big file, or wait on the network or a device, runs
// while the program stays alive: the work runs on a thread of its own and the call that starts
// it returns at once; what the work hands over, its progress and its end reach the window on
// this thread by queued calls, in order, through this thread's own event loop (the job layer
// turns no loop of its own). The work reads and writes nothing of the window's and no
// connection of this thread's. Every job goes through `start` below (example: the mail
// merge's send, src/queries/MergeMail.cpp, whose Cancel breaks off a server that does not
// answer).
namespace OffThread {

// How often the progress window shows the work's latest report.
inline constexpr int StopCheckMs = 50;

// The work's side of a run.
class Job
{
public:
    explicit Job(QObject *window)
        : m_window(window)
    {
    }
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    // Whether the user stopped the run; the work asks between its steps.
    [[nodiscard]] bool stopAsked() const { return m_state.load() == Stopped; }
    // Runs `step` on the window's thread after every step handed over before it; returns at
    // once.
    void toWindow(std::function<void()> step) const;
    // Asks the work to stop; false when it has already passed the point after which it goes on
    // to its end (see pastReturn), and the stop is refused.
    bool stop();

    // Called by the work before a step after which stopping would leave less than it found:
    // from here a stop is refused and the progress window greys its "Ακύρωση" and shows
    // `reason`. False when a stop came first: the work must stop instead.
    [[nodiscard]] bool pastReturn(const QString &reason);
    // Whether the user asked to stop after the point of no return (the work went on to its end:
    // its report must say so rather than plain success).
    [[nodiscard]] bool stopRefused() const { return m_refused.load(); }
    // The reason given to pastReturn, once; on the window's thread.
    [[nodiscard]] bool takeRefusal(QString &reason);

    // How far the work has come, for the progress window: the latest report wins, so a loop may
    // report every row. An empty heading keeps the one before.
    void progress(qint64 done, qint64 total, const QString &heading = {});
    // Names the step that now runs, its count unknown.
    void step(const QString &heading) { progress(0, 0, heading); }

    struct Report
    {
        qint64 done = 0;
        qint64 total = 0;
        QString heading;
    };
    // The last report not yet taken, if any; on the window's thread.
    [[nodiscard]] bool takeReport(Report &out);

private:
    enum State { Running, Stopped, GoingOn };

    QObject *m_window;
    std::atomic<int> m_state = Running;
    std::atomic<bool> m_refused = false;
    std::mutex m_reportLock;
    Report m_report;
    bool m_reported = false;
    QString m_refusal;
    bool m_refusalTold = true;
};

struct Shown
{
    QString heading;         // the progress window's first heading
    bool cancellable = true; // offers "Ακύρωση"
    // On the window's thread, once, as "Ακύρωση" is clicked: breaks off a wait under way (a
    // connection that does not answer) so the work sees the stop at once.
    std::function<void()> breakOff;
    // The work writes the program's file: the open windows wait greyed meanwhile, and the
    // commands kept for reading (keepWhileReading) are greyed too.
    bool writes = false;
};

// How a job ended, told to its finished handler on the window's thread.
struct Ended
{
    // The work ran to its end: not stopped by the user, and its file opened (withConnection).
    bool whole = true;
    // The user asked to stop past the point of no return: the work went on to its end, and its
    // report must say so rather than plain success.
    bool stopRefused = false;
};

// Starts `work` on a thread of its own, shows the progress window (frmPGB: what
// `Job::progress` last reported, "Ακύρωση", which sets `stopAsked`) and returns at once.
// `finished` runs on the window's thread once the work has returned and everything it handed
// over has reached the window, told how it ended; not at all when `owner` has gone meanwhile.
// The owner (the window that started the job) waits greyed until then, so it is neither used
// nor closed under its work; the rest of the program stays live, its commands that would
// collide with the job greyed (every menu and tool bar command but those kept below). One job
// at a time: while one runs a second start returns false at once, its work not run and its
// handler never called. The work leaves everything as it was when it stops. The work and the
// handler share what the work makes through what both hold (a `std::shared_ptr`), never the
// stack of the call that started them, which has long returned.
bool start(QObject *owner, const Shown &shown, std::function<void(Job &)> work,
           std::function<void(const Ended &)> finished);

// The job form that hands a result over: `work` returns it, `finished` takes it with the end.
template<typename Work, typename Finished>
bool start(QObject *owner, const Shown &shown, Work work,
           Finished finished) requires(!std::is_void_v<std::invoke_result_t<Work &, Job &>>)
{
    using Result = std::invoke_result_t<Work &, Job &>;
    auto result = std::make_shared<Result>();
    return start(
        owner, shown, [result, work = std::move(work)](Job &job) mutable { *result = work(job); },
        [result, finished = std::move(finished)](const Ended &ended) mutable {
            finished(ended, std::move(*result));
        });
}

// The sliced form, for work that must draw on the window's thread (a merge's letters): `slice`
// runs on the window's thread, one slice at each turn of its own loop (a zero timer), until it
// returns false or the user stops; everything else as `start`. A slice is short: the window
// hears its Cancel between two.
bool startSliced(QObject *owner, const Shown &shown, std::function<bool(Job &)> slice,
                 std::function<void(const Ended &)> finished);

// Whether a job is running now; on the window's thread.
[[nodiscard]] bool jobRunning();
// Asks the running job to stop, as its "Ακύρωση" does; a job past its point of no return goes
// on to its end. On the window's thread; nothing when no job runs.
void stopJob();
// Runs `then` on the window's thread at the first turn of the events after the running job
// has ended (the next turn when none runs); nothing if `context` goes first.
void afterJob(QObject *context, std::function<void()> then);
// Keeps a command usable while jobs run (closing the program, which asks first).
void keepDuringJobs(QAction *command);
// Keeps a command usable while a job that does not write the program's file runs (reading
// cards).
void keepWhileReading(QAction *command);

// Frees what a job or a list kept on a pooled thread and returns at once: the records of a
// hundred thousand cards or files take a good part of a Cancel's time to free, and a month of
// appointments most of a millisecond of its refill (a thread started for it cost the refill
// more than waking a pooled one). Given whole (moved in), never shared with the job.
template<typename... Kept> void letGo(Kept &&...kept)
{
    QThreadPool::globalInstance()->start([... gone = std::forward<Kept>(kept)] {});
}

// Breaks off the statements of the work's own connections once the Cancel is heard: the engine
// stops the one running (or the next, should the Cancel come between two) and rolls back what
// it had begun. Held by the work once its connection is open (a work with several connections
// holds each); let go before a connection closes and once what runs may no longer be undone.
class StatementBreak
{
public:
    // On the work's thread.
    void hold(const QSqlDatabase &db);
    // Lets go of every connection held.
    void release();
    // Lets go of one of them.
    void release(const QSqlDatabase &db);
    // As Shown::breakOff, on the window's thread.
    void breakOff();
    // Whether breakOff was called.
    [[nodiscard]] bool asked() const { return m_stop.load(); }

private:
    static int askedFor(void *self);

    std::mutex m_lock;
    std::vector<sqlite3 *> m_handles;
    std::atomic<bool> m_stop = false;
};

// A job that reads (or writes) the program's file: `work` runs as `start` runs it, over a
// connection of its own to `file`, opened and closed on the job's thread, and only once it is
// open. Its statements are broken off at the Cancel (a StatementBreak held for the whole work,
// so the work holds none of its own). A file that cannot be opened is said here, in the error
// box (below), the work does not run and the end is not whole, as after a Cancel: either way
// the caller has nothing to show.
bool withConnection(QObject *owner, const Shown &shown, const QString &file,
                    std::function<void(Job &, const QSqlDatabase &db)> work,
                    std::function<void(const Ended &)> finished);

// How withConnection says a file it could not open: the session hands over its error box once
// at start, as it hands ChildWindow its area; until then the box says the error alone.
void setOpenFailureBox(std::function<void(const QString &error)> box);

} // namespace OffThread
