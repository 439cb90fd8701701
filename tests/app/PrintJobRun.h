#pragma once

// What the long printouts' tests share: the data's texts, the memory watch, and the check of a
// job run as the user starts it.
#include "platform/PrintSurface.h"
#include "support/ScriptedUi.h"
#include "support/Support.h"

#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <functional>

namespace PrintJobRun {

// Generous bounds for a loaded machine and a debug or sanitizer build: the pages are drawn and
// the file finished on the job's thread, so the window waits only on its own painting; a
// frozen window took seconds.
inline constexpr double MemoryMb = Support::memoryBoundMb(400);

// Long enough that a cancel comes while the job runs and a frozen window shows; the runs of
// scale are in the benchmarks.
inline constexpr int N = 1000;

inline QString notesOf(int i)
{
    return QStringLiteral("Σημειώσεις της γραμμής %1, με λίγες λέξεις ακόμη για να αναδιπλωθούν")
        .arg(i);
}

// Samples the process's memory while a job runs.
class MemoryPeak : public QObject
{
public:
    MemoryPeak()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_peak = std::max(m_peak, Support::rssAnonMb()); });
        m_timer.start();
    }
    [[nodiscard]] double peakMb() const { return std::max(m_peak, Support::rssAnonMb()); }

private:
    QTimer m_timer;
    double m_peak = 0;
};

// Every job without a printer: one PDF, written only when whole.
inline void printToPdf(const QString &pdf)
{
    PrintJobs::setFactory([pdf](const QString &) {
        auto surface = PrintJobs::openPdf(pdf);
        surface->setPdfInstead(pdf);
        return surface;
    });
}

// Runs the job (`run` gives true when it reported success), cancelled once its progress shows
// when `cancel`: the window stays live, memory stays bounded, and a stopped job leaves no file,
// not even part of one, where a whole one leaves the whole document; no message either way.
inline void jobStaysLive(QObject *context, ScriptedUi &ui, const std::function<bool()> &run,
                         bool cancel, const QString &pdf)
{
    const qint64 idle = Support::idleGapMs();
    if (cancel)
        Support::cancelWhenProgressShows(context, 50);
    const MemoryPeak memory;
    const Support::EventGap gap;
    const bool done = run();
    QString why;
    QVERIFY2(Support::liveAsIdle(gap.longest(), idle, &why), qPrintable(why));
    QVERIFY2(memory.peakMb() < MemoryMb, qPrintable(QString::number(memory.peakMb())));
    QCOMPARE(done, !cancel);
    QCOMPARE(QFileInfo::exists(pdf), !cancel);
    if (!cancel)
        QVERIFY(Support::pdfPages(pdf) > 1);
    QCOMPARE(ui.messages().size(), 0);
}

} // namespace PrintJobRun
