/*
 * Drives MDIMain through the fixture's scripted UI. Hooks::command replaces named commands with
 * lambdas that record into a local list. Support::onNextModal scripts the next modal dialog, and
 * pushAnswer queues the reply to the next message box. With these, each test can assert the order
 * of start-up windows, what closing asks and unloads, which menu items show or are enabled, how
 * the contacts naming is chosen and kept, and where child windows land. Recorder logs every close
 * it receives; click presses a named button.
 */
#include "kit/ChildWindow.h"
#include "kit/FillGuard.h"
#include "kit/OffThread.h"
#include "kit/ThreadedFill.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// A child window that notes its closing and may refuse it.
class Recorder : public QWidget
{
public:
    // log is owned by the test and must outlive the window; refuse makes every close fail.
    Recorder(const QString &name, QStringList *log, bool refuse = false)
        : m_log(log)
        , m_refuse(refuse)
    {
        setObjectName(name);
    }

protected:
    void closeEvent(QCloseEvent *e) override
    {
        // Logs before deciding, so a refusing window still appears in the log even though ignoring
        // the event keeps it open.
        m_log->append(objectName());
        if (m_refuse)
            e->ignore();
    }

private:
    QStringList *m_log;
    bool m_refuse;
};

void click(QWidget *dialog, const char *button)
{
    auto *b = dialog->findChild<QPushButton *>(QString::fromLatin1(button));
    // QVERIFY in a void helper fails the test and returns only from the helper, so the caller goes
    // on.
    QVERIFY(b);
    b->click();
}

} // namespace

// The main window: start-up order, bounds, closing, menus and naming.
class tst_mainwindow : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { startFixture(); }
    void cleanup() { finishFixture(); }

    void firstRunOrder_data();
    void firstRunOrder();
    void declinedAgreementEndsAtOnce();
    void settledUserSeesNoFirstRunWindow();
    void startUpWindowsFollowTheFirstPaint();
    void warmUpWaitsForTheStartUpFillsAndMenus();
    void captionAndStatusBar();
    void boundsDefaults();
    void boundsSavedUnlessMinimised_data();
    void boundsSavedUnlessMinimised();
    void exitNoKeepsWindow();
    void exitYesUnloadsNewestFirst();
    void childThatRefusesKeepsProgram();
    void exitCommandUnloadsReminderFirst();
    void closingDuringAJobAsksToStopIt_data();
    void closingDuringAJobAsksToStopIt();
    void readingCardsStaysLiveBesideAJobThatReads_data();
    void readingCardsStaysLiveBesideAJobThatReads();
    void logOffAsksNothing();
    void userPanelShowsMarkupAsText();
    void menuVisibility_data();
    void menuVisibility();
    void fixedItems();
    void naming_data();
    void naming();
    void choosingNamingIsRemembered();
    void laterCommandsWaitForTheirWindow();
    void childWindowsOnceEach();
    void closingAWindowBringsBackItsOpener_data();
    void closingAWindowBringsBackItsOpener();
    void largeChildWindowOpensWhole_data();
    void largeChildWindowOpensWhole();
    void placedWindowOpensWhole_data();
    void placedWindowOpensWhole();
    void helpOpensManual();
};

void tst_mainwindow::firstRunOrder_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("nameDay");
    QTest::addColumn<QStringList>("expected");
    // Empty strings leave the setting unset so its default applies; "0" turns that start-up window
    // off.
    QTest::newRow("defaults") << QString() << QString()
                              << QStringList{"agreement", "owner", "today", "nameday", "alarm"};
    QTest::newRow("today off") << "0"
                               << "1" << QStringList{"agreement", "owner", "nameday", "alarm"};
    QTest::newRow("name days off") << "1"
                                   << "0" << QStringList{"agreement", "owner", "today", "alarm"};
}

void tst_mainwindow::firstRunOrder()
{
    QFETCH(QString, today);
    QFETCH(QString, nameDay);
    QFETCH(QStringList, expected);
    if (!today.isEmpty())
        Settings::set(QStringLiteral("Options"), QStringLiteral("frmTodayShowStart"), today);
    if (!nameDay.isEmpty())
        Settings::set(QStringLiteral("Options"), QStringLiteral("frmNameDayStart"), nameDay);
    QStringList order;
    Hooks::command.set(QStringLiteral("frmTodayShow"), [&](MDIMain &) { order << "today"; });
    Hooks::command.set(QStringLiteral("frmNameDay"), [&](MDIMain &) { order << "nameday"; });
    Hooks::command.set(QStringLiteral("frmAlarm"), [&](MDIMain &) { order << "alarm"; });
    // Accepting the agreement opens the owner dialog from inside the click, so the owner handler
    // must be armed before Command1 is clicked or it would miss that dialog.
    Support::onNextModal([&](QWidget *agreement) {
        QCOMPARE(agreement->objectName(), QStringLiteral("frmAgreement"));
        QCOMPARE(agreement->windowTitle(), QStringLiteral("Άδεια χρήσης τελικού χρήστη"));
        order << "agreement";
        Support::onNextModal([&](QWidget *owner) {
            QCOMPARE(owner->objectName(), QStringLiteral("frmOwner"));
            order << "owner";
            // The typed owner name is what later appears as the stored Name setting.
            owner->findChild<QLineEdit *>(QStringLiteral("Text7_5"))->setText("Γιάννης Π.");
            click(owner, "Command1_1");
        });
        click(agreement, "Command1");
    });

    QPointer<MDIMain> m = loadedMain();
    QVERIFY(m);
    QCOMPARE(order, expected);
    // Accepting the agreement stores Agree = "OK".
    QCOMPARE(Settings::get("Settings", "Agree", QString()), QStringLiteral("OK"));
    QCOMPARE(Settings::get("Settings", "Name", QString()), QStringLiteral("Γιάννης Π."));
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_mainwindow::declinedAgreementEndsAtOnce()
{
    QStringList order;
    Hooks::command.set(QStringLiteral("frmTodayShow"), [&](MDIMain &) { order << "today"; });
    Hooks::command.set(QStringLiteral("frmAlarm"), [&](MDIMain &) { order << "alarm"; });
    Support::onNextModal([](QWidget *agreement) { click(agreement, "Command2"); });

    auto *m = new MDIMain;
    // Declining makes Load fail, so the window is deleted here by hand and none of the start-up
    // hooks run.
    QVERIFY(!m->Load());
    delete m;
    QVERIFY(MainMod::gNotAgreed);
    QVERIFY(order.isEmpty());
    // Nothing stored, nothing asked: no owner window, no exit question.
    QVERIFY(Settings::get("Settings", "Agree", QString()).isEmpty());
    QVERIFY(m_home->ui().messages().isEmpty());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void tst_mainwindow::settledUserSeesNoFirstRunWindow()
{
    settledUser();
    QPointer<MDIMain> m = loadedMain();
    QVERIFY(m);
    QVERIFY(m->isVisible());
    QCOMPARE(MDIMain::instance(), m.data());
}

void tst_mainwindow::startUpWindowsFollowTheFirstPaint()
{
    // At the program's start the frame reaches the screen before the start-up windows read.
    settledUser();
    QStringList order;
    Hooks::command.set(QStringLiteral("frmTodayShow"), [&](MDIMain &) { order << "today"; });
    Hooks::command.set(QStringLiteral("frmNameDay"), [&](MDIMain &) { order << "nameday"; });
    Hooks::command.set(QStringLiteral("frmAlarm"), [&](MDIMain &) { order << "alarm"; });
    struct Painted : QObject
    {
        QStringList *order;
        // Records only the first paint and returns false so painting proceeds normally.
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && !order->contains("painted"))
                *order << "painted";
            return false;
        }
    } painted;
    painted.order = &order;
    QPointer<MDIMain> m = new MDIMain;
    m->mdiArea()->viewport()->installEventFilter(&painted);
    // AfterFirstPaint defers the start-up commands, so nothing may run until the window is shown
    // and painted.
    QVERIFY(m->Load(MDIMain::StartUpWindows::AfterFirstPaint));
    QVERIFY(order.isEmpty());
    m->show();
    // QTRY is needed because the start-up commands follow the paint asynchronously.
    QTRY_COMPARE(order, (QStringList{"painted", "today", "nameday", "alarm"}));
    // Once only, whatever paints later.
    m->mdiArea()->viewport()->repaint();
    QTest::qWait(600);
    QCOMPARE(order.size(), 4);
}

void tst_mainwindow::warmUpWaitsForTheStartUpFillsAndMenus()
{
    // At the program's start the warm-up runs once, after the start-up windows have filled
    // (their fills read on a thread and turn the events meanwhile) and while no menu is open.
    settledUser();
    QStringList order;
    Hooks::command.set(QStringLiteral("frmTodayShow"), [&](MDIMain &) {
        order << "today";
        // Queued from the window's load, as theirs are: a slow read.
        QTimer::singleShot(0, [&order] {
            FillGuard guard;
            QVERIFY(guard.begin());
            // The read sleeps 300 ms on a thread, so "filled" preceding "warm-up" proves the
            // warm-up waited for it rather than running while the events turned.
            ThreadedFill::run<int>(
                MainMod::gConn(), guard,
                {[](const QSqlDatabase &, const ThreadedFill::Each<int> &each) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    each(1);
                    return Store::success(Store::Done{});
                }},
                [](QList<QList<int>> &&) {}, nullptr);
            // Nothing is pending after the fill, so the guard ends with Then::Nothing.
            QVERIFY(guard.end() == FillGuard::Then::Nothing);
            order << "filled";
        });
    });
    Hooks::warmUp.set([&] { order << "warm-up"; });
    QPointer<MDIMain> m = new MDIMain;
    QVERIFY(m->Load(MDIMain::StartUpWindows::AfterFirstPaint));
    m->show();
    QTRY_COMPARE(order, (QStringList{"today", "filled", "warm-up"}));
    // Waiting another 300 ms checks that the warm-up ran only once.
    QTest::qWait(300);
    QCOMPARE(order.size(), 3);
    delete m;

    // A menu the user has open holds it back until it closes.
    order.clear();
    Hooks::command.set(QStringLiteral("frmTodayShow"), [&](MDIMain &) { order << "today"; });
    m = new MDIMain;
    QVERIFY(m->Load(MDIMain::StartUpWindows::AfterFirstPaint));
    m->show();
    QTRY_COMPARE(order, QStringList{"today"});
    auto *menu = m->findChild<QMenu *>(QStringLiteral("mnuAddress"));
    QVERIFY(menu);
    // While this popup is open the warm-up must stay held back; it runs only once the menu closes.
    menu->popup(m->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::qWait(300);
    QCOMPARE(order, QStringList{"today"});
    menu->close();
    QTRY_COMPARE(order, (QStringList{"today", "warm-up"}));
    delete m;

    // A load that opens the start-up windows at once (not the program's start) warms nothing.
    order.clear();
    m = new MDIMain;
    // WithLoad opens the start-up windows during Load itself, and even after 300 ms no warm-up
    // follows.
    QVERIFY(m->Load(MDIMain::StartUpWindows::WithLoad));
    m->show();
    QTest::qWait(300);
    QCOMPARE(order, QStringList{"today"});
}

void tst_mainwindow::captionAndStatusBar()
{
    settledUser();
    // The fixture's clock drives the status bar, and the seconds are dropped from the time panel.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 30)));
    QPointer<MDIMain> m = loadedMain();
    QCOMPARE(m->windowTitle(), QStringLiteral("Brantwell Kordalin Ver. 1.0.0"));
    QCOMPARE(m->findChild<QLabel *>("StatusBar1_1")->text(), QStringLiteral("07/03/2026"));
    QCOMPARE(m->findChild<QLabel *>("StatusBar1_2")->text(), QStringLiteral("09:05"));
    // No user panel is made while user log-in is off.
    QCOMPARE(m->findChild<QLabel *>("StatusBar1_3"), nullptr);
}

void tst_mainwindow::boundsDefaults()
{
    settledUser();
    QPointer<MDIMain> m = loadedMain();
    // Without stored bounds the window takes fixed twip defaults converted to pixels.
    QCOMPARE(m->pos(), QPoint(Twips::toPx(105), Twips::toPx(45)));
    QCOMPARE(m->size(), QSize(Twips::toPx(11655), Twips::toPx(8445)));
}

void tst_mainwindow::boundsSavedUnlessMinimised_data()
{
    QTest::addColumn<bool>("minimised");
    QTest::newRow("normal") << false;
    QTest::newRow("minimised") << true;
}

void tst_mainwindow::boundsSavedUnlessMinimised()
{
    QFETCH(bool, minimised);
    settledUser();
    Settings::set("Settings", "MainLeft", "1500");
    Settings::set("Settings", "MainTop", "750");
    Settings::set("Settings", "MainWidth", "9000");
    Settings::set("Settings", "MainHeight", "6000");
    QPointer<MDIMain> m = loadedMain();
    // The stored twips convert at 15 per pixel in this setup: 1500 → 100, 750 → 50, 9000 → 600,
    // 6000 → 400.
    QCOMPARE(m->pos(), QPoint(100, 50));
    QCOMPARE(m->size(), QSize(600, 400));
    m->move(40, 30);
    m->resize(700, 500);
    if (minimised)
        m->showMinimized();
    // Closing asks the exit question, and Yes lets the close go through and save the bounds.
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    QVERIFY(m->close());
    // When the window is normal, the new bounds are saved: 40 × 15 = 600, 30 × 15 = 450, 700 × 15
    // = 10500, 500 × 15 = 7500. When minimised, the earlier stored values are kept.
    const QStringList expected = minimised ? QStringList{"1500", "750", "9000", "6000"}
                                           : QStringList{"600", "450", "10500", "7500"};
    QCOMPARE((QStringList{Settings::get("Settings", "MainLeft", ""),
                          Settings::get("Settings", "MainTop", ""),
                          Settings::get("Settings", "MainWidth", ""),
                          Settings::get("Settings", "MainHeight", "")}),
             expected);
}

void tst_mainwindow::exitNoKeepsWindow()
{
    settledUser();
    QPointer<MDIMain> m = loadedMain();
    m_home->ui().pushAnswer(MsgAnswer::No);
    // Answering No makes close return false. The window survives the deferred deletes, and no
    // bounds are saved.
    QVERIFY(!m->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m);
    QVERIFY(m->isVisible());
    const ScriptedUi::Message q = m_home->ui().lastMessage();
    QCOMPARE(q.text, QStringLiteral("Είστε σίγουρος για έξοδο απο το πρόγραμμα; "));
    QCOMPARE(q.buttons, MsgButtons::YesNo);
    QCOMPARE(q.icon, MsgIcon::Question);
    QCOMPARE(q.title, QStringLiteral("Ερώτηση..."));
    QVERIFY(Settings::get("Settings", "MainLeft", QString()).isEmpty());
}

void tst_mainwindow::exitYesUnloadsNewestFirst()
{
    settledUser();
    QPointer<MDIMain> m = loadedMain();
    QStringList closed;
    m->showChild(new Recorder("first", &closed));
    m->showChild(new Recorder("second", &closed));
    m->showChild(new Recorder("third", &closed));
    m->showChild(m->childWindow("first")); // bringing forward does not change load order
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    QVERIFY(m->close());
    // Children unload in reverse load order, whatever the stacking order.
    QCOMPARE(closed, (QStringList{"third", "second", "first"}));
}

void tst_mainwindow::childThatRefusesKeepsProgram()
{
    settledUser();
    QPointer<MDIMain> m = loadedMain();
    QStringList closed;
    m->showChild(new Recorder("keeps", &closed, true));
    m->showChild(new Recorder("goes", &closed));
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    // The newest child closes first. The refusing one then stops the whole close, so the program
    // stays and saves no bounds.
    QVERIFY(!m->close());
    QCOMPARE(closed, (QStringList{"goes", "keeps"}));
    QVERIFY(m->isVisible());
    QVERIFY(m->childWindow("keeps"));
    QVERIFY(Settings::get("Settings", "MainLeft", QString()).isEmpty());
}

void tst_mainwindow::exitCommandUnloadsReminderFirst()
{
    settledUser();
    QStringList closed;
    Hooks::command.set("frmAlarm",
                       [&](MDIMain &main) { main.addChild(new Recorder("frmAlarm", &closed)); });
    QPointer<MDIMain> m = loadedMain();
    QVERIFY(m->childWindow("frmAlarm"));
    QVERIFY(!m->childWindow("frmAlarm")->isVisible());
    m_home->ui().pushAnswer(MsgAnswer::No);
    // The exit command unloads the reminder before asking, so even after No it is gone while the
    // main window stays.
    m->menuItem("mnuExit")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(closed, QStringList{"frmAlarm"});
    QVERIFY(m && m->isVisible());
    QCOMPARE(m->childWindow("frmAlarm"), nullptr);
}

void tst_mainwindow::closingDuringAJobAsksToStopIt_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<bool>("pastReturn");
    QTest::newRow("window's close, yes") << false << MsgAnswer::Yes << false;
    QTest::newRow("window's close, no") << false << MsgAnswer::No << false;
    QTest::newRow("window's close, yes, past its return") << false << MsgAnswer::Yes << true;
    QTest::newRow("Έξοδος, yes") << true << MsgAnswer::Yes << false;
    QTest::newRow("Έξοδος, no") << true << MsgAnswer::No << false;
    QTest::newRow("Έξοδος, yes, past its return") << true << MsgAnswer::Yes << true;
}

// Closing the program while a job runs asks whether to stop it: yes stops the job (one past its
// point of no return finishes) and the program closes after it has ended, asking nothing more;
// no keeps the job and the program running.
void tst_mainwindow::closingDuringAJobAsksToStopIt()
{
    QFETCH(bool, byMenu);
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, pastReturn);
    settledUser();
    QPointer<MDIMain> m = loadedMain();
    QStringList closed;
    m->showChild(new Recorder("open", &closed));
    QPointer<QAction> exit = m->menuItem("mnuExit");

    // The job steps until it is stopped; one past its return goes on for a set number of steps
    // after the question.
    constexpr int StepsToEnd = 40;
    // Shared with the job's thread, hence atomic.
    std::atomic<int> stepsAfter = 0;
    std::atomic<bool> asked = false;
    bool exitUsable = false;
    bool othersGreyed = false;
    // The action waits until the progress window frmPGB is visible and, for a job past its return,
    // until its cmdCancel has been greyed.
    Support::onceReady(
        m,
        [pastReturn] {
            // Past its return once the progress window has greyed its Cancel.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmPGB") && w->isVisible())
                    return !pastReturn ||
                           !w->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->isEnabled();
            return false;
        },
        [&] {
            // Captured at the moment of asking: Exit stays usable while other items such as About
            // are greyed.
            exitUsable = exit->isEnabled();
            othersGreyed = !m->menuItem("mnuAbout")->isEnabled();
            m_home->ui().pushAnswer(answer);
            if (byMenu) {
                // A click on the menu bar's item, through the main window as the window system
                // hands it over: a modal window would hold it back.
                QMenuBar *bar = m->menuBar();
                // The item's centre is mapped from the menu bar into main-window coordinates,
                // because the click goes to the window handle.
                const QPoint at = bar->mapTo(m, bar->actionGeometry(exit).center());
                QTest::mouseClick(m->windowHandle(), Qt::LeftButton, {}, at);
            } else {
                QCloseEvent close;
                QApplication::sendEvent(m, &close);
                // The close is refused for now whatever the answer; with Yes the program closes
                // only after the job has ended.
                QVERIFY(!close.isAccepted());
            }
            asked = true;
            QVERIFY(m && m->isVisible());
            // With No the job keeps running, so it is cancelled through the progress window after
            // 300 ms for the test to end.
            if (answer == MsgAnswer::No)
                Support::cancelWhenProgressShows(m, 300);
        });
    bool over = false;
    bool done = false;
    QVERIFY(OffThread::start(
        this, {QStringLiteral("Εργασία..."), true, {}},
        [&](OffThread::Job &job) {
            if (!pastReturn) {
                while (!job.stopAsked())
                    QThread::msleep(10);
                return;
            }
            if (!job.pastReturn(QStringLiteral("δεν σταματά πια")))
                return;
            // Steps begin only once the question has been asked, so reaching all 40 steps proves
            // that Yes did not cut the job short.
            while (!asked)
                QThread::msleep(10);
            for (; stepsAfter < StepsToEnd; ++stepsAfter)
                QThread::msleep(10);
        },
        [&](const OffThread::Ended &ended) {
            over = true;
            // whole is expected true only for the job past its return.
            done = ended.whole;
        }));
    QTRY_VERIFY_WITH_TIMEOUT(over, 30000);
    QVERIFY(exitUsable);
    QVERIFY(othersGreyed);
    const QList<ScriptedUi::Message> question = m_home->ui().messages();
    // One message only: after Yes no exit question follows.
    QCOMPARE(question.size(), 1);
    QCOMPARE(question.first().text,
             QStringLiteral("Μια εργασία βρίσκεται σε εξέλιξη. Να σταματήσει και να κλείσει το "
                            "πρόγραμμα;"));
    QCOMPARE(question.first().buttons, MsgButtons::YesNo);
    QCOMPARE(done, pastReturn);
    if (pastReturn)
        QCOMPARE(stepsAfter.load(), StepsToEnd);
    // With Yes the window goes once the job ends; with No it stays.
    QTRY_COMPARE(bool(m && m->isVisible()), answer != MsgAnswer::Yes);
    // The open child is closed only on Yes.
    QCOMPARE(closed, answer == MsgAnswer::Yes ? QStringList{"open"} : QStringList{});
    QCOMPARE(m_home->ui().messages().size(), 1);
    if (answer == MsgAnswer::Yes)
        return;
    QVERIFY(exit->isEnabled());
    QVERIFY(m->menuItem("mnuAbout")->isEnabled());
    // With the job over, closing asks as ever.
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    QVERIFY(m->close());
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Είστε σίγουρος για έξοδο απο το πρόγραμμα; "));
}

void tst_mainwindow::readingCardsStaysLiveBesideAJobThatReads_data()
{
    QTest::addColumn<bool>("writes");
    QTest::newRow("a job that reads") << false;
    QTest::newRow("a job that writes the file") << true;
}

// Beside a job that only reads, the cards are still read and the open windows used; a job that
// writes the file greys them. «Έξοδος» stays in both, and everything is back once it ends.
void tst_mainwindow::readingCardsStaysLiveBesideAJobThatReads()
{
    QFETCH(bool, writes);
    settledUser();
    Hooks::command.set(QStringLiteral("mnuCards"), [](MDIMain &) {});
    QPointer<MDIMain> m = loadedMain();
    QStringList closed;
    QMdiSubWindow *open = m->showChild(new Recorder("open", &closed));
    QAction *cards = m->menuItem("mnuCards");
    QVERIFY(cards->isEnabled());
    // Shared pointers keep the flags alive for the thread's lambdas even if a failing check
    // returns from the test early.
    auto go = std::make_shared<std::atomic<bool>>(false);
    auto over = std::make_shared<bool>(false);
    // The job ends whatever the checks find.
    const auto release = qScopeGuard([go] { *go = true; });
    QVERIFY(OffThread::start(
        this, {QStringLiteral("Εργασία..."), true, {}, writes},
        [go](OffThread::Job &) {
            while (!*go)
                QThread::msleep(5);
        },
        [over](const OffThread::Ended &) { *over = true; }));
    // Cards and the open window stay usable only beside a job that merely reads.
    QCOMPARE(cards->isEnabled(), !writes);
    QCOMPARE(open->isEnabled(), !writes);
    QVERIFY(m->menuItem("mnuExit")->isEnabled());
    // About is greyed in both cases while Exit stays usable.
    QVERIFY(!m->menuItem("mnuAbout")->isEnabled());
    *go = true;
    QTRY_VERIFY_WITH_TIMEOUT(*over, 30000);
    QVERIFY(cards->isEnabled());
    QVERIFY(open->isEnabled());
    QVERIFY(m->menuItem("mnuAbout")->isEnabled());
}

void tst_mainwindow::logOffAsksNothing()
{
    settledUser();
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = 2;
    MainMod::gUserName = QStringLiteral("maria");
    QPointer<MDIMain> m = loadedMain();
    QStringList closed;
    m->showChild(new Recorder("child", &closed));
    // Log-off closes the children and deletes the main window without the exit question.
    m->menuItem("mnuLogOff")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m);
    QCOMPARE(closed, QStringList{"child"});
    // The unchanged default left of 105 twips is saved here, unlike on the exit-No path, where
    // nothing is saved.
    QCOMPARE(Settings::get("Settings", "MainLeft", QString()), QStringLiteral("105"));
    // No exit question; the user log-in window takes over.
    for (const ScriptedUi::Message &msg : m_home->ui().messages())
        QVERIFY(!msg.text.startsWith(QStringLiteral("Είστε σίγουρος")));
}

void tst_mainwindow::userPanelShowsMarkupAsText()
{
    settledUser();
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = 1;
    MainMod::gUserName = QStringLiteral("<b>maria</b>");
    QPointer<MDIMain> m = loadedMain();
    auto *user = m->findChild<QLabel *>("StatusBar1_3");
    QVERIFY(user);
    // The user name is shown literally with its tags, because the label uses plain text.
    QCOMPARE(user->text(), QStringLiteral("Χρήστης: <b>maria</b>"));
    QCOMPARE(user->textFormat(), Qt::PlainText);
}

void tst_mainwindow::menuVisibility_data()
{
    QTest::addColumn<bool>("usersOn");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("options");
    QTest::addColumn<QString>("pass"); // caption, "" = hidden
    QTest::addColumn<bool>("users");
    QTest::addColumn<bool>("logOff");
    QTest::addColumn<QString>("panel"); // "" = none
    // Columns: log-in on, group, options shown, pass caption ("" means hidden), users shown,
    // log-off shown, and panel text ("" means no panel).
    QTest::newRow("entry password")
        << false << 0 << true << "Αλλαγή Κωδικού Εισόδου" << false << false << "";
    QTest::newRow("administrator")
        << true << 1 << true << "Αλλαγή κωδικού Administrator" << true << true << "Χρήστης: Admin";
    QTest::newRow("ordinary user") << true << 2 << false << "" << false << true << "Χρήστης: Admin";
    QTest::newRow("restricted user")
        << true << 3 << false << "" << false << true << "Χρήστης: Admin";
}

void tst_mainwindow::menuVisibility()
{
    QFETCH(bool, usersOn);
    QFETCH(int, group);
    QFETCH(bool, options);
    QFETCH(QString, pass);
    QFETCH(bool, users);
    QFETCH(bool, logOff);
    QFETCH(QString, panel);
    settledUser();
    MainMod::gUsersOn = usersOn;
    MainMod::gUserGroup = group;
    MainMod::gUserName = usersOn ? QStringLiteral("Admin") : QString();
    QPointer<MDIMain> m = loadedMain();
    QCOMPARE(m->menuItem("mnuOptions")->isVisible(), options);
    QCOMPARE(m->menuItem("mnuPass")->isVisible(), !pass.isEmpty());
    if (!pass.isEmpty())
        QCOMPARE(m->menuItem("mnuPass")->text(), pass);
    // The users item counts as shown only when the options menu holding it is shown too.
    QCOMPARE(m->menuItem("mnuUsers")->isVisible() && options, users);
    QCOMPARE(m->menuItem("mnuLogOff")->isVisible(), logOff);
    auto *user = m->findChild<QLabel *>("StatusBar1_3");
    QCOMPARE(user != nullptr, !panel.isEmpty());
    if (user)
        QCOMPARE(user->text(), panel);
}

void tst_mainwindow::fixedItems()
{
    settledUser();
    // Each pass loads a fresh main window and deletes it, so gPizzaOn is read anew at load.
    for (bool pizza : {false, true}) {
        MainMod::gPizzaOn = pizza;
        QPointer<MDIMain> m = loadedMain();
        QCOMPARE(m->menuItem("mnuPizza")->isVisible(), pizza);
        QVERIFY(!m->menuItem("mnuHomePage")->isVisible());
        QVERIFY(!m->menuItem("mnuHome")->isVisible());
        QVERIFY(m->menuItem("MnuFarmaka")->isVisible());
        QVERIFY(!m->menuItem("mnuCallerID")->isChecked());
        QCOMPARE(m->menuItem("MnuΗμερολόγιο")->text(), QStringLiteral("Ημερολόγιο Κινήσεων"));
        QCOMPARE(m->menuItem("mnuExit")->text(), QStringLiteral("Έξοδος"));
        delete m;
    }
}

void tst_mainwindow::naming_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("captions"); // menu, card, list, queries
    QTest::addColumn<int>("ticked");
    QTest::newRow("default") << QString()
                             << QStringList{"Επαφές", "Καρτέλα Επαφών", "Λίστα Επαφών",
                                            "Επιλογές Επαφών"}
                             << 1;
    QTest::newRow("customers") << "2"
                               << QStringList{"Πελάτες", "Καρτέλα Πελατών", "Λίστα Πελατών",
                                              "Επιλογές Πελατών"}
                               << 2;
    QTest::newRow("members") << "3"
                             << QStringList{"Μέλη", "Καρτέλα Μελών", "Λίστα Μελών",
                                            "Επιλογές Μελών"}
                             << 3;
    // A value outside 1 to 3 falls back to the default naming.
    QTest::newRow("unknown value")
        << "7" << QStringList{"Επαφές", "Καρτέλα Επαφών", "Λίστα Επαφών", "Επιλογές Επαφών"} << 1;
}

void tst_mainwindow::naming()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, captions);
    QFETCH(int, ticked);
    settledUser();
    if (!stored.isEmpty())
        Settings::set("Settings", "Category", stored);
    QPointer<MDIMain> m = loadedMain();
    QCOMPARE((QStringList{m->menuItem("mnuAddress")->text(), m->menuItem("mnuCards")->text(),
                          m->menuItem("mnuList")->text(), m->menuItem("mnuQuery")->text()}),
             captions);
    QCOMPARE(m->menuItem("mnuLigoun")->text(), QStringLiteral("Εμφάνιση Επισκέψεων"));
    // Exactly one of the three naming items is ticked.
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(m->menuItem(QStringLiteral("MnuCat_%1").arg(i))->isChecked(), i == ticked);
}

void tst_mainwindow::choosingNamingIsRemembered()
{
    settledUser();
    QPointer<MDIMain> m = loadedMain();
    // Choosing a naming renames the menu items at once and stores its number in Category.
    m->menuItem("MnuCat_2")->trigger();
    QCOMPARE(m->menuItem("mnuAddress")->text(), QStringLiteral("Πελάτες"));
    QCOMPARE(m->menuItem("mnuCards")->text(), QStringLiteral("Καρτέλα Πελατών"));
    QVERIFY(m->menuItem("MnuCat_2")->isChecked());
    QVERIFY(!m->menuItem("MnuCat_1")->isChecked());
    QCOMPARE(Settings::get("Settings", "Category", QString()), QStringLiteral("2"));
    // Triggering the ticked item again does not untick it.
    m->menuItem("MnuCat_2")->trigger(); // choosing the ticked one keeps it ticked
    QVERIFY(m->menuItem("MnuCat_2")->isChecked());
    delete m;

    // A fresh window reads the stored choice back.
    QPointer<MDIMain> next = loadedMain();
    QCOMPARE(next->menuItem("mnuList")->text(), QStringLiteral("Λίστα Πελατών"));
    QVERIFY(next->menuItem("MnuCat_2")->isChecked());
}

void tst_mainwindow::laterCommandsWaitForTheirWindow()
{
    settledUser();
    QPointer<MDIMain> m = loadedMain();
    for (const char *name :
         {"mnuCards", "mnuCalendar", "MnuWordPad", "mnuNewCategory", "mnuSelect"})
        QVERIFY2(!m->menuItem(QString::fromUtf8(name))->isEnabled(), name);
    for (const char *name : {"mnuOwner", "MnuCat_1", "mnuHelp1", "mnuAbout", "mnuExit", "mnuPass",
                             "mnuCompact", "mnuFixFile", "mnuEmptyDB"})
        QVERIFY2(m->menuItem(QString::fromUtf8(name))->isEnabled(), name);
    QMenu *popup = m->popupMenu("MnuPopUpCat");
    QVERIFY(popup);
    // The category popup has three actions and is not placed on the menu bar.
    QCOMPARE(popup->actions().size(), 3);
    QCOMPARE(popup->actions().at(2)->text(), QStringLiteral("Διαγραφή Κατηγορίας"));
    QVERIFY(!m->menuBar()->actions().contains(popup->menuAction()));
    delete m;

    int cards = 0;
    Hooks::command.set("mnuCards", [&](MDIMain &) { ++cards; });
    Hooks::command.set("mnuNewCategory", [&](MDIMain &) { cards += 10; });
    bool labels = false;
    Hooks::command.set("mnuLabels", [&](MDIMain &) { labels = true; });
    m = loadedMain();
    QVERIFY(m->menuItem("mnuCards")->isEnabled());
    m->menuItem("mnuCards")->trigger();
    m->popupMenu("MnuPopUpCat")->actions().at(0)->trigger();
    // One from mnuCards plus ten from the popup's first action, which runs the mnuNewCategory
    // hook: 1 + 10 = 11.
    QCOMPARE(cards, 11);
    m->menuItem("mnuLabels")->trigger();
    QVERIFY(labels);
}

void tst_mainwindow::childWindowsOnceEach()
{
    settledUser();
    QPointer<MDIMain> m = loadedMain();
    int made = 0;
    auto make = [&] {
        ++made;
        return new QWidget;
    };
    // bringForward keys on the name, so the second call returns the same widget without calling
    // make.
    QWidget *a = m->bringForward("frmCalcu", make);
    QWidget *b = m->bringForward("frmCalcu", make);
    QCOMPARE(a, b);
    QCOMPARE(made, 1);
    QCOMPARE(m->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(m->mdiArea()->activeSubWindow()->widget(), a);
    a->close();
    // Closing frees the name, so the next bringForward calls make again.
    QTRY_COMPARE(m->mdiArea()->subWindowList().size(), 0);
    QCOMPARE(m->childWindow("frmCalcu"), nullptr);
    m->bringForward("frmCalcu", make);
    QCOMPARE(made, 2);

    m->menuItem("mnuAbout")->trigger();
    m->menuItem("mnuAbout")->trigger();
    // Two About triggers add one frmAbout beside frmCalcu, giving two subwindows.
    QCOMPARE(m->mdiArea()->subWindowList().size(), 2);
    QWidget *about = m->childWindow("frmAbout");
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QStringLiteral("Περί Kordalin"));
    QCOMPARE(about->findChild<QLabel *>("lblVersion")->text(), QStringLiteral("Έκδοση 1.0.0"));
}

void tst_mainwindow::closingAWindowBringsBackItsOpener_data()
{
    QTest::addColumn<bool>("openerFirst");
    QTest::addColumn<bool>("editorAgain");
    QTest::newRow("opener older than the other window") << true << false;
    QTest::newRow("opener newer than the other window") << false << false;
    QTest::newRow("editor already open, brought forward") << true << true;
}

void tst_mainwindow::closingAWindowBringsBackItsOpener()
{
    QFETCH(bool, openerFirst);
    QFETCH(bool, editorAgain);
    settledUser();
    QPointer<MDIMain> m = loadedMain();
    auto window = [](const char *name) {
        auto *w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        w->resize(200, 100);
        return w;
    };
    // The today window and the window the user works in, in either order of opening.
    QWidget *today = openerFirst ? nullptr : window("today");
    if (today)
        ChildWindow::show(today);
    QWidget *calendar = window("calendar");
    ChildWindow::show(calendar);
    if (!today) {
        today = window("today");
        ChildWindow::show(today);
    }
    QWidget *editor = nullptr;
    if (editorAgain) {
        // Opened earlier from the today window, brought forward now from the calendar.
        ChildWindow::raise(today);
        editor = window("editor");
        ChildWindow::show(editor);
    }
    // The calendar is active when the editor opens or is brought forward, which makes it the
    // editor's opener.
    ChildWindow::raise(calendar);
    QCOMPARE(m->mdiArea()->activeSubWindow()->widget(), calendar);
    if (editor) {
        ChildWindow::raise(editor);
    } else {
        editor = window("editor");
        ChildWindow::show(editor);
    }
    QCOMPARE(m->mdiArea()->activeSubWindow()->widget(), editor);

    QVERIFY(ChildWindow::close(editor));
    QTRY_COMPARE(m->mdiArea()->subWindowList().size(), 2);
    // After the editor closes, the window that opened it comes back to the front rather than
    // whichever window is newest.
    QTRY_COMPARE(m->mdiArea()->activeSubWindow()->widget(), calendar);
    // And it stays in front once everything the closing set going has run.
    QTest::qWait(50);
    QCOMPARE(m->mdiArea()->activeSubWindow()->widget(), calendar);
}

void tst_mainwindow::largeChildWindowOpensWhole_data()
{
    QTest::addColumn<QSize>("more"); // the window's size past the main window's area
    QTest::newRow("a little wider and taller") << QSize(5, 9);
    QTest::newRow("taller than the screen") << QSize(0, 2000);
    QTest::newRow("fits already") << QSize(-100, -100);
}

void tst_mainwindow::largeChildWindowOpensWhole()
{
    QFETCH(QSize, more);
    settledUser();
    QPointer<MDIMain> m = loadedMain();
    m->show();
    QVERIFY(QTest::qWaitForWindowExposed(m));
    const QSize before = m->size();
    const QSize room = m->mdiArea()->viewport()->size();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("large"));
    // The window is made larger than the area's current viewport by more; a negative size keeps it
    // inside.
    w->setFixedSize(room + more);
    ChildWindow::show(w);
    QWidget *frame = ChildWindow::frame(w);
    const QRect screen = m->screen()->availableGeometry();
    // The frame margins, used to tell when the main window has grown to the screen's edge.
    const QSize outside = m->frameGeometry().size() - m->size();
    QVERIFY(screen.contains(m->frameGeometry()));
    const bool wide = frame->width() <= m->mdiArea()->maximumViewportSize().width();
    const bool tall = frame->height() <= m->mdiArea()->maximumViewportSize().height();
    // Each way the window is held whole, or the main window has grown to the screen's edge.
    QVERIFY(wide || m->width() == screen.width() - outside.width());
    QVERIFY(tall || m->height() == screen.height() - outside.height());
    if (wide && tall)
        QTRY_VERIFY(QRect(QPoint(), m->mdiArea()->viewport()->size()).contains(frame->geometry()));
    else
        QCOMPARE(frame->pos(), QPoint(0, 0));
    // If the frame fits the original room, the main window keeps its size; otherwise it must have
    // grown.
    if (frame->width() <= room.width() && frame->height() <= room.height())
        QCOMPARE(m->size(), before);
    else
        QVERIFY(m->width() > before.width() || m->height() > before.height());
}

void tst_mainwindow::placedWindowOpensWhole_data()
{
    QTest::addColumn<bool>("throughShow"); // ChildWindow::show, or shown by its owner (a reminder)
    QTest::newRow("through show") << true;
    QTest::newRow("shown by its owner") << false;
}

void tst_mainwindow::placedWindowOpensWhole()
{
    QFETCH(bool, throughShow);
    settledUser();
    QPointer<MDIMain> m = loadedMain();
    m->show();
    QVERIFY(QTest::qWaitForWindowExposed(m));
    const QSize room = m->mdiArea()->viewport()->size();
    // Stored near the area's far corner: only the title bar's start would be in view.
    Settings::set(QStringLiteral("Settings"), QStringLiteral("PlacedLeft"),
                  Twips::fromPx(room.width() - 60));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("PlacedTop"),
                  Twips::fromPx(room.height() - 40));
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("placed"));
    w->setFixedSize(room / 3);
    ChildWindow::keepPlace(w, {QStringLiteral("PlacedLeft"), QStringLiteral("PlacedTop")});
    if (throughShow) {
        ChildWindow::show(w);
    } else {
        // Shown by its owner: added, then the widget and its frame shown directly without
        // ChildWindow::show.
        ChildWindow::add(w);
        w->show();
        ChildWindow::frame(w)->show();
    }
    const QRect frame = ChildWindow::frame(w)->geometry();
    QVERIFY2(QRect(QPoint(), m->mdiArea()->viewport()->size()).contains(frame),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())));
}

void tst_mainwindow::helpOpensManual()
{
    settledUser();
    QPointer<MDIMain> m = loadedMain();
    m->menuItem("mnuHelp1")->trigger();
    // The fixture records opened URLs rather than launching them, so exactly one must have been
    // asked for, pointing to a readable local file.
    QCOMPARE(m_home->ui().openedUrls().size(), 1);
    const QUrl url = m_home->ui().openedUrls().at(0);
    QVERIFY(url.isLocalFile());
    QFile manual(url.toLocalFile());
    QVERIFY(manual.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(manual.readAll()).contains(QStringLiteral("Οδηγίες")));
}

QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
