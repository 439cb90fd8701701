// The calendar window: month shapes, navigation and picking, the day's slots and list, the
// openers of the appointment editor, the user filter and the clock.
#include "DatesFixture.h"
#include "calendar/AnalogClock.h"
#include "calendar/CalendarCommands.h"
#include "calendar/DayView.h"
#include "calendar/MonthGrid.h"
#include "calendar/frmAlarm.h"
#include "calendar/frmCalend.h"
#include "calendar/frmDate.h"
#include "cards/CardFixture.h"
#include "cards/frmAddress.h"
#include "kit/ChildWindow.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "session/UsersStore.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

// Qt Test cases that drive the calendar window, its day editor, the reminder window and the clock
// through widgets looked up by object name, then check the labels, cell colours, list columns,
// settings and database rows they leave behind. Each case starts from init, which fixes the
// fixture clock at a Sunday afternoon and registers the calendar commands; cleanup tears the
// fixture down again. Appointments are seeded straight into m_data, and the fixture's queued
// answers and inputs stand in for message boxes and prompts. Closed windows are deleted only after
// deferredDeletes runs, so checks that a singleton instance is gone must follow that call. State
// shared between steps lives in the singletons' instance() pointers, Settings and the MainMod
// globals.
class tst_frmcalend : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Each _data slot fills a table of named rows, and Qt Test runs the slot of the same name once
    // per row, reading its columns back with QFETCH.
    void howManyDays_data();
    void howManyDays();
    void monthShape_data();
    void monthShape();
    void navigationAndPicking();
    void slotColouring_data();
    void slotColouring();
    void slotPrefill_data();
    void slotPrefill();
    void pastDayAsks();
    void savedAppointmentShows();
    void rowEditAndPopUp();
    void userFilter_data();
    void userFilter();
    void openersAndClosing();
    void mainWindowMenus();
    void cardPresetGoesAfterSave_data();
    void cardPresetGoesAfterSave();
    void waitingCalendarBringsItsEditor();
    void menuWindowComesToFront();
    void clockAngles_data();
    void clockAngles();
    void halfOfDayMark();

private:
    // Returns null when Show gives nothing or the window is not exposed in time, so every caller
    // only needs to QVERIFY the result.
    static frmCalend *open()
    {
        frmCalend *w = frmCalend::Show();
        return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
    }
    // findChild searches all descendants, not just direct children, and returns null when no
    // widget has that object name.
    template<typename W> static W *child(QWidget *w, const char *name)
    {
        return w->findChild<W *>(QString::fromLatin1(name));
    }
    static QTreeWidget *list(QWidget *w) { return child<QTreeWidget>(w, "ListView1"); }
    // Gathers the text in column c of each top-level row, in display order; the result is empty
    // when the list has no rows.
    static QStringList column(QWidget *w, int c)
    {
        QStringList texts;
        QTreeWidget *l = list(w);
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            texts << l->topLevelItem(i)->text(c);
        return texts;
    }
    // Walks each of the DayView::Slots rows and expects the time cell and the body cell to be
    // coloured together. A mismatch returns a single "half-coloured N" entry, so the caller's
    // comparison fails and names the slot. Otherwise it returns the time text of every busy slot
    // in order; for example, 09:00-10:30 gives 09:00, 09:30 and 10:00.
    static QStringList busySlots(QWidget *w)
    {
        auto *day = child<DayView>(w, "MSFlexGrid2");
        QStringList busy;
        for (int s = 0; s < DayView::Slots; ++s) {
            const bool time = day->item(s, 0)->background().color() == DayView::busyTimeColour();
            const bool colour = day->item(s, 1)->background().color() == DayView::busyColour();
            if (time != colour)
                return {QStringLiteral("half-coloured %1").arg(s)};
            if (colour)
                busy << day->item(s, 0)->text();
        }
        return busy;
    }
    static void doubleClickSlot(QWidget *w, int slot)
    {
        auto *day = child<DayView>(w, "MSFlexGrid2");
        // Later slots can lie below the visible area, and their rectangle would miss the viewport
        // without this scroll.
        day->scrollToItem(day->item(slot, 0));
        const QPoint at = day->visualItemRect(day->item(slot, 0)).center();
        // The single click selects the slot first, and the double click at the same point then
        // opens the editor.
        QTest::mouseClick(day->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(day->viewport(), Qt::LeftButton, {}, at);
    }
    static void clickDay(QWidget *w, int day)
    {
        auto *grid = child<MonthGrid>(w, "MSFlexGrid1");
        // The day number must appear exactly once in the grid. A QVERIFY failure in this helper
        // marks the test failed but only returns from the helper, so the caller keeps running.
        const auto found = grid->findItems(QString::number(day), Qt::MatchExactly);
        QVERIFY(found.size() == 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(found.first()).center());
    }
    static QColor cellColour(QWidget *w, int day)
    {
        auto *grid = child<MonthGrid>(w, "MSFlexGrid1");
        return grid->findItems(QString::number(day), Qt::MatchExactly)
            .value(0)
            ->background()
            .color();
    }
    static void deferredDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Looks the combo up in the open editor, so an editor must exist when this is called.
    static QComboBox *times(const char *name)
    {
        return frmDate::instance()->findChild<QComboBox *>(QString::fromLatin1(name));
    }
    // The main window as the program starts it, its windows' commands registered; the
    // windows of the day open with it when asked.
    static MDIMain *mainWindow(bool windowsOfTheDay = false)
    {
        settledUser();
        // The same "1" or "0" goes to both start-up flags, so both windows of the day open
        // together or neither does.
        const QString start = windowsOfTheDay ? QStringLiteral("1") : QStringLiteral("0");
        Settings::set(QStringLiteral("Options"), QStringLiteral("frmTodayShowStart"), start);
        Settings::set(QStringLiteral("Options"), QStringLiteral("frmNameDayStart"), start);
        // Registers the card window's commands, so mnuCards works from the menu in the cases that
        // use this helper.
        frmAddress::registerCommands();
        auto *main = new MDIMain;
        if (!main->Load())
            return nullptr;
        main->show();
        main->activateWindow();
        // Returns null both when Load fails and when the window never becomes active.
        return QTest::qWaitForWindowActive(main) ? main : nullptr;
    }
    static QMdiSubWindow *activeFrame()
    {
        // Uses the first QMdiArea under the main window and returns null when there is none.
        const QMdiArea *area = MDIMain::instance()->findChild<QMdiArea *>();
        return area ? area->activeSubWindow() : nullptr;
    }
    // A new appointment at the slot of the 20th, saved; the calendar it was made in.
    static void saveAtSlot(frmCalend *w, int slot, const QString &contact)
    {
        clickDay(w, 20);
        // Without a contact, whatever the editor has prefilled, such as a card's name, is kept.
        // lblClick_0 is the button these tests use to save, and the editor must be gone once the
        // deferred deletes have run.
        doubleClickSlot(w, slot);
        frmDate *editor = frmDate::instance();
        QVERIFY(editor);
        if (!contact.isEmpty())
            editor->findChild<QLineEdit *>(QStringLiteral("txtContact"))->setText(contact);
        editor->findChild<QLineEdit *>(QStringLiteral("txtSubject"))
            ->setText(QStringLiteral("Εξέταση"));
        editor->findChild<QPushButton *>(QStringLiteral("lblClick_0"))->click();
        deferredDeletes();
        QVERIFY(!frmDate::instance());
    }
};

// Qt Test calls this before every test function and every data row, so each case begins at 15:30
// on 15/03/2026 with fresh fixture data.
void tst_frmcalend::init()
{
    startFixture();
    // A Sunday afternoon.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(15, 30)));
    // openersAndClosing relies on this registration, checking Hooks::command for "mnuCalendar".
    CalendarCommands::registerCommands();
}

void tst_frmcalend::cleanup()
{
    finishFixture();
}

// Rows cover the Gregorian leap rules: divisible by 400 is leap (2000), by 4 is leap (2004), and
// centuries not divisible by 400 are not (1900, 2100). An out-of-range month 13 is expected to
// give 0.
void tst_frmcalend::howManyDays_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("days");
    QTest::newRow("February 2000") << 2 << 2000 << 29;
    QTest::newRow("February 2004") << 2 << 2004 << 29;
    QTest::newRow("February 1900") << 2 << 1900 << 28;
    QTest::newRow("February 2100") << 2 << 2100 << 28;
    QTest::newRow("February 2005") << 2 << 2005 << 28;
    QTest::newRow("April") << 4 << 2005 << 30;
    QTest::newRow("December") << 12 << 2005 << 31;
    QTest::newRow("no month") << 13 << 2005 << 0;
}

void tst_frmcalend::howManyDays()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, days);
    QCOMPARE(frmCalend::HowManyDays(month, year), days);
}

void tst_frmcalend::monthShape_data()
{
    // weekRows is the grid's row count, and lastDayRow is the 1-based row holding the month's last
    // day.
    QTest::addColumn<QDate>("month");
    QTest::addColumn<int>("weekRows");
    QTest::addColumn<int>("lastDayRow");
    QTest::addColumn<QString>("caption");
    // 28 days from a Monday fill four rows; the fifth stays empty.
    QTest::newRow("February 2010")
        << QDate(2010, 2, 1) << 5 << 4 << QStringLiteral("Φεβρουάριος 2010");
    QTest::newRow("leap February 2000")
        << QDate(2000, 2, 1) << 5 << 5 << QStringLiteral("Φεβρουάριος 2000");
    QTest::newRow("31 days from a Wednesday")
        << QDate(2025, 1, 1) << 5 << 5 << QStringLiteral("Ιανουάριος 2025");
    // March 2026: day 1 is alone in row 1, under Sunday. Rows 2 to 5 hold days 2-8, 9-15, 16-22
    // and 23-29, so 30 and 31 need a sixth row.
    QTest::newRow("31 days from a Sunday")
        << QDate(2026, 3, 1) << 6 << 6 << QStringLiteral("Μάρτιος 2026");
    QTest::newRow("30 days from a Sunday")
        << QDate(2025, 6, 1) << 6 << 6 << QStringLiteral("Ιούνιος 2025");
    // Ends on a Sunday in row five: a sixth, empty row follows.
    QTest::newRow("30 days from a Saturday")
        << QDate(2025, 11, 1) << 6 << 5 << QStringLiteral("Νοέμβριος 2025");
}

void tst_frmcalend::monthShape()
{
    QFETCH(QDate, month);
    QFETCH(int, weekRows);
    QFETCH(int, lastDayRow);
    QFETCH(QString, caption);
    // Setting "now" to day 1 makes that day today, which the colour checks below rely on.
    m_home->ui().setNow(QDateTime(month, QTime(9, 0)));
    frmCalend *w = open();
    QVERIFY(w);
    auto *grid = child<MonthGrid>(w, "MSFlexGrid1");
    QCOMPARE(grid->rowCount(), weekRows);
    // Five-row grids are 1280 twips high and six-row grids 1490, converted to pixels.
    QCOMPARE(grid->height(), Twips::toPx(weekRows == 5 ? 1280 : 1490));
    QCOMPARE(child<QLabel>(w, "MonthYear")->text(), caption);
    QStringList headings;
    for (int c = 0; c < 7; ++c)
        headings << grid->horizontalHeaderItem(c)->text();
    QCOMPARE(headings,
             (QStringList{QStringLiteral("ΔΕΥ"), QStringLiteral("ΤΡΙ"), QStringLiteral("ΤΕΤ"),
                          QStringLiteral("ΠΕΜ"), QStringLiteral("ΠΑΡ"), QStringLiteral("ΣΑΒ"),
                          QStringLiteral("ΚΥΡ")}));
    // Every day once, in its weekday's column; Sundays bold; today marked.
    const int days = frmCalend::HowManyDays(month.month(), month.year());
    for (int d = 1; d <= days; ++d) {
        const auto found = grid->findItems(QString::number(d), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        const QDate date(month.year(), month.month(), d);
        // dayOfWeek is 1 for Monday and 7 for Sunday, so Monday maps to column 0 and Sunday to
        // column 6, matching the headings above.
        QCOMPARE(found.first()->column(), date.dayOfWeek() - 1);
        QCOMPARE(found.first()->font().bold(), date.dayOfWeek() == 7);
        if (d == days)
            QCOMPARE(found.first()->row() + 1, lastDayRow);
    }
    QCOMPARE(cellColour(w, 1), MonthGrid::todayColour());
    QCOMPARE(cellColour(w, 2), MonthGrid::plainColour());
}

void tst_frmcalend::navigationAndPicking()
{
    // 12/01/2005 is a Wednesday, which lblDate spells out below.
    m_home->ui().setNow(QDateTime(QDate(2005, 1, 12), QTime(9, 0)));
    frmCalend *w = open();
    QVERIFY(w);
    // Label2 shows the current date as dd/MM/yyyy.
    QCOMPARE(child<QLabel>(w, "Label2")->text(), QStringLiteral("12/01/2005"));
    QCOMPARE(child<QLabel>(w, "lblDate")->text(), QStringLiteral("Τετάρτη, 12 Ιαν 2005"));

    // Picking today turns it blue; another pick leaves today plain.
    clickDay(w, 12);
    QCOMPARE(cellColour(w, 12), MonthGrid::pickedColour());
    clickDay(w, 20);
    QCOMPARE(cellColour(w, 12), MonthGrid::plainColour());
    QCOMPARE(cellColour(w, 20), MonthGrid::pickedColour());
    // A pick moves TheDate, and lblDate follows it.
    QCOMPARE(w->TheDate, QDate(2005, 1, 20));
    QCOMPARE(child<QLabel>(w, "lblDate")->text(), QStringLiteral("Πέμπτη, 20 Ιαν 2005"));

    // The arrows turn the year; the day shown stays.
    child<QToolButton>(w, "cmdPrevious")->click();
    QCOMPARE(child<QLabel>(w, "MonthYear")->text(), QStringLiteral("Δεκέμβριος 2004"));
    QCOMPARE(w->TheDate, QDate(2005, 1, 20));
    for (int i = 0; i < 12; ++i)
        child<QToolButton>(w, "cmdNext")->click();
    QCOMPARE(child<QLabel>(w, "MonthYear")->text(), QStringLiteral("Δεκέμβριος 2005"));
    child<QToolButton>(w, "cmdNext")->click();
    QCOMPARE(child<QLabel>(w, "MonthYear")->text(), QStringLiteral("Ιανουάριος 2006"));
    // A pick there clears the earlier pick's place first, then marks the new one.
    clickDay(w, 3);
    QCOMPARE(w->TheDate, QDate(2006, 1, 3));
    QCOMPARE(cellColour(w, 3), MonthGrid::pickedColour());

    // The date label goes back to the opening day's month and day, after midnight too.
    m_home->ui().setNow(QDateTime(QDate(2005, 2, 1), QTime(0, 5)));
    QTest::mouseClick(child<QLabel>(w, "Label2"), Qt::LeftButton);
    QCOMPARE(child<QLabel>(w, "MonthYear")->text(), QStringLiteral("Φεβρουάριος 2005"));
    QCOMPARE(w->TheDate, QDate(2005, 1, 12));
    QCOMPARE(cellColour(w, 1), MonthGrid::todayColour());
}

void tst_frmcalend::slotColouring_data()
{
    QTest::addColumn<QStringList>("appointments"); // "start-end" each
    QTest::addColumn<QStringList>("busy");
    // The rows expect a half-hour slot to be busy when its start falls in [start, end). So
    // 10:15-11:00 marks 10:30 but not 10:00, and a zero-length appointment marks nothing.
    QTest::newRow("an hour and a half")
        << QStringList{QStringLiteral("09:00-10:30")}
        << QStringList{QStringLiteral("09:00"), QStringLiteral("09:30"), QStringLiteral("10:00")};
    QTest::newRow("no length") << QStringList{QStringLiteral("09:00-09:00")} << QStringList{};
    QTest::newRow("off the half hour")
        << QStringList{QStringLiteral("10:15-11:00")} << QStringList{QStringLiteral("10:30")};
    QTest::newRow("to the day's end")
        << QStringList{QStringLiteral("23:00-23:59")}
        << QStringList{QStringLiteral("23:00"), QStringLiteral("23:30")};
    // The two ranges give 09:30, 10:00 and 10:00, 10:30, so overlapping slots appear once in the
    // union.
    QTest::newRow("overlapping") << QStringList{QStringLiteral("10:00-11:00"),
                                                QStringLiteral("09:30-10:30")}
                                 << QStringList{QStringLiteral("09:30"), QStringLiteral("10:00"),
                                                QStringLiteral("10:30")};
}

void tst_frmcalend::slotColouring()
{
    QFETCH(QStringList, appointments);
    QFETCH(QStringList, busy);
    // section 0 of "09:00-10:30" is the start and section 1 onward is the end.
    for (const QString &a : appointments)
        DatesFixture::addAppointment(*m_data, QStringLiteral("2026-03-15"), a.section(u'-', 0, 0),
                                     a.section(u'-', 1));
    // Another day's appointment stays out.
    DatesFixture::addAppointment(*m_data, QStringLiteral("2026-03-16"), QStringLiteral("12:00"),
                                 QStringLiteral("13:00"));
    frmCalend *w = open();
    QVERIFY(w);
    QCOMPARE(busySlots(w), busy);
    // Every appointment is listed, by start and then end.
    QStringList starts;
    for (const QString &a : appointments)
        starts << a.section(u'-', 0, 0);
    // The list is ordered by start, and no two starts in these rows are equal, so a sorted copy of
    // the starts is the expected first column.
    std::sort(starts.begin(), starts.end());
    QCOMPARE(column(w, 0), starts);
    // With users off, the list has four columns, used as start, end, contact and subject by the
    // cases below.
    QCOMPARE(list(w)->columnCount(), 4);
}

void tst_frmcalend::slotPrefill_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("remind");
    QTest::addColumn<QString>("end");
    // Slot s starts at s × 30 minutes. Slot 19 is 570 minutes, 09:30, with the reminder half an
    // hour earlier (09:00) and the end half an hour later (10:00). At the edges, the first slot's
    // reminder stays at 00:00 and the last slot's end stops at 23:59.
    QTest::newRow("first") << 0 << "00:00"
                           << "00:00"
                           << "00:30";
    QTest::newRow("morning") << 19 << "09:30"
                             << "09:00"
                             << "10:00";
    QTest::newRow("last") << 47 << "23:30"
                          << "23:00"
                          << "23:59";
}

void tst_frmcalend::slotPrefill()
{
    QFETCH(int, slot);
    QFETCH(QString, start);
    QFETCH(QString, remind);
    QFETCH(QString, end);
    // Brought up by a card's "Νέα Συνάντηση".
    Hooks::showCalendar(12, QStringLiteral("Παπαδόπουλος Γιώργος"));
    frmCalend *w = frmCalend::instance();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    clickDay(w, 20);
    doubleClickSlot(w, slot);
    frmDate *editor = frmDate::instance();
    QVERIFY(editor);
    QCOMPARE(times("txtStart")->currentText(), start);
    QCOMPARE(times("txtRemind")->currentText(), remind);
    QCOMPARE(times("txtEnd")->currentText(), end);
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("lblDate"))->text(),
             QStringLiteral("20/03/2026"));
    QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("txtContact"))->text(),
             QStringLiteral("Παπαδόπουλος Γιώργος"));
    QCOMPARE(editor->code, qint64(12));
    // EditDate is false for a new appointment, while a row's edit sets it true, as rowEditAndPopUp
    // checks.
    QVERIFY(!editor->EditDate);
    // The calendar waits for the editor.
    QVERIFY(!ChildWindow::frame(w)->isEnabled());
    ChildWindow::close(editor);
    // The calendar is enabled again only after the closed editor has been deleted.
    deferredDeletes();
    QVERIFY(ChildWindow::frame(w)->isEnabled());
}

void tst_frmcalend::pastDayAsks()
{
    frmCalend *w = open();
    QVERIFY(w);
    const QString question =
        QStringLiteral("Η ημερομηνία που πάτε να κλείσετε συνάντηση έχει περάσει! Να συνεχίσω;");
    // Today: no question.
    doubleClickSlot(w, 30);
    QVERIFY(frmDate::instance());
    QVERIFY(m_home->ui().messages().isEmpty());
    ChildWindow::close(frmDate::instance());
    deferredDeletes();

    clickDay(w, 14);
    // The queued No answers the past-date question: no editor opens and the calendar stays
    // enabled.
    m_home->ui().pushAnswer(MsgAnswer::No);
    doubleClickSlot(w, 30);
    QCOMPARE(m_home->ui().lastMessage().text, question);
    QCOMPARE(m_home->ui().lastMessage().buttons, MsgButtons::YesNo);
    QVERIFY(!frmDate::instance());
    QVERIFY(ChildWindow::frame(w)->isEnabled());
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    doubleClickSlot(w, 30);
    QVERIFY(frmDate::instance());
}

void tst_frmcalend::savedAppointmentShows()
{
    frmCalend *w = open();
    QVERIFY(w);
    clickDay(w, 20);
    // Slot 20 is 10:00, so only that half hour becomes busy, and the row is stored as Day
    // yyyy-MM-dd plus Start HH:mm.
    doubleClickSlot(w, 20);
    frmDate *editor = frmDate::instance();
    QVERIFY(editor);
    editor->findChild<QLineEdit *>(QStringLiteral("txtContact"))
        ->setText(QStringLiteral("Νίκου Άννα"));
    editor->findChild<QLineEdit *>(QStringLiteral("txtSubject"))
        ->setText(QStringLiteral("Εξέταση"));
    editor->findChild<QPushButton *>(QStringLiteral("lblClick_0"))->click();
    deferredDeletes();
    QVERIFY(!frmDate::instance());
    QVERIFY(ChildWindow::frame(w)->isEnabled());
    QCOMPARE(column(w, 2), QStringList{QStringLiteral("Νίκου Άννα")});
    QCOMPARE(busySlots(w), QStringList{QStringLiteral("10:00")});
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT Day || ' ' || Start FROM Dates")),
             QVariant(QStringLiteral("2026-03-20 10:00")));
}

void tst_frmcalend::rowEditAndPopUp()
{
    // addAppointment returns the new row's aa key, which the edited row's editor must carry.
    const qint64 first =
        DatesFixture::addAppointment(*m_data, QStringLiteral("2026-03-15"), QStringLiteral("09:00"),
                                     QStringLiteral("10:00"), QString(), QStringLiteral("Πρώτη"));
    DatesFixture::addAppointment(*m_data, QStringLiteral("2026-03-15"), QStringLiteral("11:00"),
                                 QStringLiteral("12:00"), QString(), QStringLiteral("Δεύτερη"));
    frmCalend *w = open();
    QVERIFY(w);
    QTreeWidget *l = list(w);

    // A row's double-click edits it; the save shows at once.
    const QRect firstRow = l->visualItemRect(l->topLevelItem(0));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, firstRow.center());
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, firstRow.center());
    frmDate *editor = frmDate::instance();
    QVERIFY(editor);
    QVERIFY(editor->EditDate);
    QCOMPARE(editor->aa, first);
    editor->findChild<QLineEdit *>(QStringLiteral("txtSubject"))
        ->setText(QStringLiteral("Αλλαγμένη"));
    editor->findChild<QPushButton *>(QStringLiteral("lblClick_0"))->click();
    deferredDeletes();
    // Only the first row's subject changes, and the order stays the same because starts are
    // unchanged.
    QCOMPARE(column(w, 3), (QStringList{QStringLiteral("Αλλαγμένη"), QStringLiteral("Δεύτερη")}));

    // Below the rows the menu opens with nothing to act on.
    QTest::mousePress(l->viewport(), Qt::RightButton, {}, QPoint(20, l->viewport()->height() - 5));
    auto *menu = w->findChild<QMenu *>(QStringLiteral("MnuPopUpDate"));
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    for (QAction *a : menu->actions())
        QVERIFY(!a->isEnabled());
    menu->hide();

    // On the second row: delete it.
    const QRect second = l->visualItemRect(l->topLevelItem(1));
    QTest::mousePress(l->viewport(), Qt::RightButton, {}, second.center());
    QVERIFY(menu->isVisible());
    // Action 1 is the delete entry, and action 0 is the move-to-another-date entry used further
    // down.
    QCOMPARE(menu->actions().at(1)->objectName(), QStringLiteral("MnuDelDate"));
    QVERIFY(menu->actions().at(1)->isEnabled());
    menu->hide();
    // The Yes is queued before the trigger so the delete confirmation is answered.
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    menu->actions().at(1)->trigger();
    QCOMPARE(column(w, 3), QStringList{QStringLiteral("Αλλαγμένη")});
    // Only the 09:00-10:00 appointment remains, which covers the 09:00 and 09:30 slots.
    QCOMPARE(busySlots(w), (QStringList{QStringLiteral("09:00"), QStringLiteral("09:30")}));

    // Moving the first to another day takes it off this one.
    QTest::mousePress(l->viewport(), Qt::RightButton, {},
                      l->visualItemRect(l->topLevelItem(0)).center());
    menu->hide();
    // The queued text answers the date prompt in dd/MM/yyyy form and is stored as 2026-03-16. With
    // the appointment off the shown day, the list empties.
    m_home->ui().pushInput(QStringLiteral("16/03/2026"));
    menu->actions().at(0)->trigger();
    QCOMPARE(l->topLevelItemCount(), 0);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT Day FROM Dates")),
             QVariant(QStringLiteral("2026-03-16")));
}

void tst_frmcalend::userFilter_data()
{
    QTest::addColumn<bool>("usersOn");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<int>("choice"); // selector entry picked after opening, -1 for none
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<bool>("selectorEnabled");
    // All three subjects, in start order, are the expected list whenever the filter shows
    // everyone.
    const QStringList all{QStringLiteral("Admin"), QStringLiteral("Άννα"), QStringLiteral("Όλοι")};
    QTest::newRow("log-in off") << false << 1 << QString() << -1 << all << false;
    // Group 1 sees only its own appointment on opening, but the selector is enabled. The next
    // row's "admin" differs in case, and picking entry 0 shows everyone, including the appointment
    // with no user.
    QTest::newRow("Admin") << true << 1 << QStringLiteral("Admin") << -1
                           << QStringList{QStringLiteral("Admin")} << true;
    QTest::newRow("Admin picks everyone")
        << true << 1 << QStringLiteral("admin") << 0 << all << true;
    // A group 3 user sees only their own appointment, with the selector disabled.
    QTest::newRow("restricted") << true << 3 << QStringLiteral("άννα") << -1
                                << QStringList{QStringLiteral("Άννα")} << false;
}

void tst_frmcalend::userFilter()
{
    QFETCH(bool, usersOn);
    QFETCH(int, group);
    QFETCH(QString, userName);
    QFETCH(int, choice);
    QFETCH(QStringList, subjects);
    QFETCH(bool, selectorEnabled);
    QVERIFY(
        UsersStore::addUser(m_data->users(), QStringLiteral("Άννα"), QStringLiteral("p"), 3).ok());
    DatesFixture::addAppointment(*m_data, QStringLiteral("2026-03-15"), QStringLiteral("09:00"),
                                 QStringLiteral("10:00"), QStringLiteral("Admin"),
                                 QStringLiteral("Admin"));
    DatesFixture::addAppointment(*m_data, QStringLiteral("2026-03-15"), QStringLiteral("10:00"),
                                 QStringLiteral("11:00"), QStringLiteral("Άννα"),
                                 QStringLiteral("Άννα"));
    DatesFixture::addAppointment(*m_data, QStringLiteral("2026-03-15"), QStringLiteral("11:00"),
                                 QStringLiteral("12:00"), QString(), QStringLiteral("Όλοι"));
    MainMod::gUsersOn = usersOn;
    MainMod::gUserGroup = group;
    MainMod::gUserName = userName;
    frmCalend *w = open();
    QVERIFY(w);
    // A change of user goes back to the opening day.
    clickDay(w, 20);
    auto *users = child<QComboBox>(w, "Combo1");
    QCOMPARE(users->isVisible(), usersOn);
    QCOMPARE(users->isEnabled() && users->isVisible(), selectorEnabled);
    // Turning users on adds a fifth column, while the subject stays in column 3.
    QCOMPARE(list(w)->columnCount(), usersOn ? 5 : 4);
    if (choice >= 0) {
        // setCurrentIndex does not emit activated, so the signal is emitted here to run the
        // handler a user's pick would run.
        users->setCurrentIndex(choice);
        emit users->activated(choice);
    } else {
        // Without a pick, the day is reloaded directly so the filter applies to the opening date's
        // list.
        w->ShowDay(QDate(2026, 3, 15));
    }
    QCOMPARE(w->TheDate, QDate(2026, 3, 15));
    QCOMPARE(column(w, 3), subjects);
}

void tst_frmcalend::openersAndClosing()
{
    DatesFixture::addAppointment(*m_data, QStringLiteral("2026-03-15"), QStringLiteral("09:00"),
                                 QStringLiteral("10:00"));
    QVERIFY(Hooks::command.isSet(QStringLiteral("mnuCalendar")));
    Hooks::showCalendar(12, QStringLiteral("Παπαδόπουλος Γιώργος"));
    frmCalend *w = frmCalend::instance();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    clickDay(w, 20);
    // Brought forward again, it keeps the day it shows.
    Hooks::showCalendar(12, QStringLiteral("Παπαδόπουλος Γιώργος"));
    QCOMPARE(frmCalend::instance(), w);
    QCOMPARE(w->TheDate, QDate(2026, 3, 20));

    // Closed, it forgets the card and keeps its place.
    ChildWindow::frame(w)->move(Twips::toPx(600), Twips::toPx(300));
    QVERIFY(ChildWindow::close(w));
    QCOMPARE(Settings::getInt(QStringLiteral("Settings"), QStringLiteral("CalnLeft"), -1), 600);
    QCOMPARE(Settings::getInt(QStringLiteral("Settings"), QStringLiteral("CalnTop"), -1), 300);
    deferredDeletes();

    // An edit started from a card's list shows in the open calendar once saved.
    w = open();
    QVERIFY(w);
    // A newly opened calendar starts on today, not on the 20th the closed one showed.
    QCOMPARE(w->TheDate, QDate(2026, 3, 15));
    // The aa of the only stored appointment opens the editor without going through the list.
    Hooks::editAppointment(m_data->scalar(QStringLiteral("SELECT aa FROM Dates")).toLongLong());
    QVERIFY(frmDate::instance());
    // The end combo is editable, and its new text must reach column 1 of the open calendar's list
    // after the save.
    times("txtEnd")->setEditText(QStringLiteral("11:00"));
    frmDate::instance()->findChild<QPushButton *>(QStringLiteral("lblClick_0"))->click();
    deferredDeletes();
    QCOMPARE(column(w, 1), QStringList{QStringLiteral("11:00")});
}

void tst_frmcalend::mainWindowMenus()
{
    DatesFixture::addAppointment(*m_data, QStringLiteral("2026-03-15"), QStringLiteral("09:00"),
                                 QStringLiteral("10:00"));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Agree"), QStringLiteral("OK"));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Name"), QStringLiteral("Ιατρείο"));
    auto *main = new MDIMain;
    QVERIFY(main->Load());
    main->show();
    QAction *calendar = main->menuItem(QStringLiteral("mnuCalendar"));
    QVERIFY(calendar->isEnabled());
    calendar->trigger();
    frmCalend *w = frmCalend::instance();
    QVERIFY(w);
    // The window opened from the menu is tracked among the child windows.
    QVERIFY(ChildWindow::windows().contains(w));
    QVERIFY(QTest::qWaitForWindowExposed(w));

    // The main window's pop-up menu acts on the row right-clicked.
    QTreeWidget *l = list(w);
    QTest::mousePress(l->viewport(), Qt::RightButton, {},
                      l->visualItemRect(l->topLevelItem(0)).center());
    // The menu and its actions belong to the main window and are looked up there by name, not
    // under the calendar.
    QMenu *menu = main->popupMenu(QStringLiteral("MnuPopUpDate"));
    QVERIFY(menu->isVisible());
    QVERIFY(main->menuItem(QStringLiteral("mnuChangeDate"))->isEnabled());
    QVERIFY(main->menuItem(QStringLiteral("MnuDelDate"))->isEnabled());
    menu->hide();
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    // The queued Yes confirms the delete, which empties both the list and the Dates table.
    main->menuItem(QStringLiteral("MnuDelDate"))->trigger();
    QCOMPARE(l->topLevelItemCount(), 0);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM Dates")).toInt(), 0);
}

void tst_frmcalend::cardPresetGoesAfterSave_data()
{
    QTest::addColumn<bool>("cardWindowStays");
    QTest::newRow("card window open: the calendar closes") << true;
    QTest::newRow("card window closed: the calendar stays") << false;
}

void tst_frmcalend::cardPresetGoesAfterSave()
{
    QFETCH(bool, cardWindowStays);
    // The card data must exist before addCard and before the card window opens.
    CardFixture::startOn(*m_data);
    const qint64 card =
        CardFixture::addCard(*m_data, QStringLiteral("Παπαδόπουλος"), QStringLiteral("Νίκος"));
    MDIMain *main = mainWindow();
    QVERIFY(main);
    main->menuItem(QStringLiteral("mnuCards"))->trigger();
    frmAddress *cards = frmAddress::instance();
    QVERIFY(cards);
    // The appointments button is checked enabled only after this tab has been selected.
    cards->selectTab(6);
    auto *newAppointment = cards->findChild<QPushButton *>(QStringLiteral("cmdNewAppoiment"));
    QVERIFY(newAppointment->isEnabled());
    QTest::mouseClick(newAppointment, Qt::LeftButton);
    frmCalend *w = frmCalend::instance();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (!cardWindowStays) {
        QVERIFY(ChildWindow::close(cards));
        deferredDeletes();
        // Closing the card window clears MainMod::gCardOpen, the flag this row expects to be
        // false.
        QVERIFY(!MainMod::gCardOpen);
    }

    // Slot 19 is 09:30. An empty contact keeps the card's prefilled "surname name", which is
    // stored with the card's key.
    saveAtSlot(w, 19, QString());
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT codecard FROM Dates")).toLongLong(), card);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT contact FROM Dates")).toString(),
             QStringLiteral("Παπαδόπουλος Νίκος"));
    if (cardWindowStays) {
        // Back to the card, whose list has the appointment.
        QVERIFY(!frmCalend::instance());
        deferredDeletes();
        QCOMPARE(cards->findChild<QTreeWidget *>(QStringLiteral("ListView3"))->topLevelItemCount(),
                 1);
        main->menuItem(QStringLiteral("mnuCalendar"))->trigger();
        w = frmCalend::instance();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
    } else {
        QCOMPARE(frmCalend::instance(), w);
    }

    // The next appointment, for someone else, carries no card.
    clickDay(w, 20);
    doubleClickSlot(w, 22);
    QVERIFY(frmDate::instance());
    // After the first save, the card preset is gone: a new editor has code 0 and an empty contact.
    QCOMPARE(frmDate::instance()->code, qint64(0));
    QVERIFY(frmDate::instance()
                ->findChild<QLineEdit *>(QStringLiteral("txtContact"))
                ->text()
                .isEmpty());
    // lblClick_2 closes this editor, so saveAtSlot can open a fresh one at the same slot.
    frmDate::instance()->findChild<QPushButton *>(QStringLiteral("lblClick_2"))->click();
    deferredDeletes();
    saveAtSlot(w, 22, QStringLiteral("Ωρολογάς Πέτρος"));
    QCOMPARE(m_data
                 ->scalar(QStringLiteral("SELECT codecard FROM Dates WHERE contact = ?"),
                          {QStringLiteral("Ωρολογάς Πέτρος")})
                 .toLongLong(),
             qint64(0));
    // Only the first appointment carries the card's key.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM Dates WHERE codecard = ?"), {card})
                 .toInt(),
             1);
}

void tst_frmcalend::waitingCalendarBringsItsEditor()
{
    MDIMain *main = mainWindow();
    QVERIFY(main);
    main->menuItem(QStringLiteral("mnuCalendar"))->trigger();
    frmCalend *w = frmCalend::instance();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    clickDay(w, 20);
    doubleClickSlot(w, 20);
    frmDate *editor = frmDate::instance();
    QVERIFY(editor);
    // While its editor is open, the calendar's frame is disabled and the editor's frame is active.
    QVERIFY(!ChildWindow::frame(w)->isEnabled());
    QCOMPARE(activeFrame(), ChildWindow::frame(editor));

    // Another window in front, then the reminder's "show the calendar".
    main->menuItem(QStringLiteral("mnuToday"))->trigger();
    QVERIFY(activeFrame() != ChildWindow::frame(editor));
    Dates::Record due;
    due.aa = 1;
    due.subject = QStringLiteral("Έλεγχος");
    // The reminder's start, 15:30, is the fixture's "now".
    due.start = QTime(15, 30);
    due.end = QTime(16, 0);
    frmAlarm::remind({due});
    QVERIFY(frmAlarm::instance());
    // The reminder's request brings the waiting calendar's editor forward, enabled, instead of the
    // disabled calendar.
    frmAlarm::instance()->showCalendar();
    QCOMPARE(activeFrame(), ChildWindow::frame(editor));
    QVERIFY(ChildWindow::frame(editor)->isEnabled());
    // The menu brings the editor as well.
    main->menuItem(QStringLiteral("mnuToday"))->trigger();
    main->menuItem(QStringLiteral("mnuCalendar"))->trigger();
    QCOMPARE(activeFrame(), ChildWindow::frame(editor));

    // Closed, the editor hands back to the calendar it was opened from.
    editor->findChild<QPushButton *>(QStringLiteral("lblClick_2"))->click();
    deferredDeletes();
    QVERIFY(!frmDate::instance());
    QVERIFY(ChildWindow::frame(w)->isEnabled());
    QCOMPARE(activeFrame(), ChildWindow::frame(w));
}

void tst_frmcalend::menuWindowComesToFront()
{
    CardFixture::startOn(*m_data);
    CardFixture::addCard(*m_data, QStringLiteral("Παπαδόπουλος"), QStringLiteral("Νίκος"));
    // Here the windows of the day open at start-up, so the card window must come in front of them.
    MDIMain *main = mainWindow(true);
    QVERIFY(main);
    // At start-up, in front of the windows of the day.
    main->menuItem(QStringLiteral("mnuCards"))->trigger();
    // Lets queued activation and focus events run before the active frame is checked.
    QCoreApplication::processEvents();
    QVERIFY(frmAddress::instance());
    QCOMPARE(activeFrame(), ChildWindow::frame(frmAddress::instance()));

    main->menuItem(QStringLiteral("mnuCalendar"))->trigger();
    frmCalend *w = frmCalend::instance();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Focus placed inside the calendar checks that the next menu pick moves focus as well as
    // activation.
    list(w)->setFocus();
    QCOMPARE(activeFrame(), ChildWindow::frame(w));

    main->menuItem(QStringLiteral("mnuCards"))->trigger();
    QCoreApplication::processEvents();
    frmAddress *cards = frmAddress::instance();
    QVERIFY(cards);
    QCOMPARE(activeFrame(), ChildWindow::frame(cards));
    QVERIFY(QApplication::focusWidget());
    QVERIFY(ChildWindow::frame(cards)->isAncestorOf(QApplication::focusWidget()) ||
            QApplication::focusWidget() == ChildWindow::frame(cards));
    // Once more from the menu, the open one comes back in front of the calendar.
    main->menuItem(QStringLiteral("mnuCalendar"))->trigger();
    QCOMPARE(activeFrame(), ChildWindow::frame(w));
    main->menuItem(QStringLiteral("mnuCards"))->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(activeFrame(), ChildWindow::frame(cards));
}

void tst_frmcalend::clockAngles_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("hours");
    // Seconds turn 6° per second, minutes 6° per whole minute, and hours 30° per hour past 12 plus
    // 0.5° per minute. At 15:30, that gives 180 and 90 + 15 = 105.
    QTest::newRow("15:30") << QTime(15, 30) << 0 << 180 << 105;
    QTest::newRow("midnight") << QTime(0, 0) << 0 << 0 << 0;
    // Half degrees go to the even neighbour.
    QTest::newRow("15:31:45") << QTime(15, 31, 45) << 270 << 186 << 106;
    QTest::newRow("00:01") << QTime(0, 1) << 0 << 6 << 0;
    // Hours: 11 × 30 + 59 × 0.5 = 359.5, which goes to the even 360 rather than wrapping to 0. At
    // 00:01, the 0.5 goes to 0.
    QTest::newRow("23:59:59") << QTime(23, 59, 59) << 354 << 354 << 360;
}

void tst_frmcalend::clockAngles()
{
    QFETCH(QTime, time);
    QFETCH(int, seconds);
    QFETCH(int, minutes);
    QFETCH(int, hours);
    const AnalogClock::Hands h = AnalogClock::angles(time);
    QCOMPARE(h.seconds, seconds);
    QCOMPARE(h.minutes, minutes);
    QCOMPARE(h.hours, hours);
    // Drawing angles start at three o'clock.
    QCOMPARE(AnalogClock::ClockAngle(0), 270);
    QCOMPARE(AnalogClock::ClockAngle(89), 359);
    QCOMPARE(AnalogClock::ClockAngle(90), 0);
    QCOMPARE(AnalogClock::ClockAngle(105), 15);
}

void tst_frmcalend::halfOfDayMark()
{
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(11, 59, 59)));
    frmCalend *w = open();
    QVERIFY(w);
    auto *mark = child<QLabel>(w, "lblPm");
    QCOMPARE(mark->text(), QStringLiteral("ΠΜ"));
    auto *clock = child<AnalogClock>(w, "picClock");
    // One second moves the clock to 12:00:00, and a direct tick updates the mark without waiting
    // for the timer. Later, 23:59:59 plus one second crosses midnight back to ΠΜ.
    m_home->ui().advance(1);
    clock->tmrClock_Timer();
    QCOMPARE(mark->text(), QStringLiteral("MM"));
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59)));
    clock->tmrClock_Timer();
    QCOMPARE(mark->text(), QStringLiteral("MM"));
    m_home->ui().advance(1);
    clock->tmrClock_Timer();
    QCOMPARE(mark->text(), QStringLiteral("ΠΜ"));
    // The second timer ticks on its own too.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 16), QTime(12, 0)));
    // QTRY polls until the window's own timer has ticked and the mark follows the new noon time,
    // failing after 2.5 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(mark->text(), QStringLiteral("MM"), 2500);
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_frmcalend)
#include "tst_frmcalend.moc"
