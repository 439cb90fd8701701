/*
 * Exercises the log-on window. A name and password typed into its two fields and a click on its
 * first button either admit the user or refuse them. On admission the window fires admitted and
 * sets MainMod::gUserName, MainMod::gUserGroup and the remembered UserName setting. On refusal
 * there is one beep, the password field is cleared and those values are left alone. The rows show
 * that the fixed Admin account is matched by exact name against the admin password and gets group
 * 1, that a users row named Admin logs in with its own password and group, and that user names
 * match regardless of case and accent while passwords must match exactly. Further tests cover an
 * empty name, Cancel, the Return key walking through the fields, the main window's menus by group,
 * and log-off bringing the window back.
 */
#include "platform/Settings.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "session/UsersStore.h"
#include "session/frmLogon.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <memory>

class tst_frmLogon : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        startFixture();
        // Every test here runs with user log-on switched on, set after the fixture starts.
        MainMod::gUsersOn = true;
    }
    void cleanup() { finishFixture(); }

    void logOn_data()
    {
        QTest::addColumn<QString>("adminPass");
        QTest::addColumn<QString>("userName"); // a users row, when not empty
        QTest::addColumn<QString>("userPass");
        QTest::addColumn<int>("userGroup");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedPass");
        // A group of -1 means the attempt must be refused; an empty userName means no users row is
        // added, and userGroup is then unused.
        QTest::addColumn<int>("group"); // -1: refused

        // The fixed Admin account always logs in with group 1.
        QTest::newRow("Admin, right password") << "Κλειδί1"
                                               << ""
                                               << "" << 0 << "Admin"
                                               << "Κλειδί1" << 1;
        // Passwords are compared case-sensitively.
        QTest::newRow("Admin, password in other case") << "Κλειδί1"
                                                       << ""
                                                       << "" << 0 << "Admin"
                                                       << "κλειδί1" << -1;
        // An empty stored admin password admits only an empty typed password, not any text.
        QTest::newRow("Admin, empty stored, empty typed") << ""
                                                          << ""
                                                          << "" << 0 << "Admin"
                                                          << "" << 1;
        QTest::newRow("Admin, empty stored, text typed") << ""
                                                         << ""
                                                         << "" << 0 << "Admin"
                                                         << "x" << -1;
        // Lower-case admin is not the fixed account, and no row has that name, so it is refused
        // even with the right password.
        QTest::newRow("admin in lower case is no fixed account") << "sec"
                                                                 << ""
                                                                 << "" << 0 << "admin"
                                                                 << "sec" << -1;
        QTest::newRow("users row Admin by its own password") << "sec"
                                                             << "Admin"
                                                             << "own" << 2 << "Admin"
                                                             << "own" << 2;
        QTest::newRow("user in lower case") << "sec"
                                            << "Μαρία"
                                            << "pw" << 3 << "μαρία"
                                            << "pw" << 3;
        // Name lookup ignores case and accent: ΜΑΡΙΑ finds the row Μαρία.
        QTest::newRow("user in capitals without accent") << "sec"
                                                         << "Μαρία"
                                                         << "pw" << 3 << "ΜΑΡΙΑ"
                                                         << "pw" << 3;
        QTest::newRow("user, password in other case") << "sec"
                                                      << "Μαρία"
                                                      << "pw" << 3 << "Μαρία"
                                                      << "PW" << -1;
        // A trailing blank is not trimmed, so the password does not match.
        QTest::newRow("user, password with a blank") << "sec"
                                                     << "Μαρία"
                                                     << "pw" << 3 << "Μαρία"
                                                     << "pw " << -1;
        // The admin password does not open an ordinary user's account.
        QTest::newRow("user, admin password") << "sec"
                                              << "Μαρία"
                                              << "pw" << 3 << "Μαρία"
                                              << "sec" << -1;
        QTest::newRow("unknown user") << "sec"
                                      << "Μαρία"
                                      << "pw" << 3 << "Νίκος"
                                      << "pw" << -1;
    }

    void logOn()
    {
        QFETCH(QString, adminPass);
        QFETCH(QString, userName);
        QFETCH(QString, userPass);
        QFETCH(int, userGroup);
        QFETCH(QString, typedName);
        QFETCH(QString, typedPass);
        QFETCH(int, group);

        const QSqlDatabase db = m_data->users();
        QVERIFY(UsersStore::setAdminPassword(db, adminPass).ok());
        if (!userName.isEmpty())
            QVERIFY(UsersStore::addUser(db, userName, userPass, userGroup).ok());
        // A previous name is stored first, so a refusal can be shown to leave it in place and a
        // success to overwrite it.
        Settings::set(QStringLiteral("Settings"), QStringLiteral("UserName"),
                      QStringLiteral("Προηγούμενος"));

        QPointer<frmLogon> w = new frmLogon;
        // The spy is attached before the click so it counts the signal the click fires.
        QSignalSpy admitted(w.data(), &frmLogon::admitted);
        Support::child<QLineEdit>(w, "Text1")->setText(typedName);
        auto *text2 = Support::child<QLineEdit>(w, "Text2");
        text2->setText(typedPass);
        Support::child<QPushButton>(w, "Command1")->click();

        const QString stored =
            Settings::get(QStringLiteral("Settings"), QStringLiteral("UserName"), QString());
        // The name is stored as typed, not as the row holds it: typing μαρία stores μαρία even
        // though the row is Μαρία.
        if (group >= 0) {
            QCOMPARE(admitted.count(), 1);
            QCOMPARE(MainMod::gUserName, typedName);
            QCOMPARE(MainMod::gUserGroup, group);
            QCOMPARE(stored, typedName);
            QCOMPARE(m_home->ui().beeps(), 0);
        } else {
            // After a refusal the globals stay at an empty name and group 0.
            QCOMPARE(admitted.count(), 0);
            QVERIFY(MainMod::gUserName.isEmpty());
            QCOMPARE(MainMod::gUserGroup, 0);
            QCOMPARE(stored, QStringLiteral("Προηγούμενος"));
            QCOMPARE(m_home->ui().beeps(), 1);
            // Only the password is cleared; the typed name stays so the user can retry.
            QVERIFY(text2->text().isEmpty());
            QCOMPARE(Support::child<QLineEdit>(w, "Text1")->text(), typedName);
        }
        // Neither outcome shows a message box: a refusal is signalled only by the beep.
        QVERIFY(m_home->ui().messages().isEmpty());
        delete w;
    }

    // An empty name only beeps. Unlike a wrong password, it leaves the password text in place and
    // admits nobody.
    void emptyNameOnlyBeeps()
    {
        QPointer<frmLogon> w = new frmLogon;
        Support::child<QLineEdit>(w, "Text1")->clear();
        Support::child<QLineEdit>(w, "Text2")->setText(QStringLiteral("x"));
        Support::child<QPushButton>(w, "Command1")->click();
        QCOMPARE(m_home->ui().beeps(), 1);
        QCOMPARE(Support::child<QLineEdit>(w, "Text2")->text(), QStringLiteral("x"));
        QVERIFY(MainMod::gUserName.isEmpty());
        delete w;
    }

    // Cancel sets gEnded, and the typed name is not saved as the remembered user name.
    void cancelEndsTheProgram()
    {
        std::unique_ptr<frmLogon> w(new frmLogon);
        Support::child<QLineEdit>(w.get(), "Text1")->setText(QStringLiteral("Ελένη"));
        Support::child<QPushButton>(w.get(), "Command2")->click();
        QVERIFY(MainMod::gEnded);
        QVERIFY(MainMod::gUserName.isEmpty());
        QVERIFY(Settings::get(QStringLiteral("Settings"), QStringLiteral("UserName"), QString())
                    .isEmpty());
    }

    // The window opens with the remembered name, an empty password and the prompt in its status
    // bar.
    void opensWithLastNameAndEmptyPassword()
    {
        Settings::set(QStringLiteral("Settings"), QStringLiteral("UserName"),
                      QStringLiteral("Ελένη"));
        std::unique_ptr<frmLogon> w(new frmLogon);
        QCOMPARE(w->windowTitle(), QStringLiteral("Σύνδεση χρήστη"));
        QCOMPARE(Support::child<QLineEdit>(w.get(), "Text1")->text(), QStringLiteral("Ελένη"));
        QVERIFY(Support::child<QLineEdit>(w.get(), "Text2")->text().isEmpty());
        QCOMPARE(Support::child<QStatusBar>(w.get(), "StatusBar1")->currentMessage(),
                 QStringLiteral("Δώστε τον Χρήστη και τον Κώδικό του !!!"));
    }

    // Return in the name field only moves focus to the password field. Return there only moves
    // focus to Command1. The log-on happens only on the third Return, on the button.
    void enterMovesOnThenLogsOn()
    {
        QVERIFY(UsersStore::setAdminPassword(m_data->users(), QStringLiteral("sec")).ok());
        QPointer<frmLogon> w = new frmLogon;
        QSignalSpy admitted(w.data(), &frmLogon::admitted);
        w->show();
        // Key focus needs an active window, so the window is activated and the test waits until it
        // is.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *text1 = Support::child<QLineEdit>(w, "Text1");
        auto *text2 = Support::child<QLineEdit>(w, "Text2");
        text1->setFocus();
        QTest::keyClicks(text1, QStringLiteral("Admin"));
        QTest::keyClick(text1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), text2);
        QTest::keyClicks(text2, QStringLiteral("sec"));
        QTest::keyClick(text2, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command1"));
        QCOMPARE(admitted.count(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(admitted.count(), 1);
        QCOMPARE(MainMod::gUserGroup, 1);
        delete w;
    }

    void menusFollowTheGroupAndLogOffReturns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("settings");
        // settings is true only for group 1, the fixed Admin account.
        QTest::newRow("Admin") << "Admin" << 1 << true;
        QTest::newRow("ordinary user") << "Νίκος" << 2 << false;
        QTest::newRow("restricted user") << "Ελένη" << 3 << false;
    }

    void menusFollowTheGroupAndLogOffReturns()
    {
        QFETCH(QString, name);
        QFETCH(int, group);
        QFETCH(bool, settings);
        settledUser();
        MainMod::gUsersOn = true;
        QVERIFY(UsersStore::setAdminPassword(m_data->users(), QStringLiteral("pw")).ok());
        // Admin needs no users row; other names get a row with the same password as Admin.
        if (group != 1)
            QVERIFY(UsersStore::addUser(m_data->users(), name, QStringLiteral("pw"), group).ok());

        MainMod::ShowLogon();
        auto *logon = qobject_cast<frmLogon *>(topLevel(QStringLiteral("frmLogon")));
        QVERIFY(logon);
        Support::child<QLineEdit>(logon, "Text1")->setText(name);
        Support::child<QLineEdit>(logon, "Text2")->setText(QStringLiteral("pw"));
        Support::child<QPushButton>(logon, "Command1")->click();
        // Runs pending deleteLater deletions, so a log-on window that closed itself is really gone
        // before the lookup below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!topLevel(QStringLiteral("frmLogon")));

        MDIMain *main = MDIMain::instance();
        QVERIFY(main && main->isVisible());
        // The options and users menus are shown only to group 1; every group sees log-off.
        QCOMPARE(main->menuItem(QStringLiteral("mnuOptions"))->isVisible(), settings);
        QCOMPARE(main->menuItem(QStringLiteral("mnuUsers"))->isVisible(), settings);
        QVERIFY(main->menuItem(QStringLiteral("mnuLogOff"))->isVisible());
        if (settings) {
            // Admin can open the users window and the password window, which opens in Admin mode
            // because gUsersOn is set.
            main->menuItem(QStringLiteral("mnuUsers"))->trigger();
            QVERIFY(main->childWindow(QStringLiteral("frmUsers")));
            main->menuItem(QStringLiteral("mnuPass"))->trigger();
            auto *admin = main->childWindow(QStringLiteral("frmAdmin"));
            QVERIFY(admin);
            QCOMPARE(admin->windowTitle(), QStringLiteral("Αλλαγή κωδικού Administrator"));
        }

        // Log-off brings back a log-on window holding the last name and an empty password.
        main->mnuLogOff_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        logon = qobject_cast<frmLogon *>(topLevel(QStringLiteral("frmLogon")));
        QVERIFY(logon);
        QCOMPARE(Support::child<QLineEdit>(logon, "Text1")->text(), name);
        QVERIFY(Support::child<QLineEdit>(logon, "Text2")->text().isEmpty());
    }
};

QTEST_MAIN(tst_frmLogon)
#include "tst_frmLogon.moc"
