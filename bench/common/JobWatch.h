#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

// What a benchmark watches while a job runs on the window's thread's behalf.
namespace JobWatch {

// The process's anonymous resident memory (RssAnon of /proc/self/status) in MB.
inline double rssAnonMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The highest RssAnon while it lives, read every 5 ms by a thread of its own: the window's
// thread may be held by the job.
class PeakRss
{
public:
    PeakRss()
        : m_peak(rssAnonMb())
        , m_thread([this] {
            while (!m_done.load()) {
                const double now = rssAnonMb();
                double seen = m_peak.load();
                while (now > seen && !m_peak.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        })
    {
    }
    ~PeakRss() { stop(); }
    PeakRss(const PeakRss &) = delete;
    PeakRss &operator=(const PeakRss &) = delete;

    double stop()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_peak.load();
    }

private:
    std::atomic<bool> m_done = false;
    std::atomic<double> m_peak;
    std::thread m_thread;
};

// The longest wait between two turns of the events, seen by a 0 ms timer: a job that holds
// the window's thread shows as one gap as long as itself. The waits of 2 ms and more are kept
// with when they ended, so that a run can tell its start, its middle and its end apart.
class EventGap : public QObject
{
public:
    EventGap()
    {
        m_timer.setInterval(0);
        m_since.start();
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 gap = m_since.restart();
            m_longest = std::max(m_longest, gap);
            if (gap >= 2)
                m_gaps.push_back({m_since.msecsSinceReference(), gap});
        });
        m_timer.start();
    }
    [[nodiscard]] qint64 longestMs() const { return std::max(m_longest, m_since.elapsed()); }
    // The longest wait that ended between the two times (QElapsedTimer::msecsSinceReference);
    // the wait still going counts as ending now.
    [[nodiscard]] qint64 longestEndingMs(qint64 from, qint64 to) const
    {
        qint64 longest = 0;
        for (const auto &[end, gap] : m_gaps)
            if (end >= from && end <= to)
                longest = std::max(longest, gap);
        if (const qint64 now = m_since.msecsSinceReference() + m_since.elapsed();
            now >= from && now <= to)
            longest = std::max(longest, m_since.elapsed());
        return longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
    std::vector<std::pair<qint64, qint64>> m_gaps;
};

// The progress window (frmPGB) of the jobs: when it first shows and when it goes, in ms from
// the watch's start, seen from the events every widget receives. Optionally it clicks the
// window's "Ακύρωση" (cmdCancel) once the window has shown that long.
class Progress : public QObject
{
public:
    // `when`, if given, must also hold of the progress window (a step's heading, a percentage)
    // before the Cancel is clicked.
    explicit Progress(int cancelAfterMs = -1, std::function<bool(QWidget *)> when = {})
        : m_cancelAfterMs(cancelAfterMs)
        , m_when(std::move(when))
    {
        m_clock.start();
        qApp->installEventFilter(this);
        if (cancelAfterMs >= 0) {
            m_poll.setInterval(0);
            connect(&m_poll, &QTimer::timeout, this, [this] { maybeCancel(); });
            m_poll.start();
        }
    }
    ~Progress() override { qApp->removeEventFilter(this); }

    static constexpr qint64 Never = -1;
    [[nodiscard]] qint64 shownMs() const { return m_shown; }
    [[nodiscard]] qint64 goneMs() const { return m_gone; }
    [[nodiscard]] qint64 cancelMs() const { return m_cancel; }
    // From the Cancel's click to the first turn of the events that finds its button greyed
    // (or the window gone): when the screen can first show it.
    [[nodiscard]] qint64 greyedMs() const { return m_greyed; }
    // The watch's start as QElapsedTimer::msecsSinceReference gives it.
    [[nodiscard]] qint64 startedAt() const { return m_clock.msecsSinceReference(); }
    // Why the job could no longer stop, when its Cancel was greyed as it came; else empty.
    [[nodiscard]] QString refused() const { return m_refused; }
    [[nodiscard]] qint64 nowMs() const { return m_clock.elapsed(); }

    // The progress window on show, if any.
    static QWidget *window()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmPGB") && w->isVisible())
                return w;
        return nullptr;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && o->isWidgetType() &&
            o->objectName() == QLatin1String("frmPGB")) {
            if (e->type() == QEvent::Show && m_shown == Never)
                m_shown = m_clock.elapsed();
            else if (e->type() == QEvent::Hide && m_shown != Never)
                m_gone = m_clock.elapsed();
        }
        return false;
    }

private:
    void maybeCancel()
    {
        if (m_cancel != Never) {
            QWidget *w = window();
            auto *cancel =
                w ? w->findChild<QAbstractButton *>(QStringLiteral("cmdCancel")) : nullptr;
            if (!cancel || !cancel->isEnabled()) {
                m_greyed = m_clock.elapsed() - m_cancel;
                m_poll.stop();
            }
            return;
        }
        if (m_shown == Never || m_clock.elapsed() - m_shown < m_cancelAfterMs)
            return;
        QWidget *w = window();
        auto *cancel = w ? w->findChild<QAbstractButton *>(QStringLiteral("cmdCancel")) : nullptr;
        if (!cancel || (m_when && !m_when(w)))
            return;
        m_cancel = m_clock.elapsed();
        if (!cancel->isEnabled()) {
            const auto *reason = w->findChild<QWidget *>(QStringLiteral("lblTime"));
            m_refused = reason ? reason->property("text").toString() : QStringLiteral("?");
        }
        QTest::mouseClick(cancel, Qt::LeftButton);
    }

    int m_cancelAfterMs;
    std::function<bool(QWidget *)> m_when;
    QElapsedTimer m_clock;
    QTimer m_poll;
    qint64 m_shown = Never;
    qint64 m_gone = Never;
    qint64 m_cancel = Never;
    qint64 m_greyed = Never;
    QString m_refused;
};

} // namespace JobWatch
