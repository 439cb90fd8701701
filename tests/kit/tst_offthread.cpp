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
#include <QMenuBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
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
    void windowManagerCloseCancelsAndNoJobRunsTwice();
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
    QString why;
    QVERIFY2(Support::liveAsIdle(gap.longest(), idle, &why), qPrintable(why));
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

// The window manager's close (WM_DELETE_WINDOW) during a job answers as "Ακύρωση": the window
// stays, modal, until the job has ended; the command that started it is greyed meanwhile and
// starts nothing, and works again once the job has ended.
void tst_offthread::windowManagerCloseCancelsAndNoJobRunsTwice()
{
    QMainWindow main;
    QAction *command =
        main.menuBar()->addMenu(QStringLiteral("Εργασίες"))->addAction(QStringLiteral("Εργασία"));
    main.show();
    int started = 0;
    bool ended = true;
    std::atomic<bool> brokenOff = false;
    bool result = true;
    connect(command, &QAction::triggered, this, [&] {
        ++started;
        ended = false;
        result = OffThread::withProgress(
            {QStringLiteral("Εργασία"), true, [&] { brokenOff = true; }}, [&](OffThread::Job &job) {
                while (!job.stopAsked())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // Winding down takes a while: the window must stay meanwhile.
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
            });
        ended = true;
    });
    bool stayed = false;
    bool greyed = false;
    Support::onceReady(
        this, [] { return progressWindow() != nullptr; },
        [&] {
            QWidget *w = progressWindow();
            QCloseEvent close;
            QApplication::sendEvent(w, &close);
            QCoreApplication::processEvents();
            stayed =
                !close.isAccepted() && w->isVisible() && QApplication::activeModalWidget() == w;
            greyed = !command->isEnabled();
            // Whatever reaches the command meanwhile starts nothing.
            command->trigger();
            QVERIFY(!OffThread::withProgress({QStringLiteral("Άλλη"), true, {}},
                                             [](OffThread::Job &) { QFAIL("a second job ran"); }));
        });
    command->trigger();
    QVERIFY(ended);
    QVERIFY(!result);
    QVERIFY(brokenOff);
    QVERIFY(stayed);
    QVERIFY(greyed);
    QCOMPARE(started, 1);
    QVERIFY(!progressWindow());
    // Once ended, the command is there again.
    QVERIFY(command->isEnabled());
    Support::onceReady(
        this, [] { return progressWindow() != nullptr; },
        [] { progressWindow()->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click(); });
    command->trigger();
    QCOMPARE(started, 2);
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
    const bool done = OffThread::withProgress(
        {QStringLiteral("Εργασία"), true, [] { QFAIL("broken off past the return"); }},
        [&](OffThread::Job &job) {
            job.step(QStringLiteral("Διαγραφή"));
            passed = job.pastReturn(reason);
            for (int i = 0; i < 1000 && !seen; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            stopAskedAfter = job.stopAsked();
        });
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
    const bool done = OffThread::withProgress(
        {QStringLiteral("Μέτρηση"), true, [&] { statements.breakOff(); }},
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
        });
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
    const bool done =
        OffThread::withConnection({QStringLiteral("Μέτρηση"), true, {}}, data.mainFile(),
                                  [&](OffThread::Job &, const QSqlDatabase &db) {
                                      started = true;
                                      QSqlQuery q(db);
                                      ended = q.exec(countForHours());
                                      error = q.lastError().text();
                                  });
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
    const bool done =
        OffThread::withConnection({QStringLiteral("Ανάγνωση καρτελών..."), true, {}}, file,
                                  [&](OffThread::Job &, const QSqlDatabase &) { ran = true; });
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
