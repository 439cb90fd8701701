// The reminders: the minute check with a set clock, the window that lists them, its blinking,
// its sound and the choice of sound.
#include "calendar/CalendarCommands.h"
#include "calendar/ReminderClock.h"
#include "calendar/frmAlarm.h"
#include "data/Database.h"
#include "kit/ChildWindow.h"
#include "kit/OffThread.h"
#include "platform/Settings.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimeZone>
#include <QTreeWidget>

#include <atomic>
#include <ctime>
#include <optional>

namespace {

// The test's clock reads Athens time while it lives.
class InAthens
{
public:
    // Saves the current TZ and whether it was set at all, then points TZ at Europe/Athens; tzset
    // makes the C library's local-time conversions follow the new zone at once.
    InAthens()
        : m_zone(qgetenv("TZ"))
        , m_hadZone(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", "Europe/Athens");
        tzset();
    }
    // Puts back the TZ the test started with, or removes it if there was none, and calls tzset
    // again so later tests convert in the old zone.
    ~InAthens()
    {
        if (m_hadZone)
            qputenv("TZ", m_zone);
        else
            qunsetenv("TZ");
        tzset();
    }
    // Not copyable, so the environment is restored exactly once, by the one object that changed
    // it.
    InAthens(const InAthens &) = delete;
    InAthens &operator=(const InAthens &) = delete;

private:
    QByteArray m_zone;
    // Tells an unset TZ apart from one set to an empty value, since m_zone reads empty in both
    // cases.
    bool m_hadZone;
};

} // namespace

// Each private slot runs between init and cleanup, so every test gets a fresh fixture and a fresh
// reminder clock.
class tst_alarm : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void due_data();
    void due();
    void startLateInTheMinuteFindsIt();
    void laterRemindersGoBelow();
    void dismissThenNextMinute();
    void blinkToggles();
    void driftSkipsAndDoublesNoMinute();
    void unreadMinutesAreCaughtUp();
    void aJobsWriteLockNeverStopsTheWindow();
    void summerTimeNightsRemindOnce_data();
    void summerTimeNightsRemindOnce();
    void theRepeatedHourIsCheckedToo();
    void closeBoxKeepsReminding();
    void nextTickAimsAtTheMinute();
    void soundChoice();
    void inTheMainWindow();

private:
    void add(const QString &day, const QString &remind, const QString &start, const QString &user,
             const QString &subject);
    // Sets the clock the reminder checks read in these tests; the day defaults to 15 March 2026,
    // the day most reminders here are set for.
    void at(const QTime &time, const QDate &day = QDate(2026, 3, 15))
    {
        m_home->ui().setNow(QDateTime(day, time));
    }
    [[nodiscard]] static QStringList rows();

    // Owned by the test and attached to the alarm window in init; reset in cleanup.
    std::unique_ptr<ReminderClock> m_clock;
};

void tst_alarm::init()
{
    // The fixture comes first: the data path, the clock time and the reminder clock below all rely
    // on what it sets up.
    startFixture();
    MainMod::gDataPath = m_data->folder();
    // Reminders are matched against this user; the "one" row in due() is stored as "admin" yet
    // still listed, so case does not matter.
    MainMod::gUserName = QStringLiteral("Admin");
    // 09:00:05 is before every reminder the tests add, so a first check finds nothing unless a
    // test moves the clock.
    at(QTime(9, 0, 5));
    m_clock = std::make_unique<ReminderClock>();
    frmAlarm::attach(m_clock.get());
}

void tst_alarm::cleanup()
{
    // The clock goes before the fixture is finished, while everything it was attached under still
    // exists.
    m_clock.reset();
    finishFixture();
}

void tst_alarm::add(const QString &day, const QString &remind, const QString &start,
                    const QString &user, const QString &subject)
{
    // Start and Remind are set apart here, so a reminder can fire well before its start; End is
    // always 23:00 and the contact always Πάππας.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Dates (contact, codecard, Subject, Location, "
                                        "Day, Start, \"End\", Remind, \"User\", Entoleas) "
                                        "VALUES ('Πάππας', 0, ?, '', ?, ?, '23:00', ?, ?, '')"),
                         {subject, day, start, remind, user}));
}

QStringList tst_alarm::rows()
{
    QStringList out;
    // No window yet means no reminder has been shown, so the list is empty.
    frmAlarm *w = frmAlarm::instance();
    if (!w)
        return out;
    const auto *list = Support::child<QTreeWidget>(w, QStringLiteral("ListView1"));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + u' ' + list->topLevelItem(i)->text(2);
    return out;
}

// The data tag decides which reminders due() adds; the third row adds only the ones that must stay
// silent, so it expects no rows and an empty caption.
void tst_alarm::due_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("caption");
    // Rows for 09:30 today: start, user, subject.
    QTest::newRow("one") << QStringList{"10:00 Οδοντίατρος Παπαδόπουλος"}
                         << QStringLiteral("Οδοντίατρος ");
    // Listed by start: 09:45 comes before 10:00 though it was added second, and the caption
    // follows the first row.
    QTest::newRow("two, by start") << QStringList{"09:45 Σύσκεψη", "10:00 Οδοντίατρος Παπαδόπουλος"}
                                   << QStringLiteral("Σύσκεψη");
    QTest::newRow("another user or day") << QStringList{} << QString();
}

// Every row also gets three reminders that must stay silent at 09:30: another user's, tomorrow's
// and the next minute's.
void tst_alarm::due()
{
    QFETCH(QStringList, listed);
    QFETCH(QString, caption);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    if (tag == "one" || tag == "two, by start")
        add("2026-03-15", "09:30", "10:00", "admin", QStringLiteral("Οδοντίατρος Παπαδόπουλος"));
    if (tag == "two, by start")
        add("2026-03-15", "09:30", "09:45", "Admin", QStringLiteral("Σύσκεψη"));
    add("2026-03-15", "09:30", "09:00", "Other", "other user");
    add("2026-03-16", "09:30", "09:00", "Admin", "tomorrow");
    add("2026-03-15", "09:31", "09:00", "Admin", "next minute");

    m_clock->check();
    QVERIFY(rows().isEmpty());
    // 40 ms into 09:30: the minute is due, and the title below shows it as 09:30:00, without the
    // milliseconds.
    at(QTime(9, 30, 0, 40));
    m_clock->check();
    QCOMPARE(rows(), listed);
    // One sound per check that finds anything, however many rows it adds: two rows still make one
    // sound.
    QCOMPARE(m_home->ui().sounds().size(), listed.isEmpty() ? 0 : 1);
    if (listed.isEmpty())
        return;
    frmAlarm *w = frmAlarm::instance();
    QVERIFY(w->isVisible());
    QCOMPARE(Support::child<QLabel>(w, QStringLiteral("lblAlarm"))->text(), caption);
    QCOMPARE(Support::child<QLabel>(w, QStringLiteral("Label2"))->text(), caption);
    QCOMPARE(w->windowTitle(), QStringLiteral("09:30:00"));
    QCOMPARE(m_home->ui().sounds().value(0), w->alarmSound());
    // The same minute again finds nothing new.
    at(QTime(9, 30, 30));
    m_clock->check();
    QCOMPARE(rows(), listed);
    QCOMPARE(m_home->ui().sounds().size(), 1);
}

// start() checks at once, 40 seconds into 09:30; it finds that minute's reminder but not the 09:29
// one, which passed before the clock ran.
void tst_alarm::startLateInTheMinuteFindsIt()
{
    add("2026-03-15", "09:30", "10:00", "Admin", "at start-up");
    add("2026-03-15", "09:29", "10:00", "Admin", "before the run");
    at(QTime(9, 30, 40));
    // A clock of its own, attached in place of the fixture's one.
    ReminderClock clock;
    frmAlarm::attach(&clock);
    clock.start();
    QCOMPARE(rows(), QStringList{"10:00 at start-up"});
    QCOMPARE(m_home->ui().sounds().size(), 1);
}

// A later minute's reminders go below the rows already shown rather than being sorted in, so 09:00
// comes after 10:00; the caption stays on the first.
void tst_alarm::laterRemindersGoBelow()
{
    add("2026-03-15", "09:30", "10:00", "Admin", "first");
    add("2026-03-15", "09:31", "09:00", "Admin", "second");
    at(QTime(9, 30, 1));
    m_clock->check();
    at(QTime(9, 31, 1));
    m_clock->check();
    QCOMPARE(rows(), (QStringList{"10:00 first", "09:00 second"}));
    QCOMPARE(Support::child<QLabel>(frmAlarm::instance(), QStringLiteral("lblAlarm"))->text(),
             QStringLiteral("first"));
    QCOMPARE(m_home->ui().sounds().size(), 2);
}

// Dismissing hides the window and empties its list; the next minute reopens it with only that
// minute's reminder.
void tst_alarm::dismissThenNextMinute()
{
    add("2026-03-15", "09:30", "10:00", "Admin", "first");
    add("2026-03-15", "09:31", "09:00", "Admin", "second");
    at(QTime(9, 30, 1));
    m_clock->check();
    frmAlarm *w = frmAlarm::instance();
    Support::child<QPushButton>(w, QStringLiteral("lblClick_2"))->click();
    QVERIFY(!w->isVisible());
    QVERIFY(rows().isEmpty());
    at(QTime(9, 31, 1));
    m_clock->check();
    QCOMPARE(rows(), QStringList{"09:00 second"});
    QVERIFY(w->isVisible());
}

void tst_alarm::blinkToggles()
{
    add("2026-03-15", "09:30", "10:00", "Admin", "blink");
    at(QTime(9, 30, 1));
    m_clock->check();
    const auto *label = Support::child<QLabel>(frmAlarm::instance(), QStringLiteral("lblAlarm"));
    const auto colour = [label] { return label->palette().color(QPalette::WindowText); };
    // The label's text colour alternates between yellow and blue; each change is awaited for up to
    // two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(colour(), QColor(0xFF, 0xFF, 0x00), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(colour(), QColor(0x00, 0x00, 0xFF), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(colour(), QColor(0xFF, 0xFF, 0x00), 2000);
    // Dismissed, it stops.
    Support::child<QPushButton>(frmAlarm::instance(), QStringLiteral("lblClick_2"))->click();
    // After dismissal the colour must stay as it is for 700 ms.
    const QColor stopped = colour();
    QTest::qWait(700);
    QCOMPARE(colour(), stopped);
}

// With 180 reminders, one per minute from 09:00 to 11:59, each must appear exactly once and in
// minute order, however the checks are spaced.
void tst_alarm::driftSkipsAndDoublesNoMinute()
{
    // A reminder every minute from 09:00 to 11:59; ticks that come early, late or not at all.
    for (int m = 0; m < 180; ++m)
        add("2026-03-15", QTime(9, 0).addSecs(m * 60).toString("HH:mm"), "08:00", "Admin",
            QStringLiteral("m%1").arg(m, 3, 10, QLatin1Char('0')));
    // The first check lands 50 ms into 09:00.
    QDateTime now(QDate(2026, 3, 15), QTime(9, 0, 0, 50));
    m_home->ui().setNow(now);
    m_clock->check();
    // One cycle is 660550 ms: 59950 reaches exactly 09:01:00.000, 119000 and 180000 jump over
    // whole minutes, and the two 30-second steps land twice in one minute; the cycle repeats until
    // 11:59:30.
    const int steps[] = {59950, 60100, 61000, 119000, 30000, 30500, 60000, 180000, 59000, 1000};
    int k = 0;
    // The last check falls at or after 11:59:30, so the 11:59 minute is reached.
    while (now.time() < QTime(11, 59, 30)) {
        now = now.addMSecs(steps[k++ % 10]);
        m_home->ui().setNow(now);
        m_clock->check();
    }
    QStringList seen;
    for (const QString &row : rows())
        seen << row.section(u' ', 1);
    QStringList expected;
    for (int m = 0; m < 180; ++m)
        expected << QStringLiteral("m%1").arg(m, 3, 10, QLatin1Char('0'));
    QCOMPARE(seen, expected);
}

// While the main file is closed the 09:30 check can read nothing; once it is reopened the 09:31
// check also brings in 09:30, so a missed minute is caught up rather than lost.
void tst_alarm::unreadMinutesAreCaughtUp()
{
    add("2026-03-15", "09:30", "10:00", "Admin", "while closed");
    at(QTime(9, 29, 1));
    m_clock->check();
    // The file closed for maintenance over 09:30.
    Database::closeMain();
    at(QTime(9, 30, 1));
    m_clock->check();
    QVERIFY(rows().isEmpty());
    QVERIFY(m_data->reopen());
    at(QTime(9, 31, 1));
    m_clock->check();
    QCOMPARE(rows(), QStringList{"10:00 while closed"});
}

// A job holds the file's write lock (as an import does) across a minute check: the window does
// not wait on it (its longest wait is an idle loop's), and the minute it could not read comes
// once the job lets go.
void tst_alarm::aJobsWriteLockNeverStopsTheWindow()
{
    add("2026-03-15", "09:30", "10:00", "Admin", "during the job");
    at(QTime(9, 29, 1));
    m_clock->check();
    constexpr int holdMs = 2500;
    qint64 idle = 0;
    {
        const Support::EventGap gap;
        QTest::qWait(holdMs);
        idle = gap.longest().ms;
    }
    // Atomic because the job sets it on its own thread while the main thread polls it.
    std::atomic<bool> held = false;
    bool checkedDuring = false;
    // Starts non-empty, so if the check never ran during the job the isEmpty test at the end
    // fails.
    QStringList shownDuring{"not checked"};
    // As soon as the job holds the lock, moves the clock 50 ms into 09:30 and checks on the main
    // thread, recording what the window lists then.
    Support::onceReady(
        this, [&] { return held.load(); },
        [&] {
            at(QTime(9, 30, 0, 50));
            m_clock->check();
            checkedDuring = true;
            shownDuring = rows();
        });
    const QString file = m_data->mainFile();
    const Support::EventGap gap;
    QObject owner;
    std::optional<bool> done;
    // The job runs on its own connection to the main file: BEGIN EXCLUSIVE takes the write lock,
    // the no-op update writes under it, and the lock is kept for holdMs before COMMIT.
    OffThread::withConnection(
        &owner, {QStringLiteral("Εισαγωγή"), true, {}}, file,
        [&](OffThread::Job &, const QSqlDatabase &db) {
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(q.exec(QStringLiteral("UPDATE Cards SET επωνυμο = επωνυμο")));
            held = true;
            QThread::msleep(holdMs);
            QVERIFY(q.exec(QStringLiteral("COMMIT")));
        },
        [&done](const OffThread::Ended &ended) { done = ended.whole; });
    QTRY_VERIFY_WITH_TIMEOUT(done.has_value(), 60000);
    const Support::Wait longest = gap.longest();
    QVERIFY(*done);
    QVERIFY(checkedDuring);
    QString why;
    // The longest gap while the lock was held must be no worse than the idle baseline, within the
    // margin 100.
    QVERIFY2(Support::liveAsIdle(longest, idle, &why, 100), qPrintable(why));
    // Nothing could be read under the lock, so nothing was listed then.
    QVERIFY(shownDuring.isEmpty());
    // Tried again a moment later, once the file is free.
    QTRY_COMPARE_WITH_TIMEOUT(rows(), QStringList{"10:00 during the job"}, 5000);
    QCOMPARE(m_home->ui().sounds().size(), 1);
}

// Both nights expect each reminder once: in October although 03:10 and 03:40 occur twice, in March
// although those minutes never show on the clock.
void tst_alarm::summerTimeNightsRemindOnce_data()
{
    QTest::addColumn<QDate>("night");
    QTest::addColumn<QStringList>("expected");
    // In Athens: 03:00 repeats on the October night and is skipped on the March night.
    QTest::newRow("summer time ends")
        << QDate(2026, 10, 25) << QStringList{"04:00 03:10", "04:00 03:40"};
    QTest::newRow("summer time starts")
        << QDate(2026, 3, 29) << QStringList{"04:00 03:10", "04:00 03:40"};
}

void tst_alarm::summerTimeNightsRemindOnce()
{
    QFETCH(QDate, night);
    QFETCH(QStringList, expected);
    // Held for the whole test so the C library converts in Athens time.
    const InAthens zone;
    const QString day = night.toString(Qt::ISODate);
    add(day, "03:10", "04:00", "Admin", "03:10");
    add(day, "03:40", "04:00", "Admin", "03:40");
    // A check every minute for three and a half hours around the change.
    const qint64 first = QDateTime(night, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    for (qint64 s = first - 1800; s <= first + 3 * 3600; s += 60) {
        // One second past each minute.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(s + 1);
        // How the C library reads a repeated hour follows the last conversion anyone made;
        // the rest of the program converts the moment as it really is (here: its zone's name).
        QVERIFY(!now.timeZoneAbbreviation().isEmpty());
        m_home->ui().setNow(now);
        m_clock->check();
    }
    QCOMPARE(rows(), expected);
}

void tst_alarm::theRepeatedHourIsCheckedToo()
{
    const InAthens zone;
    const QDate night(2026, 10, 25);
    const QString day = night.toString(Qt::ISODate);
    add(day, "03:59", "05:00", "Admin", "both passes");
    // 04:00 summer time is 03:00 winter time: the clock reads 03:00 to 03:59 twice.
    const qint64 winter = QDateTime(night, QTime(1, 0), QTimeZone::utc()).toSecsSinceEpoch();
    // This local at hides the member at(): it takes seconds since the epoch, sets the clock one
    // second past them and checks.
    const auto at = [this](qint64 secs) {
        m_home->ui().setNow(QDateTime::fromSecsSinceEpoch(secs + 1));
        m_clock->check();
    };
    // First pass: from 02:58 summer time up to 03:59, the last minute before the clocks go back at
    // 01:00 UTC.
    for (qint64 s = winter - 3600 - 120; s < winter; s += 60)
        at(s);
    QCOMPARE(rows(), QStringList{"05:00 both passes"});
    // Set in the second pass for minutes the first pass has checked already: each fires once,
    // at its minute of the second pass.
    add(day, "03:01", "05:01", "Admin", "second pass");
    add(day, "03:30", "05:02", "Admin", "half past");
    // winter is 03:00 winter time, so neither 03:01 nor 03:30 is due yet.
    at(winter);
    QCOMPARE(rows(), QStringList{"05:00 both passes"});
    at(winter + 60);
    QCOMPARE(rows(), (QStringList{"05:00 both passes", "05:01 second pass"}));
    // A check late by twenty minutes still covers the minutes it missed.
    at(winter + 40 * 60);
    QCOMPARE(rows(), (QStringList{"05:00 both passes", "05:01 second pass", "05:02 half past"}));
    // The rest of the second pass, to 04:02 winter time, passes 03:59 again without firing it a
    // second time.
    for (qint64 s = winter + 41 * 60; s <= winter + 3600 + 120; s += 60)
        at(s);
    QCOMPARE(rows(), (QStringList{"05:00 both passes", "05:01 second pass", "05:02 half past"}));
    // Three sounds, one per reminder.
    QCOMPARE(m_home->ui().sounds().size(), 3);
}

void tst_alarm::closeBoxKeepsReminding()
{
    add("2026-03-15", "09:30", "10:00", "Admin", "first");
    add("2026-03-15", "09:31", "09:00", "Admin", "second");
    at(QTime(9, 30, 1));
    m_clock->check();
    // Closing and then running deferred deletes leaves no window for the next check to reuse.
    QVERIFY(frmAlarm::instance()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    at(QTime(9, 31, 1));
    m_clock->check();
    // The next minute's reminder brings up a window again, listing only the new row.
    QVERIFY(frmAlarm::instance());
    QVERIFY(frmAlarm::instance()->isVisible());
    QCOMPARE(rows(), QStringList{"09:00 second"});
}

// untilNextMinute aims 50 ms past the next minute: 09:30:40 gives 20000 + 50, 09:30:59.990 gives
// 10 + 50, and exactly 09:31:00.000 waits a whole minute plus 50.
void tst_alarm::nextTickAimsAtTheMinute()
{
    QCOMPARE(ReminderClock::untilNextMinute(QDateTime(QDate(2026, 3, 15), QTime(9, 30, 40))),
             20050);
    QCOMPARE(ReminderClock::untilNextMinute(QDateTime(QDate(2026, 3, 15), QTime(9, 30, 59, 990))),
             60);
    QCOMPARE(ReminderClock::untilNextMinute(QDateTime(QDate(2026, 3, 15), QTime(9, 31, 0, 0))),
             60050);
}

// A cancelled file dialog keeps the built-in sound and plays nothing; a chosen file becomes the
// sound, is played once and is stored under Settings/AlarmSound.
void tst_alarm::soundChoice()
{
    frmAlarm::showForSound();
    frmAlarm *w = frmAlarm::instance();
    QVERIFY(w && w->isVisible());
    const QString builtIn = w->alarmSound();
    QVERIFY(!builtIn.isEmpty());
    auto *choose = Support::child<QPushButton>(w, QStringLiteral("lblClick_1"));
    // pushFile queues the answer the next file dialog gives; an empty answer leaves the sound
    // unchanged.
    m_home->ui().pushFile(QString());
    choose->click();
    QCOMPARE(w->alarmSound(), builtIn);
    QVERIFY(m_home->ui().sounds().isEmpty());
    const QString file = m_home->file(QStringLiteral("bell.wav"));
    m_home->ui().pushFile(file);
    choose->click();
    QCOMPARE(w->alarmSound(), file);
    QCOMPARE(m_home->ui().sounds(), QStringList{file});
    QCOMPARE(Settings::get(QStringLiteral("Settings"), QStringLiteral("AlarmSound"), QString()),
             file);
    // The dialog's filter offers *.WAV files.
    QVERIFY(m_home->ui().fileDialogs().value(0).opts.filter.contains(QStringLiteral("*.WAV")));
}

void tst_alarm::inTheMainWindow()
{
    // Due at start-up: the window loaded hidden shows at once; its close box stops nothing.
    settledUser();
    // Commands are registered before the main window loads, so the alarm menu items below exist
    // and are enabled.
    CalendarCommands::registerCommands();
    add("2026-03-15", "09:30", "10:00", "Admin", "at start-up");
    add("2026-03-15", "09:31", "09:00", "Admin", "after closing");
    at(QTime(9, 30, 20));
    auto *main = new MDIMain;
    // Loading at 09:30:20 shows the alarm window at once with the reminder due in that minute.
    QVERIFY(main->Load());
    main->show();
    QWidget *alarm = main->childWindow(QStringLiteral("frmAlarm"));
    QVERIFY(alarm && alarm->isVisible());
    QCOMPARE(rows(), QStringList{"10:00 at start-up"});
    QVERIFY(main->menuItem(QStringLiteral("mnuAlarm"))->isEnabled());
    QVERIFY(main->menuItem(QStringLiteral("mnuDatesShow"))->isEnabled());
    QVERIFY(ChildWindow::close(alarm));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing removes the child window entirely.
    QCOMPARE(main->childWindow(QStringLiteral("frmAlarm")), nullptr);
    at(QTime(9, 31, 0, 100));
    // The main window owns its ReminderClock as a child; the test checks through that clock.
    auto *clock = main->findChild<ReminderClock *>();
    QVERIFY(clock);
    clock->check();
    alarm = main->childWindow(QStringLiteral("frmAlarm"));
    QVERIFY(alarm && alarm->isVisible());
    QCOMPARE(rows(), QStringList{"09:00 after closing"});
    // Loading again (after maintenance) keeps the one clock.
    main->runHook(QStringLiteral("frmAlarm"));
    // Only one ReminderClock remains under the main window after the hook runs again.
    QCOMPARE(main->findChildren<ReminderClock *>().size(), 1);
    // Two sounds, one for each check that found a reminder.
    QCOMPARE(m_home->ui().sounds().size(), 2);
}

// QTEST_MAIN builds the application and runs every private slot as a test.
QTEST_MAIN(tst_alarm)
#include "tst_alarm.moc"
