#include "kit/OffThread.h"
#include "kit/frmPGB.h"
#include "support/Support.h"
#include "support/TestData.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

class tst_offthread : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { startFixture(Data::None); }
    void cleanup() { finishFixture(); }

    void jobKeepsTheWindowLiveAndShowsItsSteps();
    void noLoopOfItsOwnDuringAJob();
    void cancelStopsTheJob();
    void cancelBreaksOffWithTheClick();
    void escapeIsTheCancel();
    void windowManagerCloseCancelsAndNoJobRunsTwice();
    void theOwnerWaitsGreyedAndItsGoingDropsTheHandler();
    void pastTheReturnCancelIsGreyedWithTheReason();
    void cancelBreaksOffARunningStatement_data();
    void cancelBreaksOffARunningStatement();
    void cancelBreaksOffTheConnectionsStatement();
    void aFileThatCannotBeOpenedIsSaidOnce_data();
    void aFileThatCannotBeOpenedIsSaidOnce();
};

namespace {

QWidget *progressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPGB") && w->isVisible())
            return w;
    return nullptr;
}

// How a job of the test ended, once its handler has run.
struct Told
{
    bool over = false;
    OffThread::Ended ended;
    std::function<void(const OffThread::Ended &)> handler()
    {
        return [this](const OffThread::Ended &e) {
            over = true;
            ended = e;
        };
    }
};

} // namespace

// The start and the end of a job, and everything between, wait on the window's thread no
// longer than an idle loop does: the start returns at once, the steps arrive in order.
void tst_offthread::jobKeepsTheWindowLiveAndShowsItsSteps()
{
    {
        // The first window of a test process loads the faces and icons, which the program has
        // long done when a job starts.
        frmPGB first;
        first.show();
        QCoreApplication::processEvents();
    }
    const qint64 idle = Support::idleGapMs();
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
    auto handed = std::make_shared<QList<int>>();
    Told told;
    // The work takes its first step only once the call has returned: a call that waited for the
    // work would find the gate shut for good (bounded, so that fault fails rather than hangs).
    auto returned = std::make_shared<std::atomic<bool>>(false);
    auto gateWasOpen = std::make_shared<std::atomic<bool>>(false);
    QVERIFY(OffThread::start(
        this, OffThread::Shown{QStringLiteral("Έλεγχος..."), true, {}},
        [handed, returned, gateWasOpen](OffThread::Job &job) {
            for (int wait = 0; wait < 1000 && !returned->load(); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            gateWasOpen->store(returned->load());
            for (int i = 1; i <= 6; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(120));
                job.progress(i, 6, i <= 3 ? QStringLiteral("Πρώτο") : QStringLiteral("Δεύτερο"));
                job.toWindow([handed, i] { *handed << i; });
            }
        },
        told.handler()));
    // The call returned before the work's first step.
    returned->store(true);
    QVERIFY(handed->isEmpty());
    QVERIFY(progressWindow());
    QTRY_VERIFY_WITH_TIMEOUT(told.over, 30000);
    QVERIFY(gateWasOpen->load());
    look.stop();
    QVERIFY(told.ended.whole);
    QVERIFY(!told.ended.stopRefused);
    // Every step reached the window before the end.
    QCOMPARE(*handed, (QList<int>{1, 2, 3, 4, 5, 6}));
    QString why;
    QVERIFY2(Support::liveAsIdle(gap.longest(), idle, &why), qPrintable(why));
    QVERIFY(seen.contains(QStringLiteral("Έλεγχος...")));
    QVERIFY(seen.contains(QStringLiteral("Πρώτο")));
    QVERIFY(seen.contains(QStringLiteral("Δεύτερο")));
    QVERIFY(!progressWindow());
    QVERIFY(!OffThread::jobRunning());
}

// The window's own event loop is the only one: nothing in the job layer enters a loop of its own
// while a job starts, runs, reports, is stopped and ends. Looked at from a timer of the window's
// thread, at every turn, and at the end's handler.
void tst_offthread::noLoopOfItsOwnDuringAJob()
{
    const int outside = QThread::currentThread()->loopLevel();
    int deepest = outside;
    QTimer look;
    look.setInterval(0);
    connect(&look, &QTimer::timeout, this,
            [&] { deepest = std::max(deepest, QThread::currentThread()->loopLevel()); });
    look.start();
    Told told;
    int atTheEnd = -1;
    Support::cancelWhenProgressShows(this, 200);
    QVERIFY(OffThread::start(
        this, {QStringLiteral("Εργασία"), true, {}},
        [](OffThread::Job &job) {
            for (int i = 0; i < 1000 && !job.stopAsked(); ++i) {
                job.progress(i, 1000);
                job.toWindow([] {});
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        },
        [&](const OffThread::Ended &ended) {
            atTheEnd = QThread::currentThread()->loopLevel();
            told.handler()(ended);
        }));
    deepest = std::max(deepest, QThread::currentThread()->loopLevel());
    // Turned here by hand, as the program's own loop would, never from inside the layer.
    QTRY_VERIFY_WITH_TIMEOUT(told.over, 30000);
    look.stop();
    QVERIFY(!told.ended.whole);
    QCOMPARE(deepest, outside);
    QCOMPARE(atTheEnd, outside);
}

void tst_offthread::cancelStopsTheJob()
{
    auto steps = std::make_shared<std::atomic<int>>(0);
    auto brokenOff = std::make_shared<std::atomic<bool>>(false);
    Support::cancelWhenProgressShows(this, 100);
    QElapsedTimer clock;
    clock.start();
    Told told;
    QVERIFY(OffThread::start(
        this, {QStringLiteral("Εργασία"), true, [brokenOff] { *brokenOff = true; }},
        [steps](OffThread::Job &job) {
            while (!job.stopAsked() && *steps < 1000) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                ++*steps;
            }
        },
        told.handler()));
    QTRY_VERIFY_WITH_TIMEOUT(told.over, 30000);
    QVERIFY(!told.ended.whole);
    QVERIFY(*brokenOff);
    QVERIFY2(*steps < 1000, "the job ran to its end");
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

void tst_offthread::cancelBreaksOffWithTheClick()
{
    // A statement under way is broken off as the user clicks, not at the next look at the stop;
    // the window greys its button and says it is stopping with the click.
    auto brokenOff = std::make_shared<std::atomic<bool>>(false);
    bool brokenAtTheClick = false;
    bool greyedAtTheClick = false;
    QString saidAtTheClick;
    Support::onceReady(
        this, [] { return progressWindow() != nullptr; },
        [&] {
            auto *cancel = progressWindow()->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
            cancel->click();
            brokenAtTheClick = *brokenOff;
            greyedAtTheClick = !cancel->isEnabled();
            saidAtTheClick =
                progressWindow()->findChild<QLabel *>(QStringLiteral("lblTime"))->text();
        });
    Told told;
    QVERIFY(OffThread::start(
        this, {QStringLiteral("Εργασία"), true, [brokenOff] { *brokenOff = true; }},
        [](OffThread::Job &job) {
            while (!job.stopAsked())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        },
        told.handler()));
    QTRY_VERIFY_WITH_TIMEOUT(told.over, 30000);
    QVERIFY(!told.ended.whole);
    QVERIFY(brokenAtTheClick);
    QVERIFY(greyedAtTheClick);
    QCOMPARE(saidAtTheClick, QStringLiteral("Η εργασία σταματά..."));
}

// Escape, typed where the keys go while the progress window is in front, is its "Ακύρωση".
void tst_offthread::escapeIsTheCancel()
{
    QMainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    bool typed = false;
    Support::onceReady(
        this,
        [] {
            QWidget *w = progressWindow();
            return w && QApplication::focusWidget() && QApplication::focusWidget()->window() == w;
        },
        [&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            typed = true;
        });
    Told told;
    QVERIFY(OffThread::start(
        this, {QStringLiteral("Εργασία"), true, {}},
        [](OffThread::Job &job) {
            for (int i = 0; i < 2000 && !job.stopAsked(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        },
        told.handler()));
    QTRY_VERIFY_WITH_TIMEOUT(told.over, 30000);
    QVERIFY(typed);
    QVERIFY(!told.ended.whole);
}

// The window manager's close (WM_DELETE_WINDOW) on the progress window answers as "Ακύρωση":
// the window stays, holding no other window, until the job has ended; the command that started
// it is greyed meanwhile and starts nothing, and works again once the job has ended.
void tst_offthread::windowManagerCloseCancelsAndNoJobRunsTwice()
{
    QMainWindow main;
    QAction *command =
        main.menuBar()->addMenu(QStringLiteral("Εργασίες"))->addAction(QStringLiteral("Εργασία"));
    main.show();
    int started = 0;
    int refused = 0;
    auto brokenOff = std::make_shared<std::atomic<bool>>(false);
    Told told;
    connect(command, &QAction::triggered, this, [&] {
        told = {};
        if (!OffThread::start(
                &main, {QStringLiteral("Εργασία"), true, [brokenOff] { *brokenOff = true; }},
                [](OffThread::Job &job) {
                    while (!job.stopAsked())
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    // Winding down takes a while: the window must stay meanwhile.
                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                },
                told.handler())) {
            ++refused;
            return;
        }
        ++started;
    });
    bool stayed = false;
    bool greyed = false;
    bool holdsNothing = false;
    Support::onceReady(
        this, [] { return progressWindow() != nullptr; },
        [&] {
            QWidget *w = progressWindow();
            QCloseEvent close;
            QApplication::sendEvent(w, &close);
            QCoreApplication::processEvents();
            stayed = !close.isAccepted() && w->isVisible();
            holdsNothing = w->windowModality() == Qt::NonModal &&
                           !QApplication::activeModalWidget() && main.isEnabled();
            greyed = !command->isEnabled();
            // Whatever reaches the command meanwhile starts nothing.
            command->trigger();
            QVERIFY(!OffThread::start(
                this, {QStringLiteral("Άλλη"), true, {}},
                [](OffThread::Job &) { QFAIL("a second job ran"); },
                [](const OffThread::Ended &) { QFAIL("a second job ended"); }));
        });
    command->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(told.over, 30000);
    QVERIFY(!told.ended.whole);
    QVERIFY(*brokenOff);
    QVERIFY(stayed);
    QVERIFY(holdsNothing);
    QVERIFY(greyed);
    QCOMPARE(started, 1);
    QCOMPARE(refused, 0);
    QVERIFY(!progressWindow());
    // Once ended, the command is there again.
    QVERIFY(command->isEnabled());
    Support::onceReady(
        this, [] { return progressWindow() != nullptr; },
        [] { progressWindow()->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click(); });
    command->trigger();
    QCOMPARE(started, 2);
    QTRY_VERIFY_WITH_TIMEOUT(told.over, 30000);
}

// The window that started a job waits greyed until it ends, the others stay live (unless the
// job writes the file); a handler whose window has gone is not run.
void tst_offthread::theOwnerWaitsGreyedAndItsGoingDropsTheHandler()
{
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto *owner = new QWidget;
    auto *other = new QWidget;
    QMdiSubWindow *ownerWindow = area->addSubWindow(owner);
    QMdiSubWindow *otherWindow = area->addSubWindow(other);
    main.show();
    for (const bool writes : {false, true}) {
        auto go = std::make_shared<std::atomic<bool>>(false);
        Told told;
        QVERIFY(OffThread::start(
            owner, {QStringLiteral("Εργασία"), true, {}, writes},
            [go](OffThread::Job &) {
                while (!*go)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            },
            told.handler()));
        QVERIFY(!ownerWindow->isEnabled());
        QCOMPARE(otherWindow->isEnabled(), !writes);
        QVERIFY(main.isEnabled());
        *go = true;
        QTRY_VERIFY_WITH_TIMEOUT(told.over, 30000);
        QVERIFY(told.ended.whole);
        QVERIFY(ownerWindow->isEnabled());
        QVERIFY(otherWindow->isEnabled());
    }
    auto go = std::make_shared<std::atomic<bool>>(false);
    Told told;
    QVERIFY(OffThread::start(
        other, {QStringLiteral("Εργασία"), true, {}},
        [go](OffThread::Job &) {
            while (!*go)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        },
        told.handler()));
    delete otherWindow;
    *go = true;
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QVERIFY(!told.over);
}

// Past the point after which a stop would leave less than it found, "Ακύρωση" is greyed and says
// why before the step runs; a close then stops nothing and the job reports its end.
void tst_offthread::pastTheReturnCancelIsGreyedWithTheReason()
{
    const QString reason = QStringLiteral("η διαγραφή δεν σταματά πια: τελειώνει σε λίγο");
    std::atomic<bool> seen = false;
    std::atomic<bool> passed = false;
    QString shown;
    bool greyed = false;
    Support::onceReady(
        this,
        [&] {
            return passed && progressWindow() &&
                   !progressWindow()
                        ->findChild<QPushButton *>(QStringLiteral("cmdCancel"))
                        ->isEnabled();
        },
        [&] {
            QWidget *w = progressWindow();
            shown = w->findChild<QLabel *>(QStringLiteral("lblTime"))->text();
            greyed = true;
            QCloseEvent close;
            QApplication::sendEvent(w, &close);
            seen = true;
        });
    bool stopAskedAfter = true;
    Told told;
    QVERIFY(OffThread::start(
        this, {QStringLiteral("Εργασία"), true, [] { QFAIL("broken off past the return"); }},
        [&](OffThread::Job &job) {
            job.step(QStringLiteral("Διαγραφή"));
            passed = job.pastReturn(reason);
            for (int i = 0; i < 1000 && !seen; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            stopAskedAfter = job.stopAsked();
        },
        told.handler()));
    QTRY_VERIFY_WITH_TIMEOUT(told.over, 30000);
    const bool done = told.ended.whole;
    QVERIFY(passed);
    QVERIFY(greyed);
    QCOMPARE(shown, reason);
    QVERIFY(!stopAskedAfter);
    QVERIFY(done);
}

void tst_offthread::cancelBreaksOffARunningStatement_data()
{
    QTest::addColumn<int>("cancelAfterMs");
    // While the statement runs, and before it starts (the break waits for it).
    QTest::newRow("under way") << 300;
    QTest::newRow("before it starts") << 0;
}

// A statement that would count for hours: only the break inside the engine ends it.
const QString &countForHours()
{
    static const QString sql = QStringLiteral(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 100000000000) "
        "SELECT count(*) FROM c");
    return sql;
}

// One statement that would count for hours: only the break inside the engine ends it.
void tst_offthread::cancelBreaksOffARunningStatement()
{
    QFETCH(int, cancelAfterMs);
    OffThread::StatementBreak statements;
    std::atomic<bool> started = false;
    QString error;
    bool ended = false;
    Support::onceReady(
        this, [&] { return progressWindow() && (cancelAfterMs == 0 || started); },
        [&, cancelAfterMs] {
            QTimer::singleShot(cancelAfterMs, this, [] {
                if (QWidget *w = progressWindow())
                    w->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
            });
        });
    Told told;
    QVERIFY(OffThread::start(
        this, {QStringLiteral("Μέτρηση"), true, [&] { statements.breakOff(); }},
        [&](OffThread::Job &job) {
            const QString name = QStringLiteral("tst_offthread_count");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(QStringLiteral(":memory:"));
                if (!db.open())
                    return;
                statements.hold(db);
                if (cancelAfterMs == 0)
                    while (!job.stopAsked())
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                started = true;
                QSqlQuery q(db);
                ended = q.exec(countForHours());
                error = q.lastError().text();
                statements.release();
            }
            QSqlDatabase::removeDatabase(name);
        },
        told.handler()));
    QTRY_VERIFY_WITH_TIMEOUT(told.over, 30000);
    const bool done = told.ended.whole;
    QVERIFY(!done);
    QVERIFY2(!ended, "the statement ran to its end");
    QVERIFY2(error.contains(QStringLiteral("interrupt"), Qt::CaseInsensitive), qPrintable(error));
}

// A job over the program's file breaks its statements off at the Cancel with no break of the
// work's own.
void tst_offthread::cancelBreaksOffTheConnectionsStatement()
{
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    std::atomic<bool> started = false;
    QString error;
    bool ended = false;
    Support::onceReady(
        this, [&] { return progressWindow() && started; },
        [this] {
            QTimer::singleShot(300, this, [] {
                if (QWidget *w = progressWindow())
                    w->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
            });
        });
    Told told;
    QVERIFY(OffThread::withConnection(
        this, {QStringLiteral("Μέτρηση"), true, {}}, data.mainFile(),
        [&](OffThread::Job &, const QSqlDatabase &db) {
            started = true;
            QSqlQuery q(db);
            ended = q.exec(countForHours());
            error = q.lastError().text();
        },
        told.handler()));
    QTRY_VERIFY_WITH_TIMEOUT(told.over, 30000);
    const bool done = told.ended.whole;
    QVERIFY(!done);
    QVERIFY2(!ended, "the statement ran to its end");
    QVERIFY2(error.contains(QStringLiteral("interrupt"), Qt::CaseInsensitive), qPrintable(error));
}

void tst_offthread::aFileThatCannotBeOpenedIsSaidOnce_data()
{
    QTest::addColumn<bool>("missing");
    QTest::addColumn<bool>("boxHandedOver");
    QTest::newRow("missing, the kit's box") << true << false;
    QTest::newRow("missing, the session's box") << true << true;
    QTest::newRow("not a database, the kit's box") << false << false;
    QTest::newRow("not a database, the session's box") << false << true;
}

// The job says why the file could not be opened, once, and its work never runs on a
// connection that is not there; the caller has nothing more to say.
void tst_offthread::aFileThatCannotBeOpenedIsSaidOnce()
{
    QFETCH(bool, missing);
    QFETCH(bool, boxHandedOver);
    const QString file = QDir(m_home->dataFolder()).filePath(QStringLiteral("kordalin.mdb"));
    if (!missing) {
        QDir().mkpath(m_home->dataFolder());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    QStringList said;
    if (boxHandedOver)
        OffThread::setOpenFailureBox([&said](const QString &error) { said << error; });
    bool ran = false;
    Told told;
    QVERIFY(OffThread::withConnection(
        this, {QStringLiteral("Ανάγνωση καρτελών..."), true, {}}, file,
        [&](OffThread::Job &, const QSqlDatabase &) { ran = true; }, told.handler()));
    QTRY_VERIFY_WITH_TIMEOUT(told.over, 30000);
    const bool done = told.ended.whole;
    QVERIFY(!done);
    QVERIFY(!ran);
    const QList<ScriptedUi::Message> boxes = m_home->ui().messages();
    if (boxHandedOver) {
        QCOMPARE(said.size(), 1);
        QVERIFY(!said.constFirst().trimmed().isEmpty());
        QVERIFY(boxes.isEmpty());
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.constFirst().icon, MsgIcon::Critical);
        QCOMPARE(boxes.constFirst().title, QStringLiteral("Μήνυμα λάθους"));
        QVERIFY(!boxes.constFirst().text.trimmed().isEmpty());
    }
    QVERIFY(!progressWindow());
}

QTEST_MAIN(tst_offthread)
#include "tst_offthread.moc"
