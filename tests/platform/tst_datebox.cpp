// The masked date box and its drop-down picker.
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "support/Keys.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <memory>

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
    void leaving_data();
    void leaving();
    void emptyMaySometimesBeLeft();
    void pickedDateReachesTheBox();
    void focusBackAfterPick();
    void pickerTakesTheTypedDateWhenEntered();
    void leavingThePickerLeavesTheBox();
    void setDateIsSilent();
    void leftUnchangedIsNoChange();
    void disabledBoxIsNotChecked();

private:
    // Gives the box the focus and waits until its text is selected, so typing replaces it.
    void enterBox();
    // Tabs away from the box and lets the deferred focus correction run.
    void tabAway();
    // The focus in the box after the pair, the date box (empty or not) left quietly.
    void startElsewhere();

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QWidget> m_window;
    DateBox *m_box = nullptr;
    DatePicker *m_picker = nullptr;
    QLineEdit *m_next = nullptr;
};

void tst_datebox::init()
{
    m_home = std::make_unique<TestHome>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 100);
    m_box = new DateBox(m_window.get());
    m_box->setObjectName(QStringLiteral("txtDate"));
    m_box->setGeometry(10, 10, 100, 20);
    m_picker = m_box->addPicker(QStringLiteral("DTPicker1"), 21);
    m_next = new QLineEdit(m_window.get());
    m_next->setGeometry(10, 40, 100, 20);
    QWidget::setTabOrder(m_box, m_picker);
    QWidget::setTabOrder(m_picker, m_next);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void tst_datebox::cleanup()
{
    m_window.reset();
    QVERIFY2(m_home->ui().failures().isEmpty(), qPrintable(m_home->ui().failures().join('\n')));
    m_home.reset();
}

void tst_datebox::enterBox()
{
    m_box->setFocus();
    QTRY_VERIFY(m_box->hasFocus());
    QTRY_COMPARE(m_box->selectedText(), m_box->text());
}

void tst_datebox::tabAway()
{
    m_box->setFocus();
    QTRY_VERIFY(m_box->hasFocus());
    // From the box, Tab goes to the picker; a second Tab leaves the pair.
    QTest::keyClick(m_box, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::qWait(20);
}

void tst_datebox::startElsewhere()
{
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
    QTest::addColumn<QDate>("date");
    QTest::newRow("valid") << "28/02/2005" << QDate(2005, 2, 28);
    QTest::newRow("leap day") << "29/02/2004" << QDate(2004, 2, 29);
    QTest::newRow("no leap day") << "29/02/2005" << QDate();
    QTest::newRow("31 February") << "31/02/2005" << QDate();
    QTest::newRow("month 13") << "01/13/2005" << QDate();
    QTest::newRow("day 0") << "00/01/2005" << QDate();
    QTest::newRow("year 0") << "01/01/0000" << QDate();
    QTest::newRow("partly typed") << "12/0_/____" << QDate();
    QTest::newRow("empty mask") << "__/__/____" << QDate();
    QTest::newRow("placeholder birth date") << "01/01/1900" << QDate(1900, 1, 1);
}

void tst_datebox::parse()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(DateBox::parse(text), date);
}

void tst_datebox::typedDigitsFillTheMask()
{
    m_box->clear();
    QVERIFY(m_box->isEmpty());
    QCOMPARE(m_box->displayText(), QStringLiteral("__/__/____"));
    m_box->setFocus();
    QTRY_VERIFY(m_box->hasFocus());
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
    m_box->setDate(before);
    startElsewhere();
    if (byClick) {
        Keys::focus(m_box);
    } else {
        // Back from the picker into the box.
        Keys::press(Qt::Key_Backtab, Qt::ShiftModifier);
        Keys::press(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(m_box->hasFocus());
    }
    // A fast typist's (or a scanner's) first key is read before the box has finished
    // entering: no pause, not even one turn of the event loop, before it.
    Keys::type(QStringLiteral("1"));
    QCoreApplication::processEvents();
    Keys::type(QStringLiteral("5032006"));
    QCOMPARE(m_box->displayText(), QStringLiteral("15/03/2006"));
    Keys::press(Qt::Key_Tab);
    Keys::press(Qt::Key_Tab);
    QTRY_VERIFY(m_next->hasFocus());
    QCOMPARE(m_home->ui().beeps(), 0);
    QCOMPARE(m_picker->date(), QDate(2006, 3, 15));
}

void tst_datebox::pastedDateIsKept_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("as the box shows it") << "15/03/2006";
    QTest::newRow("digits alone") << "15032006";
}

void tst_datebox::pastedDateIsKept()
{
    QFETCH(QString, pasted);
    m_box->setDate(QDate(2001, 1, 1));
    QApplication::clipboard()->setText(pasted);
    startElsewhere();
    Keys::focus(m_box);
    Keys::press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_box->displayText(), QStringLiteral("15/03/2006"));
    Keys::press(Qt::Key_Tab);
    Keys::press(Qt::Key_Tab);
    QTRY_VERIFY(m_next->hasFocus());
    QCOMPARE(m_home->ui().beeps(), 0);
}

void tst_datebox::leaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("kept");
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
    QTest::keyClick(m_box, Qt::Key_Delete);
    QTest::keyClicks(m_box, typed);
    // Tab into the picker already counts as leaving; a valid date goes on past it.
    QTest::keyClick(m_box, Qt::Key_Tab);
    if (!kept)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (kept) {
        QTRY_VERIFY(m_box->hasFocus());
        QCOMPARE(m_home->ui().beeps(), 1);
        QCOMPARE(m_picker->date(), QDate(2001, 1, 1));
        QCOMPARE(changed.count(), 0);
    } else {
        QTRY_VERIFY(m_next->hasFocus());
        QTest::qWait(20);
        QVERIFY(m_next->hasFocus());
        QCOMPARE(m_home->ui().beeps(), 0);
        QCOMPARE(m_picker->date(), QDate(2005, 2, 28));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toDate(), QDate(2005, 2, 28));
    }
}

void tst_datebox::emptyMaySometimesBeLeft()
{
    m_box->setEmptyAllowed(true);
    m_box->setDate(QDate(2001, 1, 1));
    QSignalSpy changed(m_box, &DateBox::dateChanged);
    enterBox();
    QTest::keyClick(m_box, Qt::Key_Delete);
    QVERIFY(m_box->isEmpty());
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
    emit m_picker->calendar()->clicked(QDate(2006, 5, 1));
    QCOMPARE(m_box->displayText(), QStringLiteral("01/05/2006"));
    QCOMPARE(m_picker->date(), QDate(2006, 5, 1));
    QCOMPARE(changed.count(), 1);
    // A date picked while the box held a wrong one mends it.
    m_box->setText(QStringLiteral("31/02/2005"));
    emit m_picker->calendar()->clicked(QDate(2005, 2, 28));
    QCOMPARE(m_box->date(), QDate(2005, 2, 28));
}

void tst_datebox::focusBackAfterPick()
{
    m_box->setPicker(m_picker, true);
    m_picker->setFocus();
    QTRY_VERIFY(m_picker->hasFocus());
    emit m_picker->calendar()->clicked(QDate(2006, 5, 1));
    QTRY_VERIFY(m_box->hasFocus());
    QCOMPARE(m_box->date(), QDate(2006, 5, 1));
}

void tst_datebox::pickerTakesTheTypedDateWhenEntered()
{
    m_box->setDate(QDate(2001, 1, 1));
    enterBox();
    QTest::keyClick(m_box, Qt::Key_Delete);
    QTest::keyClicks(m_box, QStringLiteral("15032006"));
    QCOMPARE(m_picker->date(), QDate(2001, 1, 1));
    QTest::keyClick(m_box, Qt::Key_Tab);
    QTRY_VERIFY(m_picker->hasFocus());
    QCOMPARE(m_picker->date(), QDate(2006, 3, 15));
    // The calendar drops down on that date.
    emit m_picker->menu()->aboutToShow();
    QCOMPARE(m_picker->calendar()->selectedDate(), QDate(2006, 3, 15));
}

void tst_datebox::leavingThePickerLeavesTheBox()
{
    m_box->setDate(QDate(2001, 1, 1));
    enterBox();
    QTest::keyClick(m_box, Qt::Key_Delete);
    QTest::keyClicks(m_box, QStringLiteral("3102"));
    // A click into the picker is allowed (its calendar mends the date) ...
    m_picker->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(m_picker->hasFocus());
    QTest::qWait(20);
    QVERIFY(m_picker->hasFocus());
    QCOMPARE(m_home->ui().beeps(), 0);
    // ... past it is not.
    QTest::keyClick(m_picker, Qt::Key_Tab);
    QTRY_VERIFY(m_box->hasFocus());
    QCOMPARE(m_home->ui().beeps(), 1);
}

void tst_datebox::setDateIsSilent()
{
    QSignalSpy changed(m_box, &DateBox::dateChanged);
    m_box->setDate(QDate(2006, 3, 15));
    QCOMPARE(m_box->displayText(), QStringLiteral("15/03/2006"));
    QCOMPARE(m_picker->date(), QDate(2006, 3, 15));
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
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_picker->date(), QDate(2006, 3, 15));
}

void tst_datebox::disabledBoxIsNotChecked()
{
    m_box->setFocus();
    QTRY_VERIFY(m_box->hasFocus());
    m_box->clear();
    m_box->setEnabled(false);
    m_picker->setEnabled(false);
    QTest::qWait(20);
    QVERIFY(!m_box->hasFocus());
    QCOMPARE(m_home->ui().beeps(), 0);
}

QTEST_MAIN(tst_datebox)
#include "tst_datebox.moc"
