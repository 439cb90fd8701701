#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QAction;
class QSqlDatabase;
struct sqlite3;

// The one way work that may run long on a big file, or wait on the network or a device, runs
// while a window stays alive: the work runs on a thread of its own, this thread keeps its events
// turning (the window repaints, its Cancel is heard), and what the work hands over reaches the
// window on this thread, in order. The work reads and writes nothing of the window's and no
// connection of this thread's. Every job goes through `withProgress` below (example: the mail
// merge's send, src/queries/MergeMail.cpp, whose Cancel breaks off a server that does not
// answer); `run` is its engine.
namespace OffThread {

// How often the window's Cancel is asked while the work runs.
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

struct Stop
{
    // On the window's thread, every StopCheckMs: whether the user asked to stop.
    std::function<bool()> asked;
    // On the window's thread, once, when a stop is asked: breaks off a wait under way (a
    // connection that does not answer) so the work sees the stop at once.
    std::function<void()> breakOff;
};

// Runs `work` on a thread of its own and returns once it has returned and everything it handed
// over has reached the window. False when a stop was asked.
bool run(const std::function<void(Job &)> &work, const Stop &stop = {});

struct Shown
{
    QString heading;                // the progress window's first heading
    bool cancellable = true;        // offers "Ακύρωση"
    std::function<void()> breakOff; // as Stop::breakOff
};

// The house form of a long job: `work` runs as `run` runs it, while the application-modal
// progress window (frmPGB) shows what `Job::progress` last reported and offers "Ακύρωση",
// which sets `stopAsked`. The window cannot be closed meanwhile (a close from the window
// manager answers as "Ακύρωση" does; the main window's still reaches the main window, which
// asks whether to stop the job), and while one job runs no other starts: a second call
// returns false at once, its work not run. The work leaves everything as it was when it
// stops. False when the user stopped it.
bool withProgress(const Shown &shown, const std::function<void(Job &)> &work);

// Whether a job of withProgress is running now; on the window's thread.
[[nodiscard]] bool jobRunning();
// Asks the running job to stop, as its "Ακύρωση" does; a job past its point of no return goes
// on to its end. On the window's thread; nothing when no job runs.
void stopJob();
// Runs `then` on the window's thread at the first turn of the events after the running job
// has ended (the next turn when none runs); nothing if `context` goes first.
void afterJob(QObject *context, std::function<void()> then);
// Keeps a command usable while jobs run (closing the program, which asks first).
void keepDuringJobs(QAction *command);

// Frees what a job kept on a thread of its own and returns at once: the records of a hundred
// thousand cards or files take a good part of a Cancel's time to free. Given whole (moved in),
// never shared with the job.
template<typename... Kept> void letGo(Kept &&...kept)
{
    std::thread([... gone = std::forward<Kept>(kept)] {}).detach();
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

// A job that reads (or writes) the program's file: `work` runs as above over a connection of
// its own to `file`, opened and closed on the job's thread, and only once it is open. Its
// statements are broken off at the Cancel (a StatementBreak held for the whole work, so the
// work holds none of its own). A file that cannot be opened is said here, in the error box
// (below), and the work does not run. False when the user stopped it or the file could not be
// opened: either way the caller has nothing to show.
bool withConnection(const Shown &shown, const QString &file,
                    const std::function<void(Job &, const QSqlDatabase &db)> &work);

// How withConnection says a file it could not open: the session hands over its error box once
// at start, as it hands ChildWindow its area; until then the box says the error alone.
void setOpenFailureBox(std::function<void(const QString &error)> box);

// The sliced form, for work that must draw or read on the window's thread: called between
// slices, it lets the window repaint and hear its Cancel.
void betweenSlices();

} // namespace OffThread
