// Events from outside meeting a busy user, as the main window puts the program together: a
// reminder and an incoming call while the user types, with the main window minimised, and a
// burst of calls.
#include "app/Commands.h"
#include "calendar/ReminderClock.h"
#include "calendar/frmThink.h"
#include "callerid/IncomingCall.h"
#include "callerid/frmCalls.h"
#include "kit/ChildWindow.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "support/Keys.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

class tst_outsideevents : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { finishFixture(); }
    void typingStaysWhileAReminderAndACallArrive();
    void aUserElsewhereIsToldWithoutTheFocus();
    void aBurstOfCallsKeepsAFewWindows();

private:
    void openMain();
    // A reminder due at the clock's minute, then the minute's check.
    void remindNow(const QString &subject);
    [[nodiscard]] QList<QWidget *> shown(const QString &name) const;
    [[nodiscard]] int count(const QString &table) const
    {
        return m_data->scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }

    QPointer<MDIMain> m_main;
};

void tst_outsideevents::init()
{
    startFixture();
    Commands::registerAll();
    settledUser();
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0, 5)));
}

void tst_outsideevents::openMain()
{
    MDIMain *m = loadedMain();
    QVERIFY(m);
    m_main = m;
    QApplication::setActiveWindow(m);
    QVERIFY(QTest::qWaitForWindowActive(m));
    QTRY_VERIFY(m->childWindows().size() >= 2);
}

void tst_outsideevents::remindNow(const QString &subject)
{
    const QDateTime now = m_home->ui().now();
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO Dates (contact, codecard, Subject, Location, "
                       "Day, Start, \"End\", Remind, \"User\", Entoleas) "
                       "VALUES ('', 0, ?, '', ?, '10:00', '11:00', ?, '', '')"),
        {subject, now.date().toString(Qt::ISODate), now.time().toString(QStringLiteral("HH:mm"))}));
    auto *clock = m_main->findChild<ReminderClock *>();
    QVERIFY(clock);
    clock->check();
}

QList<QWidget *> tst_outsideevents::shown(const QString &name) const
{
    QList<QWidget *> out;
    for (QWidget *w : m_main->childWindows())
        if (w->objectName() == name && w->isVisible() && ChildWindow::frame(w)->isVisible())
            out << w;
    return out;
}

void tst_outsideevents::typingStaysWhileAReminderAndACallArrive()
{
    openMain();
    frmThink::openNew();
    QApplication::processEvents();
    QWidget *editor = shown(QStringLiteral("frmThink")).value(0);
    QVERIFY(editor);
    auto *subject = Support::child<QLineEdit>(editor, QStringLiteral("txtSubject"));
    Keys::focus(subject);
    Keys::type(QStringLiteral("abc"));
    QWidget *typing = QApplication::focusWidget();
    QCOMPARE(typing, subject);

    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 1, 0, 100)));
    remindNow(QStringLiteral("Τηλέφωνο στον λογιστή"));
    QApplication::processEvents();
    Keys::type(QStringLiteral(" def"));
    Hooks::incomingCall(QStringLiteral("2101234567"));
    QApplication::processEvents();
    Keys::type(QStringLiteral(" ghi"));
    QApplication::processEvents();

    // Both came in front; the keys stayed in the box they were typed for.
    QCOMPARE(shown(QStringLiteral("frmAlarm")).size(), 1);
    QCOMPARE(shown(QStringLiteral("frmCalls")).size(), 1);
    QCOMPARE(QApplication::focusWidget(), typing);
    QCOMPARE(subject->text(), QStringLiteral("abc def ghi"));
    // The user is here: no call for attention.
    QVERIFY(m_home->ui().attentions().isEmpty());

    // One key reaches the newest of them, the call, and then the reminder.
    Keys::press(Qt::Key_F12);
    QWidget *call = shown(QStringLiteral("frmCalls")).value(0);
    QTRY_VERIFY(QApplication::focusWidget() && call->isAncestorOf(QApplication::focusWidget()));
    Keys::press(Qt::Key_F12);
    QWidget *alarm = shown(QStringLiteral("frmAlarm")).value(0);
    QTRY_VERIFY(QApplication::focusWidget() && alarm->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(subject->text(), QStringLiteral("abc def ghi"));
}

void tst_outsideevents::aUserElsewhereIsToldWithoutTheFocus()
{
    openMain();
    m_main->showMinimized();
    QApplication::processEvents();
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 1, 0, 100)));
    remindNow(QStringLiteral("Τηλέφωνο στον λογιστή"));
    Hooks::incomingCall(QStringLiteral("2101234567"));
    QApplication::processEvents();
    QCOMPARE(m_home->ui().attentions(),
             (QStringList{QStringLiteral("Υπενθύμιση!\n10:00 Τηλέφωνο στον λογιστή"),
                          QStringLiteral("Κλήση: 2101234567\n2101234567")}));
    // Told, not brought up over the user's other work.
    QVERIFY(m_main->isMinimized());
    QCOMPARE(shown(QStringLiteral("frmCalls")).size(), 1);
}

void tst_outsideevents::aBurstOfCallsKeepsAFewWindows()
{
    openMain();
    const int calls = 20;
    const int before = IncomingCall::callCount();
    for (int i = 0; i < calls; ++i)
        Hooks::incomingCall(QStringLiteral("21%1").arg(i, 8, 10, QLatin1Char('0')));
    // Every call is logged; the newest few keep their windows.
    QCOMPARE(count(QStringLiteral("Calls")), calls);
    QCOMPARE(IncomingCall::callCount(), before + calls);
    // The calls of this test still open, counted from 1.
    const auto open = [before] {
        QList<int> ids;
        for (int i = before + 1; i <= IncomingCall::callCount(); ++i)
            if (IncomingCall::callWindow(i))
                ids << i - before;
        return ids;
    };
    QTRY_COMPARE(open(), (QList<int>{16, 17, 18, 19, 20}));
    QCOMPARE(shown(QStringLiteral("frmCalls")).size(), int(IncomingCall::kKeptOpen));
    // A window the user came to stays open through the next burst.
    QWidget *kept = IncomingCall::callWindow(before + 16);
    ChildWindow::raise(kept);
    QTRY_VERIFY(QApplication::focusWidget() && kept->isAncestorOf(QApplication::focusWidget()));
    for (int i = 0; i < calls; ++i)
        Hooks::incomingCall(QStringLiteral("69%1").arg(i, 8, 10, QLatin1Char('0')));
    QCOMPARE(count(QStringLiteral("Calls")), 2 * calls);
    QTRY_COMPARE(open(), (QList<int>{16, 36, 37, 38, 39, 40}));
}

QTEST_MAIN(tst_outsideevents)
#include "tst_outsideevents.moc"
