#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QTest>
#include <functional>
#include <memory>

class QTextDocument;
class QWidget;

namespace Support {

// The child called `name`, or nullptr after failing the test with a clear message.
// Use: auto *b = Support::child<QPushButton>(w, "cmdOk"); QVERIFY(b);
template<class T> T *child(const QObject *parent, const QString &name)
{
    T *c = parent ? parent->findChild<T *>(name) : nullptr;
    if (!c) {
        const QString msg = QStringLiteral("no %1 named \"%2\" in %3")
                                .arg(QString::fromLatin1(T::staticMetaObject.className()), name,
                                     parent ? parent->objectName() : QStringLiteral("(null)"));
        QTest::qFail(qPrintable(msg), __FILE__, __LINE__);
    }
    return c;
}

// Whether the user sees w whole: shown, and inside each parent up to its window (a widget
// clipped out of its parent still says it is visible). When not, `why` says where it is cut.
[[nodiscard]] bool seenWhole(const QWidget *w, QString *why = nullptr);

// Runs `act` on the next modal window (a dialog the code under test opens with exec()),
// once it is shown; fails the test if none appears within `timeoutMs`.
void onNextModal(std::function<void(QWidget *)> act, int timeoutMs = 5000);

// Runs `act` once, as soon as `ready` holds, from the event loop of whatever runs meanwhile (a
// fill that yields to events); nothing if `context` goes first.
void onceReady(QObject *context, std::function<bool()> ready, std::function<void()> act);

// A wait on a thread's own clock: the time gone by less what the thread spent ready to run
// but waiting for a processor, which other work on the machine causes and the program does not;
// and of that, what the thread spent neither running nor ready to run (asleep, or blocked on a
// lock or on I/O) while the program's other threads ran: the part of the wait that was the
// program's own work, which other work on the machine does not stretch.
struct Wait
{
    qint64 ms = 0;
    qint64 blockedMs = 0;
    // Each figure the longer of the two.
    [[nodiscard]] Wait longer(const Wait &other) const;
};

// The calling thread's own clock (the kernel's figures in /proc/thread-self/schedstat). Made
// and read on one thread.
class OwnClock
{
public:
    OwnClock();
    ~OwnClock();
    OwnClock(const OwnClock &) = delete;
    OwnClock &operator=(const OwnClock &) = delete;
    [[nodiscard]] Wait elapsed() const;
    // The wait since the start, and starts again.
    Wait restart();

private:
    // Since the clock was made, in ns: gone by, on a processor, ready to run waiting for one.
    struct Times
    {
        qint64 wall = 0;
        qint64 running = 0;
        qint64 readyToRun = 0;
        qint64 othersRunning = 0; // the process's other threads on a processor
    };
    [[nodiscard]] Times now() const;
    [[nodiscard]] static Wait since(const Times &then, const Times &now);

    QElapsedTimer m_wall;
    int m_schedstat = -1;
    Times m_start;
};

// Watches that the window stays live while a job runs: a 0 ms timer ticks at every turn of the
// events, and the longest gap between two ticks, on the window's thread's own clock, is what a
// click would have waited on the program.
class EventGap : public QObject
{
public:
    EventGap();
    ~EventGap() override;
    // The longest wait between two turns of the events so far, each figure on its own.
    [[nodiscard]] Wait longest() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Bounds for the liveness and memory checks of long jobs. The address checker runs the code
// several times slower and keeps freed memory in quarantine, so its builds get wider bounds; a
// window frozen for the whole job still fails them.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr qint64 SlowFactor = 10;
inline constexpr double QuarantineMb = 600;
#else
inline constexpr qint64 SlowFactor = 1;
inline constexpr double QuarantineMb = 0;
#endif
[[nodiscard]] constexpr qint64 gapBoundMs(qint64 ms)
{
    return ms * SlowFactor;
}
// What an idle event loop waits between two turns on this machine as it is now, on the thread's
// own clock: the longest gap over `ms`. A liveness test measures it at its start, beside the
// work it watches.
[[nodiscard]] qint64 idleGapMs(int ms = 300);
// Whether a window that waited at most `longest` between two turns stayed live: its wait is
// within the fixed bound (gapBoundMs) times how many runnable threads the machine has for each
// processor now, plus eight times what the idle loop waited, measured at the test's start
// (`idleBefore`) and again now, as work on the window's thread slows while other work shares
// its processors; and of that wait, the time blocked while the program's other threads worked
// is within the fixed bound plus eight idle loops, however busy the machine, so a window that
// sleeps or waits on the job's lock for two seconds fails on a busy machine too. Says the
// figures in `why`.
[[nodiscard]] bool liveAsIdle(const Wait &longest, qint64 idleBefore, QString *why,
                              qint64 fixedMs = 100);

[[nodiscard]] constexpr double memoryBoundMb(double mb)
{
    return mb + QuarantineMb;
}

// The process's anonymous resident memory (RssAnon of /proc/self/status) in MB.
[[nodiscard]] double rssAnonMb();

// Runs a job form to its end as a window meets it: `start` starts it for `owner` with its
// handler; the events turn (timers and clicks on the progress window included) until the
// handler is told. What the handler was told; false when it was not told in time.
[[nodiscard]] bool
jobEnded(const std::function<void(QObject *owner, std::function<void(bool done)> then)> &start,
         int timeoutMs = 120000);

// Clicks the progress window's "Ακύρωση" once it has shown for `afterMs`, from the events the
// job keeps turning; nothing when none shows.
void cancelWhenProgressShows(QObject *context, int afterMs = 0);
// The same, once the progress window's heading begins with `heading` (a step of the job).
void cancelWhenProgressReads(QObject *context, const QString &heading);

// Text of a PDF file through `pdftotext -layout`; empty when it cannot be read.
[[nodiscard]] QString pdfText(const QString &path);

// A word of a PDF as `pdftotext -bbox` finds it: its page (from 1) and its box in points from
// the page's top-left corner.
struct PdfWord
{
    int page = 0;
    QString text;
    QRectF box;
};
[[nodiscard]] QList<PdfWord> pdfWords(const QString &path);
// The number of pages `pdfinfo` reports; 0 when it cannot be read.
[[nodiscard]] int pdfPages(const QString &path);

// Each picture of a rich-text document in order: its pixels (as RGB32) and the size it is shown
// at (0 by 0 when its own).
[[nodiscard]] QList<std::pair<QImage, QSizeF>> pictures(const QTextDocument &document);

} // namespace Support
