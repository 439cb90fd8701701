#include "kit/OffThread.h"
#include "kit/frmPGB.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

class tst_offthread : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { startFixture(Data::None); }
    void cleanup() { finishFixture(); }

    void jobKeepsTheWindowLiveAndShowsItsSteps();
    void cancelStopsTheJob();
    void cancelBreaksOffWithTheClick();
    void pastItsPointOfNoReturnCancelIsGreyedWithTheReason();
};

namespace {

QWidget *progressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPGB") && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

void tst_offthread::jobKeepsTheWindowLiveAndShowsItsSteps()
{
    {
        // The first window of a test process loads the faces and icons, which the program has
        // long done when a job starts.
        frmPGB first;
        first.show();
        QCoreApplication::processEvents();
    }
    const Support::EventGap gap;
    QStringList seen;
    QTimer look;
    look.setInterval(10);
    connect(&look, &QTimer::timeout, this, [&] {
        if (QWidget *w = progressWindow()) {
            const QString h = w->findChild<QLabel *>(QStringLiteral("lblHeader"))->text();
            if (seen.isEmpty() || seen.last() != h)
                seen << h;
        }
    });
    look.start();
    QList<int> handed;
    const bool done = OffThread::withProgress(
        OffThread::Shown{QStringLiteral("Έλεγχος..."), true, {}}, [&](OffThread::Job &job) {
            for (int i = 1; i <= 6; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(120));
                job.progress(i, 6, i <= 3 ? QStringLiteral("Πρώτο") : QStringLiteral("Δεύτερο"));
                job.toWindow([&handed, i] { handed << i; });
            }
        });
    look.stop();
    QVERIFY(done);
    QCOMPARE(handed, (QList<int>{1, 2, 3, 4, 5, 6}));
    QVERIFY2(gap.longestMs() < Support::gapBoundMs(100),
             qPrintable(QString::number(gap.longestMs())));
    QVERIFY(seen.contains(QStringLiteral("Έλεγχος...")));
    QVERIFY(seen.contains(QStringLiteral("Πρώτο")));
    QVERIFY(seen.contains(QStringLiteral("Δεύτερο")));
    QVERIFY(!progressWindow());
}

void tst_offthread::cancelStopsTheJob()
{
    std::atomic<int> steps = 0;
    std::atomic<bool> brokenOff = false;
    Support::cancelWhenProgressShows(this, 100);
    QElapsedTimer clock;
    clock.start();
    const bool done = OffThread::withProgress(
        {QStringLiteral("Εργασία"), true, [&] { brokenOff = true; }}, [&](OffThread::Job &job) {
            while (!job.stopAsked() && steps < 1000) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                ++steps;
            }
        });
    QVERIFY(!done);
    QVERIFY(brokenOff);
    QVERIFY2(steps < 1000, "the job ran to its end");
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

void tst_offthread::cancelBreaksOffWithTheClick()
{
    // A statement under way is broken off as the user clicks, not at the next look at the stop.
    std::atomic<bool> brokenOff = false;
    bool brokenAtTheClick = false;
    Support::onceReady(
        this, [] { return progressWindow() != nullptr; },
        [&] {
            progressWindow()->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
            brokenAtTheClick = brokenOff;
        });
    const bool done = OffThread::withProgress(
        {QStringLiteral("Εργασία"), true, [&] { brokenOff = true; }}, [&](OffThread::Job &job) {
            while (!job.stopAsked())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    QVERIFY(!done);
    QVERIFY(brokenAtTheClick);
}

// A job that can no longer stop says so before the user asks: the Cancel greyed, the reason
// shown; a click that came just before the window knew is answered, not obeyed.
void tst_offthread::pastItsPointOfNoReturnCancelIsGreyedWithTheReason()
{
    const QString reason = QStringLiteral("η εργασία δεν σταματά πια: τελειώνει σε λίγο");
    std::atomic<bool> held = false;
    std::atomic<bool> seen = false;
    bool greyed = false;
    QString shown;
    Support::onceReady(
        this,
        [&] {
            auto *w = progressWindow();
            return held && w &&
                   !w->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->isEnabled();
        },
        [&] {
            auto *cancel = progressWindow()->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
            greyed = !cancel->isEnabled() && cancel->toolTip() == reason;
            shown = progressWindow()->findChild<QLabel *>(QStringLiteral("lblTime"))->text();
            seen = true;
        });
    bool late = true;
    const bool done =
        OffThread::withProgress({QStringLiteral("Εργασία"), true, {}}, [&](OffThread::Job &job) {
            held = job.holdOn(reason);
            for (int i = 0; i < 1000 && !seen; ++i) {
                job.progress(i, 1000, QStringLiteral("Τελευταίο βήμα"));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // A stop after the hold: too late to obey.
            job.stop();
            late = job.stopCameLate() && !job.stopAsked();
        });
    QVERIFY(held);
    QVERIFY(seen);
    QVERIFY(greyed);
    QCOMPARE(shown, reason);
    QVERIFY(done);
    QVERIFY(late);

    // Asked before the hold, the stop wins and nothing is greyed.
    Support::cancelWhenProgressShows(this, 0);
    bool refused = false;
    const bool stopped =
        OffThread::withProgress({QStringLiteral("Εργασία"), true, {}}, [&](OffThread::Job &job) {
            while (!job.stopAsked())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            refused = !job.holdOn(reason);
        });
    QVERIFY(!stopped);
    QVERIFY(refused);
}

QTEST_MAIN(tst_offthread)
#include "tst_offthread.moc"
