/*
 * Tests the entry-password step that frmLogin runs before the main window opens. Each test starts
 * the fixture and stores or clears a password through EntryPassword. It then builds a frmLogin,
 * calls Start, and judges the outcome by whether MDIMain::instance() exists, what the form shows,
 * and how many beeps and messages the fixture's scripted UI recorded. With no password stored,
 * Start admits at once. With one stored, only the exact typed text opens the main window. With
 * user log-in on, the form gives way to frmLogon.
 */
#include "session/EntryPassword.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "session/frmLogin.h"
#include "support/WindowFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <memory>

// The entry password: who gets in, and what a wrong attempt looks like.
class tst_login : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        // startFixture runs first so settledUser acts on the fresh state it sets up; cleanup
        // finishes the fixture after every row.
        startFixture();
        settledUser();
    }
    void cleanup() { finishFixture(); }

    void noPasswordAdmitsAtOnce();
    void storedFormIsAHash();
    void typedPassword_data();
    void typedPassword();
    void typingHidesTheWrongLine();
    void userLogInModeHandsOver();

private:
    // Returned as a QPointer because Start may close and delete the form, so callers check it for
    // null before touching it.
    QPointer<frmLogin> started()
    {
        QPointer<frmLogin> w = new frmLogin;
        w->Start();
        return w;
    }
};

void tst_login::noPasswordAdmitsAtOnce()
{
    QPointer<frmLogin> w = started();
    // The form may already be deleted or only hidden; either counts as out of the way.
    QVERIFY(!w || !w->isVisible());
    QVERIFY(MDIMain::instance());
    QVERIFY(MDIMain::instance()->isVisible());
    QCOMPARE(m_home->ui().beeps(), 0);
}

void tst_login::storedFormIsAHash()
{
    QVERIFY(EntryPassword::store(QStringLiteral("Μυστικό 1")).ok());
    // Reads the column straight from the table so the test can see that the plain text never
    // reaches storage.
    const QString stored = m_data->scalar("SELECT fnph5 FROM CustomFields WHERE id = 1").toString();
    QVERIFY(!stored.isEmpty());
    QVERIFY(!stored.contains(QStringLiteral("Μυστικό")));
    QCOMPARE(EntryPassword::stored().value.value_or(QString()), stored);
    QVERIFY(EntryPassword::matches(stored, QStringLiteral("Μυστικό 1")));
    // The fallback "x" would show if the value were absent, so the comparison below proves that
    // clearing leaves a present but empty value.
    QVERIFY(EntryPassword::store(QString()).ok());
    QCOMPARE(EntryPassword::stored().value.value_or(QStringLiteral("x")), QString());
}

void tst_login::typedPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("admitted");
    // Matching is exact: a case change, a leading or trailing blank, or a shorter prefix is each
    // refused.
    QTest::newRow("exact") << "Μυστικό 1" << true;
    QTest::newRow("other case") << "μυστικό 1" << false;
    QTest::newRow("trailing blank") << "Μυστικό 1 " << false;
    QTest::newRow("leading blank") << " Μυστικό 1" << false;
    QTest::newRow("shorter") << "Μυστικό" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_login::typedPassword()
{
    QFETCH(QString, typed);
    QFETCH(bool, admitted);
    QVERIFY(EntryPassword::store(QStringLiteral("Μυστικό 1")).ok());
    QPointer<frmLogin> w = started();
    QVERIFY(w && w->isVisible());
    QCOMPARE(MDIMain::instance(), nullptr);
    auto *box = w->findChild<QLineEdit *>("txtPassword");
    auto *wrong = w->findChild<QLabel *>("Label3");
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    QVERIFY(wrong->isHidden());

    box->setText(typed);
    QTest::keyClick(box, Qt::Key_Return);

    // Admission is judged only by whether the main window now exists.
    QCOMPARE(MDIMain::instance() != nullptr, admitted);
    if (admitted) {
        QVERIFY(!w || !w->isVisible());
        QVERIFY(w.isNull() || w->LoginSucceeded);
        QCOMPARE(m_home->ui().beeps(), 0);
    } else {
        QVERIFY(w && w->isVisible());
        QVERIFY(!w->LoginSucceeded);
        // A wrong try beeps once, empties the box and shows Label3 rather than a message box,
        // which is why messages() must stay empty.
        QCOMPARE(m_home->ui().beeps(), 1);
        QCOMPARE(box->text(), QString());
        QVERIFY(!wrong->isHidden());
        QCOMPARE(wrong->text(),
                 QStringLiteral("   Ο κωδικός σας είναι λάθος, παρακαλώ προσπαθηστε ξανα!"));
        QVERIFY(m_home->ui().messages().isEmpty());
    }
}

void tst_login::typingHidesTheWrongLine()
{
    QVERIFY(EntryPassword::store(QStringLiteral("abc")).ok());
    QPointer<frmLogin> w = started();
    auto *box = w->findChild<QLineEdit *>("txtPassword");
    auto *wrong = w->findChild<QLabel *>("Label3");
    // The failed "abd" clears the box, so the later "a" and "bc" build "abc" from nothing. The one
    // beep counted at the end is from that failure, and Key_Enter admits just as Key_Return does.
    QTest::keyClicks(box, "abd");
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!wrong->isHidden());
    // Any typing after a failure hides the wrong-password line again.
    QTest::keyClicks(box, "a");
    QVERIFY(wrong->isHidden());
    QTest::keyClicks(box, "bc");
    QTest::keyClick(box, Qt::Key_Enter);
    QVERIFY(MDIMain::instance());
    QCOMPARE(m_home->ui().beeps(), 1);
}

void tst_login::userLogInModeHandsOver()
{
    MainMod::gUsersOn = true;
    QVERIFY(EntryPassword::store(QStringLiteral("abc")).ok());
    QPointer<frmLogin> w = started();
    // Flushes deferred deletes so a form removed through deleteLater shows as null in w.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
    QCOMPARE(MDIMain::instance(), nullptr);
    QVERIFY(!MainMod::gEnded);
    QVERIFY(topLevel(QStringLiteral("frmLogon")));
    QVERIFY(m_home->ui().messages().isEmpty());
}

QTEST_MAIN(tst_login)
#include "tst_login.moc"
