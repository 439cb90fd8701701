/*
 * Tests the progress window frmPGB by reading its labels and the width of its strip after calls to
 * Progress. The scripted UI's clock is moved forward by hand between two reports, so the time
 * estimate depends only on the seconds given in each data row. A count of zero switches the window
 * to a moving busy strip, and a later real count brings the growing strip back.
 */
#include "kit/frmPGB.h"
#include "platform/UiServices.h"
#include "support/ScriptedUi.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QLabel>
#include <QTest>

class tst_frmPGB : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    // Each test gets a fresh fixture, and the progress rows use its scripted clock.
    void init() { startFixture(Data::None); }
    void cleanup() { finishFixture(); }

    void progress_data();
    void progress();
    void emptyHeadingShowsTheGeneralOne();
    void stepThatCannotCountShowsABusyStrip();
};

void tst_frmPGB::progress_data()
{
    QTest::addColumn<qint64>("before"); // reported first, at the start; -1: nothing
    QTest::addColumn<int>("seconds");   // then the clock goes on so far
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("time");
    // The strip's expected width is the frame width times this value, divided by 100.
    QTest::addColumn<int>("strip"); // per cent of the frame

    QTest::newRow("5 of 10") << qint64(-1) << 10 << qint64(5) << qint64(10)
                             << QStringLiteral("50% Completed")
                             << QStringLiteral("Time Remaining : 00:00:20") << 50;
    QTest::newRow("7 of 10") << qint64(-1) << 10 << qint64(7) << qint64(10)
                             << QStringLiteral("70% Completed")
                             << QStringLiteral("Time Remaining : 00:00:09") << 70;
    // A report at the start, followed by a later one ten seconds on, ends in a zero remaining time
    // instead of a new estimate.
    QTest::newRow("20 of 30 keeps the estimate of 15 of 30")
        << qint64(15) << 10 << qint64(20) << qint64(30) << QStringLiteral("66% Completed")
        << QStringLiteral("Time Remaining : 00:00:00") << 66;
    // A value past the maximum is shown as 100%, and the strip fills the whole frame.
    QTest::newRow("11 of 10") << qint64(-1) << 10 << qint64(11) << qint64(10)
                              << QStringLiteral("100% Completed")
                              << QStringLiteral("Time Remaining : 00:00:00") << 100;
    // Too little measured to tell: nothing is guessed.
    QTest::newRow("0 of 10 after 10 s")
        << qint64(-1) << 10 << qint64(0) << qint64(10) << QStringLiteral("0% Completed")
        << QStringLiteral("Processing ...") << 0;
    // After 2 s one step of 100 still shows no time, but after 3 s it does, so a minimum measured
    // span decides when an estimate is first shown.
    QTest::newRow("1 of 100 after 2 s")
        << qint64(-1) << 2 << qint64(1) << qint64(100) << QStringLiteral("1% Completed")
        << QStringLiteral("Processing ...") << 1;
    QTest::newRow("1 of 100 after 3 s")
        << qint64(-1) << 3 << qint64(1) << qint64(100) << QStringLiteral("1% Completed")
        << QStringLiteral("Time Remaining : 00:09:54") << 1;
}

void tst_frmPGB::progress()
{
    QFETCH(qint64, before);
    QFETCH(int, seconds);
    QFETCH(qint64, value);
    QFETCH(qint64, maximum);
    QFETCH(QString, percent);
    QFETCH(QString, time);
    QFETCH(int, strip);

    ScriptedUi &scripted = m_home->ui();
    frmPGB w;
    w.show();
    if (before >= 0)
        w.Progress(before, maximum, QStringLiteral("Δημιουργία HTML !!!"));
    // Moves the scripted clock on, so that the second report sees exactly this many seconds since
    // the window started.
    scripted.advance(seconds);
    // The test passes a copy of the maximum so it can check that Progress leaves the caller's
    // value unchanged.
    const qint64 callersMaximum = maximum;
    w.Progress(value, callersMaximum, QStringLiteral("Δημιουργία HTML !!!"));
    QCOMPARE(callersMaximum, maximum);
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("lblPerc"))->text(), percent);
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("lblTime"))->text(), time);
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("lblHeader"))->text(),
             QStringLiteral("Δημιουργία HTML !!!"));
    const auto *frame = Support::child<QWidget>(&w, QStringLiteral("Picture1"));
    const auto *bar = Support::child<QWidget>(&w, QStringLiteral("chkPrg"));
    // Integer arithmetic truncates here, just as the percentage label does: 20 of 30 gives 66, not
    // 67.
    QCOMPARE(bar->width(), frame->width() * strip / 100);
}

void tst_frmPGB::emptyHeadingShowsTheGeneralOne()
{
    frmPGB w;
    // The heading reads "Busy ..." before any report. A call with no heading then changes it to
    // the longer general text.
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("lblHeader"))->text(),
             QStringLiteral("Busy ..."));
    w.Progress(1, 4);
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("lblHeader"))->text(),
             QStringLiteral("Busy Processing...Please wait"));
}

// No count, no time: the heading and a strip that moves, never "0%" with a time it cannot know.
void tst_frmPGB::stepThatCannotCountShowsABusyStrip()
{
    ScriptedUi &scripted = m_home->ui();
    frmPGB w;
    w.show();
    w.Progress(3, 10, QStringLiteral("Πρώτο"));
    scripted.advance(10);
    // A maximum of zero cannot be counted. Both labels empty, and the strip shrinks to a fifth of
    // the frame.
    w.Progress(0, 0, QStringLiteral("Αντίγραφο ασφαλείας..."));
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("lblHeader"))->text(),
             QStringLiteral("Αντίγραφο ασφαλείας..."));
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("lblPerc"))->text(), QString());
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("lblTime"))->text(), QString());
    const auto *frame = Support::child<QWidget>(&w, QStringLiteral("Picture1"));
    const auto *bar = Support::child<QWidget>(&w, QStringLiteral("chkPrg"));
    QCOMPARE(bar->width(), frame->width() / 5);
    const int x = bar->x();
    // The busy strip moves over time, so the test waits up to two seconds for its x position to
    // change.
    QTRY_VERIFY_WITH_TIMEOUT(bar->x() != x, 2000);
    // A count again: the strip grows from the left.
    w.Progress(1, 2, QStringLiteral("Δεύτερο"));
    // A counted report pins the strip to the left edge again and sizes it by the percentage, here
    // half the frame.
    QCOMPARE(bar->x(), 0);
    QCOMPARE(bar->width(), frame->width() / 2);
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("lblPerc"))->text(),
             QStringLiteral("50% Completed"));
}

QTEST_MAIN(tst_frmPGB)
#include "tst_frmPGB.moc"
