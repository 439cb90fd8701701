// The period boxes' keyboard and focus rules.
#include "kit/PeriodBoxes.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

class tst_periodboxes : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void focus_data();
    void focus();
    void pickedDateGoesIntoTheBox();
    void enterOnThePickerDropsTheCalendar();

private:
    std::unique_ptr<QWidget> m_window;
    PeriodBoxes *m_period = nullptr;
    QLineEdit *m_before = nullptr;
    QLineEdit *m_after = nullptr;
};

void tst_periodboxes::init()
{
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
    QWidget::setTabOrder(m_before, m_period->fromBox());
    QWidget::setTabOrder(m_period->toPicker(), m_after);
    m_period->setPeriod(QDate(2026, 3, 1), QDate(2026, 3, 15));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void tst_periodboxes::cleanup()
{
    m_window.reset();
    finishFixture();
}

void tst_periodboxes::focus_data()
{
    QTest::addColumn<QString>("start"); // the control with the focus
    QTest::addColumn<QString>("typed"); // typed into the start box first ("" none)
    QTest::addColumn<QString>("keys");  // Enter, Tab, Backtab or Click (on "after")
    QTest::addColumn<QString>("ends");  // where the focus is then
    QTest::addColumn<int>("beeps");

    QTest::newRow("enter in a box goes to its picker") << "txtFrom"
                                                       << ""
                                                       << "Enter"
                                                       << "DTPcustDate_0" << 0;
    QTest::newRow("enter in the other box") << "txtTo"
                                            << ""
                                            << "Enter"
                                            << "DTPcustDate_1" << 0;
    QTest::newRow("invalid date beeps and stays") << "txtFrom"
                                                  << "31022026"
                                                  << "Tab"
                                                  << "txtFrom" << 1;
    QTest::newRow("enter on an invalid date stays") << "txtTo"
                                                    << "9999"
                                                    << "Enter"
                                                    << "txtTo" << 1;
    QTest::newRow("mouse leaving the picker returns to the box") << "DTPcustDate_0"
                                                                 << ""
                                                                 << "Click"
                                                                 << "txtFrom" << 0;
    QTest::newRow("tab leaves the picker onward") << "DTPcustDate_0"
                                                  << ""
                                                  << "Tab"
                                                  << "txtTo" << 0;
    QTest::newRow("tab leaves the pair") << "DTPcustDate_1"
                                         << ""
                                         << "Tab"
                                         << "after" << 0;
    QTest::newRow("backtab from a picker to its box") << "DTPcustDate_1"
                                                      << ""
                                                      << "Backtab"
                                                      << "txtTo" << 0;
}

void tst_periodboxes::focus()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(QString, ends);
    QFETCH(int, beeps);

    auto *first = m_window->findChild<QWidget *>(start);
    QVERIFY(first);
    first->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(first->hasFocus());
    if (!typed.isEmpty()) {
        auto *box = qobject_cast<QLineEdit *>(first);
        QTRY_COMPARE(box->selectedText(), box->text());
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, typed);
    }
    if (keys == QLatin1String("Enter"))
        QTest::keyClick(first, Qt::Key_Return);
    else if (keys == QLatin1String("Tab"))
        QTest::keyClick(first, Qt::Key_Tab);
    else if (keys == QLatin1String("Backtab"))
        QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::mouseClick(m_after, Qt::LeftButton);
    // A move the boxes queue may come late on a busy machine.
    QTest::qWait(30);
    QTRY_COMPARE(
        QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), ends);
    QTRY_COMPARE(m_home->ui().beeps(), beeps);
}

void tst_periodboxes::pickedDateGoesIntoTheBox()
{
    m_period->toPicker()->setFocus();
    QTRY_VERIFY(m_period->toPicker()->hasFocus());
    emit m_period->toPicker()->calendar()->clicked(QDate(2026, 4, 2));
    QCOMPARE(m_period->toText(), QStringLiteral("02/04/2026"));
    QCOMPARE(m_period->to(), QDate(2026, 4, 2));
    QTRY_VERIFY(m_period->toBox()->hasFocus());
    QCOMPARE(m_period->from(), QDate(2026, 3, 1));
}

void tst_periodboxes::enterOnThePickerDropsTheCalendar()
{
    DatePicker *picker = m_period->fromPicker();
    picker->setFocus();
    QTRY_VERIFY(picker->hasFocus());
    bool opened = false;
    // The calendar runs its own loop; close it from inside.
    QTimer::singleShot(100, this, [&] {
        opened = picker->menu()->isVisible();
        if (opened)
            emit picker->calendar()->clicked(QDate(2026, 2, 20));
        else
            picker->menu()->hide();
    });
    QTest::keyClick(picker, Qt::Key_Return);
    QTRY_VERIFY(opened);
    QCOMPARE(m_period->fromText(), QStringLiteral("20/02/2026"));
    QTRY_VERIFY(m_period->fromBox()->hasFocus());
}

QTEST_MAIN(tst_periodboxes)
#include "tst_periodboxes.moc"
