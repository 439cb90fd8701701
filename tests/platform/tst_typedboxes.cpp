// How the boxes take the user's keys: the text selected on entry, whatever the speed of the
// keys after it, and Ctrl+Tab out of a text area that keeps Tab.
#include "platform/TypedBoxes.h"
#include "support/Keys.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

class tst_typedboxes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enteredBoxIsRetyped_data();
    void enteredBoxIsRetyped();
    void ctrlTabLeavesATextAreaThatKeepsTab();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_first = nullptr;
    QComboBox *m_time = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QLineEdit *m_last = nullptr;
};

void tst_typedboxes::init()
{
    m_home = std::make_unique<TestHome>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 200);
    m_first = new QLineEdit(m_window.get());
    m_first->setGeometry(10, 10, 100, 20);
    m_time = new QComboBox(m_window.get());
    m_time->setEditable(true);
    m_time->addItems({QStringLiteral("11:00"), QStringLiteral("11:30")});
    m_time->setGeometry(10, 40, 100, 22);
    m_notes = new QPlainTextEdit(m_window.get());
    m_notes->setGeometry(10, 70, 200, 60);
    m_last = new QLineEdit(m_window.get());
    m_last->setGeometry(10, 140, 100, 20);
    for (QWidget *w : QList<QWidget *>{m_first, m_time})
        TypedBoxes::selectOnEntry(w);
    TypedBoxes::ctrlTabLeaves(m_notes);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void tst_typedboxes::cleanup()
{
    m_window.reset();
    m_home.reset();
}

void tst_typedboxes::enteredBoxIsRetyped_data()
{
    QTest::addColumn<bool>("byClick");
    QTest::newRow("clicked") << true;
    QTest::newRow("entered by Tab") << false;
}

void tst_typedboxes::enteredBoxIsRetyped()
{
    QFETCH(bool, byClick);
    m_time->setCurrentIndex(1);
    if (byClick) {
        Keys::focus(m_time);
    } else {
        Keys::focus(m_first);
        Keys::press(Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), m_time);
    // The first key read with the entry, before the event loop turns; the rest after it.
    Keys::type(QStringLiteral("1"));
    QCoreApplication::processEvents();
    Keys::type(QStringLiteral("3:00"));
    QCOMPARE(m_time->currentText(), QStringLiteral("13:00"));

    // Back into the box after a message about it: its text selected again.
    Keys::focus(m_first);
    TypedBoxes::focusBack(m_time);
    Keys::type(QStringLiteral("09:15"));
    QCOMPARE(m_time->currentText(), QStringLiteral("09:15"));
}

void tst_typedboxes::ctrlTabLeavesATextAreaThatKeepsTab()
{
    Keys::focus(m_notes);
    Keys::type(QStringLiteral("a"));
    Keys::press(Qt::Key_Tab);
    QCOMPARE(m_notes->toPlainText(), QStringLiteral("a\t"));
    QCOMPARE(QApplication::focusWidget(), m_notes);
    Keys::press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), m_last);
    Keys::focus(m_notes);
    Keys::press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_time);
    QCOMPARE(m_notes->toPlainText(), QStringLiteral("a\t"));
}

QTEST_MAIN(tst_typedboxes)
#include "tst_typedboxes.moc"
