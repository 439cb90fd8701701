// The masked date box and its drop-down picker.
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/GreekLocale.h"
#include "support/Keys.h"
#include "support/Support.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

// Each test gets a fresh window from init, holding the box, its picker and a plain line edit in
// that tab order. cleanup fails the test if the test home collected any failures.
class tst_datebox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void parse_data();
    void parse();
    void typedDigitsFillTheMask();
    void keysTypedAtSpeedAreKept_data();
    void keysTypedAtSpeedAreKept();
    void pastedDateIsKept_data();
    void pastedDateIsKept();
    void typedAsGreekUsersType_data();
    void typedAsGreekUsersType();
    void leaving_data();
    void leaving();
    void emptyMaySometimesBeLeft();
    void pickedDateReachesTheBox();
    void pickedDateBringsTheFocusIntoTheBox();
    void f4DropsTheCalendarOnTheTypedDate_data();
    void f4DropsTheCalendarOnTheTypedDate();
    void calendarTakesKeysAtOnce_data();
    void calendarTakesKeysAtOnce();
    void setDateIsSilent();
    void leftUnchangedIsNoChange();
    void disabledBoxIsNotChecked();

private:
    // Gives the box the focus and waits until its text is selected, so typing replaces it.
    void enterBox();
    // Tabs away from the box and lets the deferred focus correction run.
    void tabAway();
    // The box refused being left: it says the form it wants and holds the focus, all selected.
    void refused(int messagesBefore);
    // The focus in the box after the pair, the date box (empty or not) left quietly.
    void startElsewhere();

    std::unique_ptr<TestHome> m_home;
    // Owns the box, picker and m_next through parentage; the raw pointers below are set anew in
    // init after each reset.
    std::unique_ptr<QWidget> m_window;
    DateBox *m_box = nullptr;
    DatePicker *m_picker = nullptr;
    // This is where Tab must land when the box lets itself be left.
    QLineEdit *m_next = nullptr;
};

void tst_datebox::init()
{
    m_home = std::make_unique<TestHome>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 100);
    // Past sets how the box reads two-digit years, as the parse rows show.
    m_box = new DateBox(GreekLocale::DateKind::Past, m_window.get());
    m_box->setObjectName(QStringLiteral("txtDate"));
    m_box->setGeometry(10, 10, 100, 20);
    m_picker = m_box->addPicker(QStringLiteral("DTPicker1"), 21);
    m_next = new QLineEdit(m_window.get());
    m_next->setGeometry(10, 40, 100, 20);
    // The order is box, picker, next. Tests expect Tab from the box to reach m_next directly
    // because the picker takes no focus.
    QWidget::setTabOrder(m_box, m_picker);
    QWidget::setTabOrder(m_picker, m_next);
    // The test's clock stands in 2024: a two-digit year of the past is read as 1925 .. 2024.
    m_window->show();
    // Focus and key tests need the window to be active before they start.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void tst_datebox::cleanup()
{
    // The window goes first, so anything reported while it is torn down is still among the
    // failures checked next.
    m_window.reset();
    QVERIFY2(m_home->ui().failures().isEmpty(), qPrintable(m_home->ui().failures().join('\n')));
    m_home.reset();
}

void tst_datebox::enterBox()
{
    m_box->setFocus();
    QTRY_VERIFY(m_box->hasFocus());
    // Focus and select-all arrive through events, hence QTRY. Once all is selected, the first key
    // typed replaces the whole text.
    QTRY_COMPARE(m_box->selectedText(), m_box->text());
}

void tst_datebox::tabAway()
{
    m_box->setFocus();
    QTRY_VERIFY(m_box->hasFocus());
    // The picker takes no focus: Tab goes from the box past it.
    Keys::press(Qt::Key_Tab);
    QTest::qWait(20);
}

void tst_datebox::refused(int messagesBefore)
{
    // Exactly one new message is expected, counted from the number before Tab.
    QTRY_COMPARE(m_home->ui().messages().size(), messagesBefore + 1);
    QCOMPARE(m_home->ui().lastMessage().text, GreekLocale::typedDateForm());
    QTRY_COMPARE(QApplication::focusWidget(), m_box);
    // displayText includes the mask's underscores, so the whole shown text, blanks too, must be
    // selected for retyping.
    QCOMPARE(m_box->selectedText(), m_box->displayText());
    QCOMPARE(m_home->ui().beeps(), 0);
}

void tst_datebox::startElsewhere()
{
    // Empty is allowed only while leaving, so a cleared box is not refused. Events are processed
    // before the setting is restored, so the leave check still sees it allowed.
    const bool allowed = m_box->emptyAllowed();
    m_box->setEmptyAllowed(true);
    Keys::focus(m_next);
    QCoreApplication::processEvents();
    m_box->setEmptyAllowed(allowed);
    QVERIFY(m_next->hasFocus());
}

void tst_datebox::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<GreekLocale::DateKind>("kind");
    QTest::addColumn<QDate>("date");
    const auto past = GreekLocale::DateKind::Past;
    const auto present = GreekLocale::DateKind::Present;
    QTest::newRow("valid") << "28/02/2005" << past << QDate(2005, 2, 28);
    QTest::newRow("leap day") << "29/02/2004" << past << QDate(2004, 2, 29);
    // Days that do not exist, a partly typed mask and the empty mask all give a null date.
    QTest::newRow("no leap day") << "29/02/2005" << past << QDate();
    QTest::newRow("31 February") << "31/02/2005" << past << QDate();
    QTest::newRow("month 13") << "01/13/2005" << past << QDate();
    QTest::newRow("day 0") << "00/01/2005" << past << QDate();
    QTest::newRow("year 0") << "01/01/0000" << past << QDate();
    QTest::newRow("partly typed") << "12/0_/____" << past << QDate();
    QTest::newRow("empty mask") << "__/__/____" << past << QDate();
    QTest::newRow("placeholder birth date") << "01/01/1900" << past << QDate(1900, 1, 1);
    // Day and month of one digit, and dots, dashes or blanks as separators, are all accepted.
    QTest::newRow("one-digit day and month") << "5/6/2025" << past << QDate(2025, 6, 5);
    QTest::newRow("dots") << "14.12.2023" << past << QDate(2023, 12, 14);
    QTest::newRow("dashes") << "15-12-2023" << past << QDate(2023, 12, 15);
    QTest::newRow("blanks") << " 15 12  2023 " << past << QDate(2023, 12, 15);
    // Past, with the clock's year 2024: 24 stays 2024, while 25 would be a future year and becomes
    // 1925.
    QTest::newRow("past: two-digit year, this century")
        << "16/12/24" << past << QDate(2024, 12, 16);
    QTest::newRow("past: two-digit year after this one")
        << "16/12/25" << past << QDate(1925, 12, 16);
    // Present reads a two-digit year within fifty years ahead: 74 is 2074, but 75 falls back a
    // century to 1975, and 23 stays 2023.
    QTest::newRow("present: next year") << "16/12/25" << present << QDate(2025, 12, 16);
    QTest::newRow("present: this year") << "16/12/24" << present << QDate(2024, 12, 16);
    QTest::newRow("present: fifty years ahead") << "1/1/74" << present << QDate(2074, 1, 1);
    QTest::newRow("present: past fifty years ahead") << "1/1/75" << present << QDate(1975, 1, 1);
    QTest::newRow("present: last year") << "1/1/23" << present << QDate(2023, 1, 1);
    // Digits run together split as two for the day, two for the month and the rest for the year;
    // six digits mean a short year.
    QTest::newRow("run together, short year") << "150624" << past << QDate(2024, 6, 15);
    QTest::newRow("run together") << "15062025" << past << QDate(2025, 6, 15);
    // Trailing mask underscores after a two-digit year are ignored, but a three-digit year is
    // refused.
    QTest::newRow("mask with a short year") << "15/06/24__" << past << QDate(2024, 6, 15);
    QTest::newRow("three-digit year") << "15/06/202_" << past << QDate();
    // Four digits are taken as written, so 0099 is not read as a short year and is refused, while
    // 0100 gives year 100.
    QTest::newRow("a year no data file holds") << "15/06/0099" << present << QDate();
    QTest::newRow("the first year held") << "15/06/0100" << past << QDate(100, 6, 15);
    QTest::newRow("words") << "αύριο" << past << QDate();
}

void tst_datebox::parse()
{
    QFETCH(QString, text);
    QFETCH(GreekLocale::DateKind, kind);
    QFETCH(QDate, date);
    // parse is static, so these rows need no widget or focus.
    QCOMPARE(DateBox::parse(text, kind), date);
}

void tst_datebox::typedDigitsFillTheMask()
{
    m_box->clear();
    // Once cleared, the box shows only the mask and counts as empty.
    QVERIFY(m_box->isEmpty());
    QCOMPARE(m_box->displayText(), QStringLiteral("__/__/____"));
    m_box->setFocus();
    QTRY_VERIFY(m_box->hasFocus());
    // Four digits fill the day and month: the box is no longer empty, but the date is not yet
    // valid.
    QTest::keyClicks(m_box, QStringLiteral("1503"));
    QVERIFY(!m_box->isEmpty());
    QVERIFY(!m_box->isValid());
    QTest::keyClicks(m_box, QStringLiteral("2006"));
    QCOMPARE(m_box->displayText(), QStringLiteral("15/03/2006"));
    QCOMPARE(m_box->date(), QDate(2006, 3, 15));
}

void tst_datebox::keysTypedAtSpeedAreKept_data()
{
    QTest::addColumn<QDate>("before");
    QTest::addColumn<bool>("byClick");
    QTest::newRow("an empty box clicked") << QDate() << true;
    QTest::newRow("a date clicked") << QDate(2001, 1, 1) << true;
    QTest::newRow("an empty box entered by Shift+Tab") << QDate() << false;
    QTest::newRow("a date entered by Shift+Tab") << QDate(2001, 1, 1) << false;
}

void tst_datebox::keysTypedAtSpeedAreKept()
{
    QFETCH(QDate, before);
    QFETCH(bool, byClick);
    // The starting date and the way in vary between rows; the outcome must not.
    m_box->setDate(before);
    startElsewhere();
    if (byClick) {
        Keys::focus(m_box);
    } else {
        // Back past the picker, which takes no focus, into the box.
        Keys::press(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(m_box->hasFocus());
    }
    // A fast typist's (or a scanner's) first key is read before the box has finished
    // entering: no pause, not even one turn of the event loop, before it.
    Keys::type(QStringLiteral("1"));
    QCoreApplication::processEvents();
    Keys::type(QStringLiteral("5032006"));
    // All eight digits must be in the mask, the first one included.
    QCOMPARE(m_box->displayText(), QStringLiteral("15/03/2006"));
    Keys::press(Qt::Key_Tab);
    QTRY_VERIFY(m_next->hasFocus());
    QVERIFY(m_home->ui().messages().isEmpty());
    // Leaving with a valid date passes that date on to the picker.
    QCOMPARE(m_picker->date(), QDate(2006, 3, 15));
}

void tst_datebox::pastedDateIsKept_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("as the box shows it") << "15/03/2006";
    QTest::newRow("digits alone") << "15032006";
    QTest::newRow("one-digit day and month") << "15/3/2006";
    QTest::newRow("dots and a short year") << "15.03.06";
    QTest::newRow("blanks about it") << "  15 3 2006\n";
}

void tst_datebox::pastedDateIsKept()
{
    QFETCH(QString, pasted);
    m_box->setDate(QDate(2001, 1, 1));
    // The clipboard is filled before the box is entered, so the paste is the first thing the box
    // receives.
    QApplication::clipboard()->setText(pasted);
    startElsewhere();
    Keys::focus(m_box);
    Keys::press(Qt::Key_V, Qt::ControlModifier);
    // Every pasted form is put into the mask at once, before the box is left; 15.03.06 reads its
    // short year as 2006.
    QCOMPARE(m_box->displayText(), QStringLiteral("15/03/2006"));
    Keys::press(Qt::Key_Tab);
    QTRY_VERIFY(m_next->hasFocus());
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_datebox::typedAsGreekUsersType_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // once left; "" when refused
    QTest::newRow("one-digit day and month") << "5/6/2023"
                                             << "05/06/2023";
    QTest::newRow("one-digit month") << "15/6/2023"
                                     << "15/06/2023";
    QTest::newRow("two-digit year") << "15/06/23"
                                    << "15/06/2023";
    QTest::newRow("digits and a short year") << "150623"
                                             << "15/06/2023";
    QTest::newRow("dots") << "14.12.2023"
                          << "14/12/2023";
    QTest::newRow("dashes, short year") << "15-12-23"
                                        << "15/12/2023";
    QTest::newRow("blanks") << "5 6 2023"
                            << "05/06/2023";
    // 29 is after the clock's year, so under Past it becomes 1929.
    QTest::newRow("a year after this one is last century") << "1/1/29"
                                                           << "01/01/1929";
    // Rows with an empty shown value are refused on leaving.
    QTest::newRow("no such day") << "31/2/2023"
                                 << "";
    QTest::newRow("year cut short") << "5/6/2"
                                    << "";
    QTest::newRow("a separator first") << "/5"
                                       << "";
}

void tst_datebox::typedAsGreekUsersType()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    m_box->setDate(QDate(2001, 1, 1));
    // The spy starts after setDate, so only a change made by leaving counts.
    QSignalSpy changed(m_box, &DateBox::dateChanged);
    startElsewhere();
    Keys::focus(m_box);
    Keys::type(typed);
    Keys::press(Qt::Key_Tab);
    if (shown.isEmpty()) {
        // There were no messages before, so the refusal must be the first.
        refused(0);
        QCOMPARE(changed.count(), 0);
        return;
    }
    QTRY_VERIFY(m_next->hasFocus());
    QCOMPARE(m_box->displayText(), shown);
    // After a valid leave the picker holds the same date as the box.
    QCOMPARE(m_picker->date(), m_box->date());
    QCOMPARE(changed.count(), 1);
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_datebox::leaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("kept");
    // Digits are typed after Delete; kept means the box refuses to be left. Emptied is refused
    // because empty is allowed only where a test sets it.
    QTest::newRow("valid") << "28022005" << false;
    QTest::newRow("wrong day") << "31022005" << true;
    QTest::newRow("wrong month") << "01132005" << true;
    QTest::newRow("partly typed") << "1503" << true;
    QTest::newRow("emptied") << "" << true;
}

void tst_datebox::leaving()
{
    QFETCH(QString, typed);
    QFETCH(bool, kept);
    m_box->setDate(QDate(2001, 1, 1));
    QSignalSpy changed(m_box, &DateBox::dateChanged);
    enterBox();
    // Delete clears the selected text, so typing starts at the mask's first slot.
    QTest::keyClick(m_box, Qt::Key_Delete);
    QTest::keyClicks(m_box, typed);
    Keys::press(Qt::Key_Tab);
    if (kept) {
        refused(0);
        // A refused leave keeps the picker on the old date and emits nothing.
        QCOMPARE(m_picker->date(), QDate(2001, 1, 1));
        QCOMPARE(changed.count(), 0);
    } else {
        QTRY_VERIFY(m_next->hasFocus());
        // The test waits and checks again, so a deferred correction that pulled the focus back
        // would show.
        QTest::qWait(20);
        QVERIFY(m_next->hasFocus());
        QVERIFY(m_home->ui().messages().isEmpty());
        QCOMPARE(m_picker->date(), QDate(2005, 2, 28));
        QCOMPARE(changed.count(), 1);
        // The signal carries the new date.
        QCOMPARE(changed.at(0).at(0).toDate(), QDate(2005, 2, 28));
    }
}

void tst_datebox::emptyMaySometimesBeLeft()
{
    // With empty allowed, deleting and leaving reports one change with a null date, while the
    // picker keeps its last date.
    m_box->setEmptyAllowed(true);
    m_box->setDate(QDate(2001, 1, 1));
    QSignalSpy changed(m_box, &DateBox::dateChanged);
    enterBox();
    QTest::keyClick(m_box, Qt::Key_Delete);
    QVERIFY(m_box->isEmpty());
    // tabAway lets the deferred focus correction run before the focus is checked.
    tabAway();
    QVERIFY(m_next->hasFocus());
    QCOMPARE(m_home->ui().beeps(), 0);
    QCOMPARE(changed.count(), 1);
    QVERIFY(changed.at(0).at(0).toDate().isNull());
    QCOMPARE(m_picker->date(), QDate(2001, 1, 1));
}

void tst_datebox::pickedDateReachesTheBox()
{
    m_box->setDate(QDate(2006, 3, 15));
    QSignalSpy changed(m_box, &DateBox::dateChanged);
    // Emitting clicked picks a day without opening the menu.
    emit m_picker->calendar()->clicked(QDate(2006, 5, 1));
    QCOMPARE(m_box->displayText(), QStringLiteral("01/05/2006"));
    QCOMPARE(m_picker->date(), QDate(2006, 5, 1));
    QCOMPARE(changed.count(), 1);
    // A date picked while the box held a wrong one mends it.
    m_box->setText(QStringLiteral("31/02/2005"));
    emit m_picker->calendar()->clicked(QDate(2005, 2, 28));
    QCOMPARE(m_box->date(), QDate(2005, 2, 28));
}

void tst_datebox::pickedDateBringsTheFocusIntoTheBox()
{
    // The picker is clicked from another box: the keys follow the date into its box.
    startElsewhere();
    // With NoFocus the click cannot move the focus itself, so the box must take it.
    QCOMPARE(m_picker->focusPolicy(), Qt::NoFocus);
    emit m_picker->calendar()->clicked(QDate(2006, 5, 1));
    QTRY_COMPARE(QApplication::focusWidget(), m_box);
    QCOMPARE(m_box->date(), QDate(2006, 5, 1));
}

void tst_datebox::f4DropsTheCalendarOnTheTypedDate_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Both key combinations drop the calendar.
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
}

void tst_datebox::f4DropsTheCalendarOnTheTypedDate()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    m_box->setDate(QDate(2001, 1, 1));
    startElsewhere();
    Keys::focus(m_box);
    // The date is typed but not yet left, so the calendar must open on the parsed typed date, not
    // on the 2001 date set before.
    Keys::type(QStringLiteral("15.3.06"));
    QDate opensOn;
    // The calendar is made as it first drops down: all of it shows inside its menu.
    QString whole = QStringLiteral("not open");
    // The calendar runs its own loop; a day is picked from inside.
    QTimer::singleShot(100, this, [&] {
        if (m_picker->menu()->isVisible()) {
            // If the menu never showed, whole stays "not open" and fails the check below.
            if (Support::seenWhole(m_picker->calendar(), &whole))
                whole.clear();
            opensOn = m_picker->calendar()->selectedDate();
            emit m_picker->calendar()->clicked(QDate(2006, 3, 20));
        }
        // The menu is hidden in every case, so its loop ends even when nothing was picked.
        m_picker->menu()->hide();
    });
    Keys::press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(opensOn.isValid());
    QVERIFY2(whole.isEmpty(), qPrintable(whole));
    QCOMPARE(opensOn, QDate(2006, 3, 15));
    // After the pick the focus returns to the box, which now shows the picked date.
    QTRY_COMPARE(QApplication::focusWidget(), m_box);
    QCOMPARE(m_box->displayText(), QStringLiteral("20/03/2006"));
}

void tst_datebox::calendarTakesKeysAtOnce_data()
{
    QTest::addColumn<QList<int>>("keys"); // after F4, each to the focus widget
    QTest::addColumn<QString>("shown");   // the box afterwards
    // Wednesday 15/03/2006 typed first.
    QTest::newRow("Enter picks the typed day") << QList<int>{Qt::Key_Return} << "15/03/2006";
    // Traced from 15/03: Right gives 16/03, Down moves a week on to 23/03, and Enter picks it.
    QTest::newRow("arrows") << QList<int>{Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter}
                            << "23/03/2006";
    // PageDown twice reaches 15/05, PageUp returns to 15/04, and Left gives 14/04.
    QTest::newRow("Page Down, Page Up") << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown,
                                                      Qt::Key_PageUp, Qt::Key_Left, Qt::Key_Return}
                                        << "14/04/2006";
    // Escape closes without picking, so the Down move is dropped.
    QTest::newRow("Escape keeps the box")
        << QList<int>{Qt::Key_Down, Qt::Key_Escape} << "15/03/2006";
}

// The calendar dropped by F4 takes its keys the moment it shows: no Tab or click first.
void tst_datebox::calendarTakesKeysAtOnce()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, shown);
    m_box->setDate(QDate(2001, 1, 1));
    startElsewhere();
    Keys::focus(m_box);
    Keys::type(QStringLiteral("15032006"));
    bool opened = false;
    QTimer::singleShot(100, this, [&] {
        // This is recorded before any key, so a menu not yet showing fails the row.
        opened = m_picker->menu()->isVisible();
        for (const int key : keys)
            Keys::press(Qt::Key(key));
        // A calendar still open is no pass.
        if (m_picker->menu()->isVisible()) {
            opened = false;
            m_picker->menu()->hide();
        }
    });
    Keys::press(Qt::Key_F4);
    QTRY_VERIFY(opened);
    QTRY_COMPARE(QApplication::focusWidget(), m_box);
    QCOMPARE(m_box->displayText(), shown);
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_datebox::setDateIsSilent()
{
    QSignalSpy changed(m_box, &DateBox::dateChanged);
    // setDate updates the shown text and the picker but emits no dateChanged.
    m_box->setDate(QDate(2006, 3, 15));
    QCOMPARE(m_box->displayText(), QStringLiteral("15/03/2006"));
    QCOMPARE(m_picker->date(), QDate(2006, 3, 15));
    // A null date empties the box back to the bare mask.
    m_box->setDate(QDate());
    QVERIFY(m_box->isEmpty());
    QCOMPARE(m_box->displayText(), QStringLiteral("__/__/____"));
    QCOMPARE(changed.count(), 0);
}

void tst_datebox::leftUnchangedIsNoChange()
{
    // Written by code as plain text, entered and left as it was: no change to report.
    m_box->setText(QStringLiteral("15/03/2006"));
    QSignalSpy changed(m_box, &DateBox::dateChanged);
    enterBox();
    tabAway();
    QVERIFY(m_next->hasFocus());
    // Text that was never edited emits nothing on leaving, even though setText came from code.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_picker->date(), QDate(2006, 3, 15));
}

void tst_datebox::disabledBoxIsNotChecked()
{
    m_box->setFocus();
    QTRY_VERIFY(m_box->hasFocus());
    m_box->clear();
    // Disabling a focused box moves the focus away; the empty box is not checked, so no message
    // appears.
    m_box->setEnabled(false);
    m_picker->setEnabled(false);
    QTest::qWait(20);
    QVERIFY(!m_box->hasFocus());
    QVERIFY(m_home->ui().messages().isEmpty());
}

QTEST_MAIN(tst_datebox)
#include "tst_datebox.moc"
