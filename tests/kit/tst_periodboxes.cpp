// The period boxes' keyboard and focus rules.
#include "kit/PeriodBoxes.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/GreekLocale.h"
#include "support/Keys.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

// Builds a window with a named line edit on each side of the period boxes, so focus that leaves
// the pair has a known place to land and can be checked by object name.
class tst_periodboxes : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void focus_data();
    void focus();
    void typedByClickAndByKeysAlone_data();
    void typedByClickAndByKeysAlone();
    void pickedDateGoesIntoTheBox();
    void f4DropsTheCalendar();

private:
    // Owns the top-level widget. The line edits and the period boxes are its children, so
    // resetting it deletes all of them.
    std::unique_ptr<QWidget> m_window;
    PeriodBoxes *m_period = nullptr;
    QLineEdit *m_before = nullptr;
    QLineEdit *m_after = nullptr;
};

void tst_periodboxes::init()
{
    // The fixture starts before any widget exists, and cleanup finishes it only after the window
    // is gone.
    startFixture(Data::None);
    m_window = std::make_unique<QWidget>();
    m_window->resize(600, 120);
    m_before = new QLineEdit(m_window.get());
    m_before->setObjectName(QStringLiteral("before"));
    m_before->setGeometry(10, 60, 100, 20);
    m_period = new PeriodBoxes(m_window.get(), 1200, 3960, 450);
    m_after = new QLineEdit(m_window.get());
    m_after->setObjectName(QStringLiteral("after"));
    m_after->setGeometry(200, 60, 100, 20);
    // Chains the tab order as before → from box and to picker → after. Tab or Enter out of the
    // last box therefore ends in "after", as the focus rows expect.
    QWidget::setTabOrder(m_before, m_period->fromBox());
    QWidget::setTabOrder(m_period->toPicker(), m_after);
    // Fixes the clock the boxes read, so typed dates come out the same on any day the test runs.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    // The starting period is 1 to 15 March 2026. Later tests check that the box they did not touch
    // still holds one of these dates.
    m_period->setPeriod(QDate(2026, 3, 1), QDate(2026, 3, 15));
    m_window->show();
    // Key and focus events reach the widgets only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void tst_periodboxes::cleanup()
{
    // The window goes before the fixture, reversing the order of init.
    m_window.reset();
    finishFixture();
}

void tst_periodboxes::focus_data()
{
    QTest::addColumn<QString>("start"); // the box clicked first
    QTest::addColumn<QString>("typed"); // typed into it ("" none)
    QTest::addColumn<QString>("keys");  // Enter, Tab, Backtab, or a control to click
    QTest::addColumn<QString>("ends");  // where the focus is then
    QTest::addColumn<bool>("refused");  // the box said the form it wants

    // "txtFrom" and "txtTo" are looked up with findChild, so the period boxes' line edits must
    // carry exactly these object names.
    QTest::newRow("enter goes from box to box") << "txtFrom"
                                                << "01032026"
                                                << "Enter"
                                                << "txtTo" << false;
    QTest::newRow("enter in the last box leaves the pair") << "txtTo"
                                                           << "15032026"
                                                           << "Enter"
                                                           << "after" << false;
    QTest::newRow("tab passes the picker") << "txtFrom"
                                           << ""
                                           << "Tab"
                                           << "txtTo" << false;
    QTest::newRow("backtab passes the picker") << "txtTo"
                                               << ""
                                               << "Backtab"
                                               << "txtFrom" << false;
    QTest::newRow("a click in the other box takes the keys") << "txtFrom"
                                                             << "01032026"
                                                             << "txtTo"
                                                             << "txtTo" << false;
    QTest::newRow("a click back in the first box") << "txtTo"
                                                   << "15032026"
                                                   << "txtFrom"
                                                   << "txtFrom" << false;
    // There is no 31 February, so the date is refused and focus stays in the box despite the Tab.
    QTest::newRow("invalid date is refused") << "txtFrom"
                                             << "31022026"
                                             << "Tab"
                                             << "txtFrom" << true;
    QTest::newRow("enter on an invalid date stays") << "txtTo"
                                                    << "9999"
                                                    << "Enter"
                                                    << "txtTo" << true;
    // Four digits are not a full date, so clicking the other box does not take focus away.
    QTest::newRow("a click away from an invalid date") << "txtFrom"
                                                       << "3102"
                                                       << "txtTo"
                                                       << "txtFrom" << true;
}

void tst_periodboxes::focus()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(QString, ends);
    QFETCH(bool, refused);

    // findChild returns the first descendant with that object name, or null if no widget has it.
    Keys::focus(m_window->findChild<QWidget *>(start));
    if (!typed.isEmpty())
        Keys::type(typed);
    // Any value other than the three key names is taken as the object name of a widget to focus.
    // This is how the rows express a click.
    if (keys == QLatin1String("Enter"))
        Keys::press(Qt::Key_Return);
    else if (keys == QLatin1String("Tab"))
        Keys::press(Qt::Key_Tab);
    else if (keys == QLatin1String("Backtab"))
        Keys::press(Qt::Key_Backtab, Qt::ShiftModifier);
    else
        Keys::focus(m_window->findChild<QWidget *>(keys));
    // Waits for the refusal message first; the queued focus move is then given its own time below.
    if (refused)
        QTRY_COMPARE(m_home->ui().messages().size(), 1);
    // A move the boxes queue may come late on a busy machine.
    QTest::qWait(30);
    // With no focused widget, the comparison uses an empty name.
    QTRY_COMPARE(
        QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), ends);
    QCOMPARE(m_home->ui().messages().size(), refused ? 1 : 0);
    // A refusal shows a message and never beeps.
    QCOMPARE(m_home->ui().beeps(), 0);
    // The message text is the typed-date form from GreekLocale.
    if (refused)
        QCOMPARE(m_home->ui().lastMessage().text, GreekLocale::typedDateForm());
}

void tst_periodboxes::typedByClickAndByKeysAlone_data()
{
    QTest::addColumn<bool>("byClick");
    QTest::newRow("a click in each box") << true;
    QTest::newRow("keys alone") << false;
}

void tst_periodboxes::typedByClickAndByKeysAlone()
{
    QFETCH(bool, byClick);
    Keys::focus(m_before);
    // Both paths enter the same two dates. One moves by focusing each box directly; the other
    // reaches the from box by Tab from "before" and uses Enter to go on to the next box and then
    // out of the pair.
    if (byClick) {
        Keys::focus(m_period->fromBox());
        Keys::type(QStringLiteral("5/1/26"));
        Keys::focus(m_period->toBox());
        Keys::type(QStringLiteral("20.2.2026"));
        Keys::focus(m_after);
    } else {
        Keys::press(Qt::Key_Tab);
        Keys::type(QStringLiteral("5/1/26"));
        Keys::press(Qt::Key_Return);
        Keys::type(QStringLiteral("20.2.2026"));
        Keys::press(Qt::Key_Return);
    }
    QTRY_COMPARE(QApplication::focusWidget(), m_after);
    // "5/1/26" is read day first with a two-digit year, giving 5 January 2026. "20.2.2026" with
    // dots gives 20 February 2026. Both show as dd/MM/yyyy.
    QCOMPARE(m_period->from(), QDate(2026, 1, 5));
    QCOMPARE(m_period->to(), QDate(2026, 2, 20));
    QCOMPARE(m_period->fromText(), QStringLiteral("05/01/2026"));
    QCOMPARE(m_period->toText(), QStringLiteral("20/02/2026"));
    // Each picker follows its own box.
    QCOMPARE(m_period->fromPicker()->date(), QDate(2026, 1, 5));
    QCOMPARE(m_period->toPicker()->date(), QDate(2026, 2, 20));
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_periodboxes::pickedDateGoesIntoTheBox()
{
    Keys::focus(m_period->fromBox());
    // A date picked on the to picker's calendar while the from box has focus goes into the to box,
    // and focus follows it there.
    emit m_period->toPicker()->calendar()->clicked(QDate(2026, 4, 2));
    QCOMPARE(m_period->toText(), QStringLiteral("02/04/2026"));
    QCOMPARE(m_period->to(), QDate(2026, 4, 2));
    QTRY_VERIFY(m_period->toBox()->hasFocus());
    // The from date stays at the start value set in init.
    QCOMPARE(m_period->from(), QDate(2026, 3, 1));
}

void tst_periodboxes::f4DropsTheCalendar()
{
    DatePicker *picker = m_period->fromPicker();
    Keys::focus(m_period->fromBox());
    // The lambda reads and sets this local by reference. It runs inside the calendar's loop,
    // before the press below returns.
    bool opened = false;
    // The calendar runs its own loop; close it from inside.
    QTimer::singleShot(100, this, [&] {
        // If the menu did not open, hiding it keeps the test from waiting forever; `opened` then
        // stays false and the check below fails.
        opened = picker->menu()->isVisible();
        if (opened)
            emit picker->calendar()->clicked(QDate(2026, 2, 20));
        else
            picker->menu()->hide();
    });
    // F4 opens the from picker's calendar. Clicking a date in it closes the calendar and fills the
    // from box.
    Keys::press(Qt::Key_F4);
    QTRY_VERIFY(opened);
    QCOMPARE(m_period->fromText(), QStringLiteral("20/02/2026"));
    QTRY_VERIFY(m_period->fromBox()->hasFocus());
    // The to box keeps 15/03/2026, so F4 affected only the picker beside the focused box.
    QCOMPARE(m_period->toText(), QStringLiteral("15/03/2026"));
}

QTEST_MAIN(tst_periodboxes)
#include "tst_periodboxes.moc"
