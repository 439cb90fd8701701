// The start-up today window: the day's appointments by log-in mode, the pending to-dos, the
// cards falling due with their total, the card a due row opens, and the start-up check box.
#include "calendar/CalendarCommands.h"
#include "calendar/frmNameDay.h"
#include "calendar/frmTodayShow.h"
#include "kit/ChildWindow.h"
#include "platform/Settings.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

// Tests of frmTodayShow run on the WindowFixture, which supplies the m_data database and the
// m_home user interface whose clock, messages and user the tests set and read. init and cleanup
// give every test a fresh fixture.
class tst_today : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void due_data();
    void due();
    void appointmentsOfTheDay_data();
    void appointmentsOfTheDay();
    void pendingToDos_data();
    void pendingToDos();
    void dueRowOpensItsCard();
    void longListsShowWhileTheWindowStaysLive();
    void openAgainChangesNothing();
    void startUpBoxesHonouredAtNextStart();

private:
    // Adds a card with a fixed first name and company. Last movement, frequency and amount are
    // QVariants so that an empty QVariant leaves that column without a value, as the "no date" and
    // "no amount" cards need. A failed insert ends only this helper, but QTest already counts the
    // test as failed.
    void card(int code, const QString &surname, const QVariant &last, const QVariant &frequency,
              const QVariant &amount)
    {
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (code, επωνυμο, ονομα, εταιρια, "
                                            "ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ, ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ, ΠΟΣΟ_ΚΙΝΗΣΗΣ) "
                                            "VALUES (?,?,?,?,?,?,?)"),
                             {code, surname, QStringLiteral("Όνομα"), QStringLiteral("Εταιρία"),
                              last, frequency, amount}));
    }
    // Adds an appointment tied to no card (codecard 0). Start is bound twice, as Start and as
    // Remind, and every appointment ends at 23:00, which the long-list test reads back in column
    // 5.
    void appointment(const QString &contact, const QString &day, const QString &start,
                     const QString &user)
    {
        QVERIFY(
            m_data->exec(QStringLiteral("INSERT INTO Dates (contact, codecard, Subject, "
                                        "Location, Day, Start, \"End\", Remind, \"User\") "
                                        "VALUES (?, 0, 'Θέμα', 'Γραφείο', ?, ?, '23:00', ?, ?)"),
                         {contact, day, start, start, user}));
    }
    // Adds a to-do. An empty user gives a to-do without an owner, which the restricted log-in in
    // pendingToDos does not see.
    void toDo(const QString &subject, const QString &priority, const QString &user)
    {
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO ThinksToDo (Subject, Priority, \"User\") "
                                            "VALUES (?, ?, ?)"),
                             {subject, priority, user}));
    }
    static QTreeView *view(QWidget *w, const char *list)
    {
        return Support::child<QTreeView>(w, QString::fromLatin1(list));
    }
    // The rows as the list shows them, the given columns of each.
    static QStringList rows(QWidget *w, const char *list, QList<int> columns)
    {
        QStringList out;
        // Reads the view's own model, so the order and text compared are those on screen, not the
        // table's. An empty cell still adds its separator, which gives the double space in "Πρώτη
        // 1".
        const QAbstractItemModel *shown = view(w, list)->model();
        for (int i = 0; i < shown->rowCount(); ++i) {
            QStringList texts;
            for (int c : columns)
                texts << shown->index(i, c).data().toString();
            out << texts.join(u' ');
        }
        return out;
    }
    // A double-click on a row of the list, after the press of its first click.
    static void doubleClick(QTreeView *list, int row)
    {
        // Aims at the centre of the row's first cell, in the viewport coordinates that visualRect
        // gives.
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

void tst_today::init()
{
    startFixture();
    // The clock is fixed at 09:00 on Sunday 15 March 2026, so "today", the due dates and the title
    // checked in appointmentsOfTheDay do not depend on the day the tests run.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    // Points the program's data folder at the fixture's database folder before any window opens.
    MainMod::gDataPath = m_data->folder();
    CalendarCommands::registerCommands();
}

void tst_today::cleanup()
{
    finishFixture();
}

void tst_today::due_data()
{
    QTest::addColumn<bool>("anyDue");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("total");
    // Earliest first; a Null amount counts 0 and the list goes on after it.
    QTest::newRow("due cards") << true
                               << QStringList{"Πρώτη 01/01/2000 10,00", "Χωρίς 10/03/2026 0,00",
                                              "Σήμερα 15/03/2026 1.234,50"}
                               << "1.244,50";
    // With no card due the list is empty and the total still shows, formatted as the due rows are:
    // comma for decimals and dot for thousands, as in 10,00 + 0,00 + 1.234,50 = 1.244,50 in the
    // other row.
    QTest::newRow("nobody due") << false << QStringList{} << "0,00";
}

void tst_today::due()
{
    QFETCH(bool, anyDue);
    QFETCH(QStringList, listed);
    QFETCH(QString, total);
    // Cards 1 to 4 are made in both rows and listed in neither. Card 1 falls due tomorrow (2 March
    // + 14 days = 16/03), card 3 has frequency 0, card 4 has no last movement, and card 2 stays
    // out as well.
    card(1, QStringLiteral("Αύριο"), QStringLiteral("2026-03-02"), 14, 5.0); // 16/03
    card(2, QStringLiteral("Παλιά"), QStringLiteral("1999-12-01"), 30, 5.0); // 31/12/1999
    card(3, QStringLiteral("Μηδέν"), QStringLiteral("2026-03-10"), 0, 5.0);  // frequency 0
    card(4, QStringLiteral("Κενή"), QVariant(), 7, 5.0);                     // no date
    // A due date is the last movement plus the frequency in days. Card 5 gives 1 March + 14 =
    // 15/03, due today and listed. Card 6 gives 2 December 1999 + 30 = 01/01/2000, the earliest,
    // so it comes first. Card 7 gives 10/03 with no amount.
    if (anyDue) {
        card(5, QStringLiteral("Σήμερα"), QStringLiteral("2026-03-01"), 14, 1234.5);
        card(6, QStringLiteral("Πρώτη"), QStringLiteral("1999-12-02"), 30, 10.0);
        card(7, QStringLiteral("Χωρίς"), QStringLiteral("2026-03-03"), 7, QVariant());
    }
    auto *w = frmTodayShow::bringForward();
    // The lists follow the window's opening.
    QCoreApplication::processEvents();
    // Columns 0, 3 and 4 are the surname, the due date and the amount.
    QCOMPARE(rows(w, "ListView3", {0, 3, 4}), listed);
    QCOMPARE(Support::child<QLabel>(w, QStringLiteral("lblSumTotalInc"))->text(), total);
    // No message box was raised while the window filled.
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_today::appointmentsOfTheDay_data()
{
    QTest::addColumn<bool>("usersOn");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("user log-in") << true << QStringList{"Νίκου 15/03/2026 09:30"};
    QTest::newRow("entry password")
        << false << QStringList{"Νίκου 15/03/2026 09:30", "Admin 15/03/2026 11:00"};
}

void tst_today::appointmentsOfTheDay()
{
    QFETCH(bool, usersOn);
    QFETCH(QStringList, listed);
    // Of the four appointments only the two dated 15/03 may appear, ordered by start time: 09:30
    // before 11:00.
    appointment(QStringLiteral("Admin"), QStringLiteral("2026-03-15"), QStringLiteral("11:00"),
                QStringLiteral("Admin"));
    appointment(QStringLiteral("Νίκου"), QStringLiteral("2026-03-15"), QStringLiteral("09:30"),
                QStringLiteral("Νίκος"));
    appointment(QStringLiteral("Χθες"), QStringLiteral("2026-03-14"), QStringLiteral("10:00"),
                QStringLiteral("Νίκος"));
    appointment(QStringLiteral("Αύριο"), QStringLiteral("2026-03-16"), QStringLiteral("10:00"),
                QStringLiteral("Νίκος"));
    // The log-in name is in lower case while the stored user is "Νίκος", and the expected row
    // still shows, so the match ignores case. With a log-in only that user's appointment is
    // listed; without one, every user's appointment is listed.
    if (usersOn) {
        MainMod::gUsersOn = true;
        MainMod::gUserName = QStringLiteral("νίκος");
        MainMod::gUserGroup = 2;
    }
    auto *w = frmTodayShow::bringForward();
    // The lists follow the window's opening.
    QCoreApplication::processEvents();
    QCOMPARE(rows(w, "ListView1", {0, 3, 4}), listed);
    // The title carries the fixed day's weekday and date.
    QCOMPARE(w->windowTitle(), QStringLiteral("Τι έχω να κάνω σήμερα;    (Κυριακή 15 Μαρ 2026)"));
    // A header click reads the day again.
    appointment(QStringLiteral("Νέα"), QStringLiteral("2026-03-15"), QStringLiteral("08:00"),
                QStringLiteral("Νίκος"));
    QHeaderView *header = view(w, "ListView1")->header();
    // Clicks 5 pixels inside header section 2, half-way down the header, so the click lands in
    // that section rather than on its border.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    // The 08:00 appointment added after the window opened now heads the list.
    QCOMPARE(rows(w, "ListView1", {0}).first(), QStringLiteral("Νέα"));
}

void tst_today::pendingToDos_data()
{
    QTest::addColumn<bool>("usersOn");
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("listed");
    // To-dos are listed by priority, lowest number first, whatever the insertion order. Columns 0
    // and 2 are the subject and the priority.
    const QStringList all{"Α 1", "Γ 2", "Β 4"};
    QTest::newRow("no log-in") << false << 1 << all;
    QTest::newRow("user") << true << 2 << all;
    // Group 3 sees only its own user's to-dos, so the ownerless "Γ" and Admin's "Α" drop out. No
    // log-in and group 2 both see all three.
    QTest::newRow("restricted") << true << 3 << QStringList{"Β 4"};
}

void tst_today::pendingToDos()
{
    QFETCH(bool, usersOn);
    QFETCH(int, group);
    QFETCH(QStringList, listed);
    // Inserted as 4, 1, 2, so the listed order can only come from the priority.
    toDo(QStringLiteral("Β"), QStringLiteral("4"), QStringLiteral("Μαρία"));
    toDo(QStringLiteral("Α"), QStringLiteral("1"), QStringLiteral("Admin"));
    toDo(QStringLiteral("Γ"), QStringLiteral("2"), QString());
    if (usersOn) {
        MainMod::gUsersOn = true;
        MainMod::gUserName = QStringLiteral("Μαρία");
        MainMod::gUserGroup = group;
    }
    auto *w = frmTodayShow::bringForward();
    QCoreApplication::processEvents();
    QCOMPARE(rows(w, "ListView2", {0, 2}), listed);
}

void tst_today::dueRowOpensItsCard()
{
    QList<qint64> opened;
    // Stands in for the card window: it records each code opened and fails if a card is asked for
    // editing.
    Hooks::showCardInWindow.set([&](qint64 code, bool edit) {
        QVERIFY(!edit);
        opened << code;
    });
    auto *w = frmTodayShow::bringForward();
    QTreeView *due = view(w, "ListView3");
    // Empty: nothing to open.
    QTest::mouseDClick(due->viewport(), Qt::LeftButton);
    QVERIFY(opened.isEmpty());
    // The window is closed and its deferred deletion carried out, so the next bringForward builds
    // a new window that reads the new cards. An open window would come back unchanged, as
    // openAgainChangesNothing shows.
    ChildWindow::close(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    card(42, QStringLiteral("Σήμερα"), QStringLiteral("2026-03-01"), 14, 1.0);
    // Card 43 falls due on 27 February + 14 = 13/03 and card 42 on 1 March + 14 = 15/03, so card
    // 42 is the second row.
    card(43, QStringLiteral("Πρώτη"), QStringLiteral("2026-02-27"), 14, 1.0);
    w = frmTodayShow::bringForward();
    QCoreApplication::processEvents();
    due = view(w, "ListView3");
    // The second row, due today.
    doubleClick(due, 1);
    QCOMPARE(opened, QList<qint64>{42});
    // The other lists open nothing.
    toDo(QStringLiteral("Α"), QStringLiteral("1"), QString());
    QTreeView *toDos = view(w, "ListView2");
    // Refills the lists by hand so the new to-do has a row to double-click.
    w->FillLists();
    doubleClick(toDos, 0);
    // Only the due list opens cards, so the count stays at the one from card 42.
    QCOMPARE(opened.size(), 1);
}

void tst_today::longListsShowWhileTheWindowStaysLive()
{
    // Thousands of due cards and to-dos: rows taken as items would keep the window from its
    // events for longer than a click may wait.
    const int cards = 9000;
    const int toDos = 9000;
    // Makes cards 1 to 9000 in one statement. Card i has its last movement on 1 January 2000 plus
    // i days, frequency 1 and amount 1.5, so every card is due before today.
    QVERIFY(m_data->exec(
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
            "INSERT INTO Cards (code, επωνυμο, ονομα, εταιρια, ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ, "
            "ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ, ΠΟΣΟ_ΚΙΝΗΣΗΣ) SELECT i, printf('Κ%05d', i), 'Όνομα', "
            "'Εταιρία', date('2000-01-01', '+' || i || ' days'), 1, 1.5 FROM k"),
        {cards}));
    // Makes 9000 ownerless to-dos, each with notes and priority 2.
    QVERIFY(m_data->exec(
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
            "INSERT INTO ThinksToDo (Subject, notes, Priority) "
            "SELECT printf('Τ%05d', i), 'Σημείωση', '2' FROM k"),
        {toDos}));
    // Priority 1 puts it above the 9000 to-dos of priority 2. With no notes, its row reads "Πρώτη
    // 1".
    toDo(QStringLiteral("Πρώτη"), QStringLiteral("1"), QString());
    appointment(QStringLiteral("Νίκου"), QStringLiteral("2026-03-15"), QStringLiteral("09:30"),
                QStringLiteral("Νίκος"));

    // Measured before the window exists, as the yardstick that liveAsIdle compares the gaps
    // against.
    const qint64 idle = Support::idleGapMs();
    // The window's own making is one call whatever the rows; the gap watches what the rows add.
    auto *w = frmTodayShow::bringForward();
    const Support::EventGap gap;
    // The due list fills after the window opens and signals dueFilled when done. The wait's bound
    // comes from gapBoundMs.
    QSignalSpy filled(w, &frmTodayShow::dueFilled);
    QVERIFY(filled.wait(Support::gapBoundMs(30000)));
    const Support::Wait longest = gap.longest();
    QString why;
    // why carries the reason when the longest gap is judged not live.
    QVERIFY2(Support::liveAsIdle(longest, idle, &why), qPrintable(why));

    const QStringList due = rows(w, "ListView3", {0, 3, 4});
    QCOMPARE(due.size(), cards);
    // Earliest first: each card falls due a day after its last movement.
    QCOMPARE(due.first(), QStringLiteral("Κ00001 03/01/2000 1,50"));
    QCOMPARE(due.last(), QStringLiteral("Κ09000 23/08/2024 1,50"));
    QCOMPARE(Support::child<QLabel>(w, QStringLiteral("lblSumTotalInc"))->text(),
             QStringLiteral("13.500,00"));
    const QStringList pending = rows(w, "ListView2", {0, 1, 2});
    // The 9000 generated to-dos plus "Πρώτη".
    QCOMPARE(pending.size(), toDos + 1);
    QCOMPARE(pending.first(), QStringLiteral("Πρώτη  1"));
    QVERIFY(pending.contains(QStringLiteral("Τ09000 Σημείωση 2")));
    QCOMPARE(rows(w, "ListView1", {0, 3, 4, 5}),
             QStringList{QStringLiteral("Νίκου 15/03/2026 09:30 23:00")});
    // Dates and amounts stand at the right of their cells.
    const QModelIndex amount = view(w, "ListView3")->model()->index(0, 4);
    // Only the right-alignment bit is checked, so any vertical alignment may go with it.
    QCOMPARE(amount.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_today::openAgainChangesNothing()
{
    auto *w = frmTodayShow::bringForward();
    toDo(QStringLiteral("Αργότερα"), QStringLiteral("1"), QString());
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 16), QTime(0, 5)));
    // Asked for again, the open window comes back as it is and is not reread. The later to-do is
    // missing, and the title keeps 15 March though the clock is past midnight.
    QCOMPARE(frmTodayShow::bringForward(), w);
    QVERIFY(rows(w, "ListView2", {0}).isEmpty());
    QVERIFY(w->windowTitle().contains(QStringLiteral("15 Μαρ 2026")));
}

void tst_today::startUpBoxesHonouredAtNextStart()
{
    settledUser();
    // Stores a width of 1500 for the amount column. The checks below show it neither sets the
    // column, which opens at 100, nor is overwritten when the window closes.
    Settings::set(QStringLiteral("lvLigoun"), QStringLiteral("Ποσό"), 1500);
    // Loads a main window as a program start would. A failed Load deletes it and yields nullptr,
    // cast so that both returns give the lambda one type.
    auto start = [] {
        auto *m = new MDIMain;
        if (!m->Load()) {
            delete m;
            return static_cast<MDIMain *>(nullptr);
        }
        return m;
    };
    // A QPointer reads null if the main window is deleted elsewhere.
    QPointer<MDIMain> m = start();
    QVERIFY(m);
    auto *today = m->childWindow<frmTodayShow>();
    auto *names = m->childWindow<frmNameDay>();
    QVERIFY(today && names);
    // Today's window comes first, then the name days'.
    QVERIFY(m->childWindows().indexOf(today) < m->childWindows().indexOf(names));
    QCOMPARE(view(today, "ListView3")->columnWidth(4), 100);
    Support::child<QCheckBox>(today, QStringLiteral("Check1"))->setChecked(false);
    Support::child<QCheckBox>(names, QStringLiteral("Check1"))->setChecked(false);
    // Closing stores each box as its start-up option, "0" for a cleared box.
    QVERIFY(ChildWindow::close(today));
    QVERIFY(ChildWindow::close(names));
    QCOMPARE(Settings::get(QStringLiteral("Options"), QStringLiteral("frmTodayShowStart"), {}),
             QStringLiteral("0"));
    QCOMPARE(Settings::get(QStringLiteral("Options"), QStringLiteral("frmNameDayStart"), {}),
             QStringLiteral("0"));
    QCOMPARE(Settings::get(QStringLiteral("lvLigoun"), QStringLiteral("Ποσό"), {}),
             QStringLiteral("1500"));
    closeWindows();
    delete m;

    // The second start reads those options and opens neither window.
    m = start();
    QVERIFY(m);
    QVERIFY(!m->childWindow<frmTodayShow>());
    QVERIFY(!m->childWindow<frmNameDay>());
    // The menu items still open them, the boxes clear.
    m->menuItem("mnuToday")->trigger();
    m->menuItem("mnuNameDay")->trigger();
    today = m->childWindow<frmTodayShow>();
    names = m->childWindow<frmNameDay>();
    QVERIFY(today && names);
    // The boxes open cleared, as the stored options say.
    QVERIFY(!Support::child<QCheckBox>(today, QStringLiteral("Check1"))->isChecked());
    QVERIFY(!Support::child<QCheckBox>(names, QStringLiteral("Check1"))->isChecked());
    QVERIFY(m->menuItem("mnuThinksShow")->isEnabled());
    closeWindows();
    delete m;
}

QTEST_MAIN(tst_today)
#include "tst_today.moc"
