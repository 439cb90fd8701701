/*
 * Helpers for GUI tests that drive the event loop: timers that act on a modal dialog or progress
 * window once it shows, and a per-thread clock built from the kernel's schedstat figures and
 * process CPU time. EventGap uses that clock to measure the longest stall between turns of the
 * events, and liveAsIdle weighs that stall against an idle loop and the machine's load. The rest
 * read memory use, run a job to its handler, and read PDFs through pdftotext and pdfinfo.
 */
#include "support/Support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace Support {

// Polls every 10 ms because the dialog is opened by exec() inside the code under test and only
// appears once that code turns the events; the timer's parent is qApp, so it outlives the caller.
void onNextModal(std::function<void(QWidget *)> act, int timeoutMs)
{
    auto timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, act, timeoutMs] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            // Focus checks need the window active; on a busy machine activation lags the show.
            if (!QTest::qWaitForWindowActive(modal, 3000))
                qWarning("Support::onNextModal: the modal window did not become active");
            act(modal);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            qWarning("Support::onNextModal: no modal window appeared");
            if (QTest::currentTestFunction())
                QTest::qFail("no modal window appeared", __FILE__, __LINE__);
        }
    });
    timer->start();
}

void onceReady(QObject *context, std::function<bool()> ready, std::function<void()> act)
{
    // Parented to context, so if context is destroyed first the timer goes with it and act never
    // runs.
    auto *timer = new QTimer(context);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, context, [timer, ready, act] {
        if (!ready())
            return;
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start();
}

OwnClock::OwnClock()
    : m_schedstat(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))
{
    m_wall.start();
    m_start = now();
}

OwnClock::~OwnClock()
{
    if (m_schedstat >= 0)
        ::close(m_schedstat);
}

OwnClock::Times OwnClock::now() const
{
    // "time on a processor, time ready to run waiting for one, time slices", in ns. Read at
    // every turn of the events, so with no allocation: under the address checker an
    // allocation may itself wait on another thread.
    Times t{m_wall.nsecsElapsed(), 0, 0, 0};
    // What the program's other threads ran meanwhile: the job a blocked window may wait on.
    timespec process{};
    timespec thread{};
    // Process CPU time less this thread's CPU time is what the process's other threads have run;
    // left 0 if either clock fails.
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process) == 0 &&
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread) == 0)
        t.othersRunning = (qint64(process.tv_sec) - qint64(thread.tv_sec)) * 1000000000 +
                          (qint64(process.tv_nsec) - qint64(thread.tv_nsec));
    char text[128];
    const ssize_t n = m_schedstat < 0 ? 0 : ::pread(m_schedstat, text, sizeof text - 1, 0);
    if (n <= 0)
        return t;
    text[n] = '\0';
    char *end = nullptr;
    // The first two numbers of the file: ns on a processor, then ns waiting to run; strtoll skips
    // the space between them.
    t.running = std::strtoll(text, &end, 10);
    t.readyToRun = std::strtoll(end, nullptr, 10);
    return t;
}

Wait OwnClock::since(const Times &then, const Times &now)
{
    const qint64 wall = now.wall - then.wall;
    // E.g. 500 ms gone with 100 ms more ready-to-run gives had 400; with 50 ms running, blocked is
    // 350, and if other threads ran 200 ms, the result is 400 ms with 200 ms blocked.
    const qint64 had = wall - (now.readyToRun - then.readyToRun);
    const qint64 running = now.running - then.running;
    const qint64 blocked = std::max<qint64>(0, had - running);
    const qint64 others = std::max<qint64>(0, now.othersRunning - then.othersRunning);
    // Blocked time counts only as far as other threads of the program ran meanwhile, so a sleep
    // while the program does nothing else is not charged.
    return {std::max<qint64>(0, had) / 1000000, std::min(blocked, others) / 1000000};
}

Wait OwnClock::elapsed() const
{
    return since(m_start, now());
}

Wait OwnClock::restart()
{
    const Times t = now();
    const Wait had = since(m_start, t);
    m_start = t;
    return had;
}

Wait Wait::longer(const Wait &other) const
{
    return {std::max(ms, other.ms), std::max(blockedMs, other.blockedMs)};
}

struct EventGap::State
{
    QTimer timer;
    OwnClock since;
    Wait longest;
};

EventGap::EventGap()
    : m_state(std::make_unique<State>())
{
    m_state->timer.setInterval(0);
    QObject::connect(&m_state->timer, &QTimer::timeout, this,
                     [s = m_state.get()] { s->longest = s->longest.longer(s->since.restart()); });
    m_state->timer.start();
}

EventGap::~EventGap() = default;

Wait EventGap::longest() const
{
    // Includes the gap still open since the last tick, so a loop blocked right now shows up too.
    return m_state->longest.longer(m_state->since.elapsed());
}

qint64 idleGapMs(int ms)
{
    // Made before the local loop runs, so its timer ticks inside that loop.
    const EventGap gap;
    QEventLoop idle;
    QTimer::singleShot(ms, &idle, &QEventLoop::quit);
    idle.exec();
    return gap.longest().ms;
}

namespace {

// How many runnable threads the machine has for each processor, now: 1 on a quiet machine.
double busyFactor()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    if (!load.open(QIODevice::ReadOnly))
        return 1;
    // The first field of loadavg is the one-minute load average; e.g. 12 on 4 processors gives 3,
    // and never less than 1.
    const double running = load.readAll().split(' ').value(0).toDouble();
    return std::max(1.0, running / std::max(1, QThread::idealThreadCount()));
}

} // namespace

bool liveAsIdle(const Wait &longest, qint64 idleBefore, QString *why, qint64 fixedMs)
{
    // The idle loop is measured again here, costing about 300 ms, and the larger of the two is
    // used.
    const qint64 idle = std::max(idleBefore, idleGapMs());
    const double busy = busyFactor();
    // E.g. fixedMs 100 without the address checker, load factor 3 and idle 5 ms: bound 300 + 40 =
    // 340 ms, blockedBound 100 + 40 = 140 ms.
    const qint64 bound = qint64(double(gapBoundMs(fixedMs)) * busy) + 8 * idle;
    // The time the window was blocked while the job worked is counted in the job's own work,
    // which other work on the machine does not stretch: it is held to the fixed bound however
    // busy the machine, so a window that sleeps or waits on the job's lock for two seconds
    // fails there too, and a window held up only because the job waited for a processor passes.
    const qint64 blockedBound = gapBoundMs(fixedMs) + 8 * idle;
    if (why)
        *why = QStringLiteral("longest wait %1 ms on the thread's own clock, %2 ms of it "
                              "blocked while the program's other threads worked; idle loop %3 "
                              "ms, machine %4 times busy; bound %5 ms, %6 ms blocked")
                   .arg(longest.ms)
                   .arg(longest.blockedMs)
                   .arg(idle)
                   .arg(busy, 0, 'f', 1)
                   .arg(bound)
                   .arg(blockedBound);
    return longest.ms < bound && longest.blockedMs < blockedBound;
}

double rssAnonMb()
{
    // Sampled on the window's thread while jobs run, so with no allocation: under the address
    // checker an allocation may wait on the allocator's lock, held by the job's thread while it
    // waits for a processor.
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    // Returns 0 when the file cannot be opened or read or has no RssAnon line.
    if (fd < 0)
        return 0;
    char text[8192];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    text[n] = '\0';
    const char *line = std::strstr(text, "\nRssAnon:");
    // Skips the newline and the 8-character key; strtoll skips the spaces, and the figure in kB
    // over 1024 gives MB.
    return line ? double(std::strtoll(line + 9, nullptr, 10)) / 1024.0 : 0;
}

namespace {

void clickProgressCancel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPGB"))
            if (auto *cancel = w->findChild<QPushButton *>(QStringLiteral("cmdCancel")))
                cancel->click();
}

} // namespace

bool jobEnded(const std::function<void(QObject *owner, std::function<void(bool done)> then)> &start,
              int timeoutMs)
{
    QObject owner;
    // Shared so the handler's flag outlives this call if the handler runs later; owner lives only
    // until this function returns.
    auto told = std::make_shared<std::optional<bool>>();
    start(&owner, [told](bool done) { *told = done; });
    // qWaitFor turns the events until the handler is told or time runs out; true only when told in
    // time and told true.
    return QTest::qWaitFor([told] { return told->has_value(); }, timeoutMs) &&
           told->value_or(false);
}

void cancelWhenProgressShows(QObject *context, int afterMs)
{
    auto shown = std::make_shared<QElapsedTimer>();
    onceReady(
        context,
        [shown, afterMs] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmPGB") && w->isVisible()) {
                    // The clock starts at the first sight of a visible progress window; with
                    // afterMs 0 the click follows at once.
                    if (!shown->isValid())
                        shown->start();
                    return shown->elapsed() >= afterMs;
                }
            return false;
        },
        clickProgressCancel);
}

void cancelWhenProgressReads(QObject *context, const QString &heading)
{
    onceReady(
        context,
        [heading] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmPGB") && w->isVisible())
                    if (auto *l = w->findChild<QLabel *>(QStringLiteral("lblHeader")))
                        return l->text().startsWith(heading);
            return false;
        },
        clickProgressCancel);
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // The "-" target sends the text to standard output; a timeout, crash or nonzero exit gives an
    // empty string.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {

QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

} // namespace

QList<PdfWord> pdfWords(const QString &path)
{
    QList<PdfWord> words;
    QXmlStreamReader xml(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const auto at = [&a](const char *n) { return a.value(QLatin1String(n)).toDouble(); };
            PdfWord w;
            w.page = page;
            // Corners come from the word's xMin, yMin, xMax and yMax attributes; readElementText
            // then reads the word and moves past its end tag.
            w.box = QRectF(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            w.text = xml.readElementText();
            words << w;
        }
    }
    return words;
}

int pdfPages(const QString &path)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
    for (const QString &line : info.split(u'\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

QList<std::pair<QImage, QSizeF>> pictures(const QTextDocument &document)
{
    QList<std::pair<QImage, QSizeF>> out;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                // Pixels come from the document's image resource of that name; data that does not
                // decode gives a null image.
                const QVariant data = document.resource(QTextDocument::ImageResource, image.name());
                out.append(
                    {QImage::fromData(data.toByteArray()).convertToFormat(QImage::Format_RGB32),
                     QSizeF(image.width(), image.height())});
            }
    return out;
}

bool seenWhole(const QWidget *w, QString *why)
{
    const auto cut = [why](const QString &what) {
        if (why)
            *why = what;
        return false;
    };
    if (!w || !w->isVisible())
        return cut(QStringLiteral("not shown"));
    // Stops at the window itself, whose geometry is on screen rather than in a parent.
    for (const QWidget *c = w; !c->isWindow() && c->parentWidget(); c = c->parentWidget()) {
        const QWidget *p = c->parentWidget();
        // Each widget must fit its parent's own rect; e.g. a child at 10,10 sized 50×20 in a 55×40
        // parent reaches x 59 and is cut.
        if (!p->rect().contains(c->geometry()))
            return cut(QStringLiteral("%1 at %2,%3 %4×%5 is cut by %6 (%7×%8)")
                           .arg(c->objectName())
                           .arg(c->x())
                           .arg(c->y())
                           .arg(c->width())
                           .arg(c->height())
                           .arg(p->objectName())
                           .arg(p->width())
                           .arg(p->height()));
    }
    return true;
}

} // namespace Support
