/*
 * Drives the password-change window through its three text fields and its button, then checks the
 * message it shows and what the stores hold afterwards. With MainMod::gUsersOn set, the window
 * changes the Admin account's password in the users database; otherwise it changes the entry
 * password. Before each case both passwords are set, so the test can check that the other mode's
 * password is untouched. entryCheck and adminCheck turn a store read into an optional, so a failed
 * read compares unequal to both true and false. A second test makes the write fail, either through
 * forced hashing failure or through a trigger that aborts updates, and expects a critical box
 * while the window stays open.
 */
#include "platform/Password.h"
#include "session/EntryPassword.h"
#include "session/MainMod.h"
#include "session/UsersStore.h"
#include "session/frmAdmin.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <memory>

class tst_frmAdmin : public QObject, public WindowFixture
{
    Q_OBJECT

    static bool fileHolds(const QString &path, const QString &text)
    {
        // A file that cannot be opened counts as not holding the text; otherwise the whole file's
        // raw bytes are searched for the UTF-8 form of the text.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8());
    }

    // Fills old, new and confirm in that order and then clicks the button. The click runs the
    // window's handler before it returns, so callers can read the recorded messages straight away.
    void type(QWidget *w, const QString &oldPass, const QString &newPass, const QString &confirm)
    {
        Support::child<QLineEdit>(w, "Text1_1")->setText(oldPass);
        Support::child<QLineEdit>(w, "Text2_1")->setText(newPass);
        Support::child<QLineEdit>(w, "Text3")->setText(confirm);
        Support::child<QPushButton>(w, "Command1_1")->click();
    }

    // Whether pass is the entry password; no value when it cannot be read.
    static std::optional<bool> entryCheck(const QString &pass)
    {
        // A failed read gives nullopt rather than false, so a QCOMPARE against either true or
        // false fails instead of passing by accident.
        const Store::Result<QString> stored = EntryPassword::stored();
        if (!stored.ok())
            return std::nullopt;
        return EntryPassword::matches(*stored.value, pass);
    }
    // The same for the Admin account's password.
    static std::optional<bool> adminCheck(const QSqlDatabase &users, const QString &pass)
    {
        // The stored value is passed on only when the read succeeded; a failed read becomes
        // nullopt, as in entryCheck.
        const Store::Result<bool> r = UsersStore::checkAdminPassword(users, pass);
        return r.ok() ? r.value : std::nullopt;
    }

private slots:
    // QTest calls init and cleanup around every data row, so each row starts from a fresh fixture.
    void init() { startFixture(); }
    void cleanup() { finishFixture(); }

    // A non-empty focus names the field expected to hold focus after a refusal. The rows fix the
    // order of checks: the old password first, then the confirmation.
    void change_data()
    {
        QTest::addColumn<bool>("usersOn");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("oldPass");
        QTest::addColumn<QString>("newPass");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus"); // empty: changed, the window closes

        const QString wrongOld = QStringLiteral("Ο παλιός Κωδικός δεν είναι σωστός !!!");
        const QString adminBad =
            QStringLiteral("Ο καινούργιος Κωδικός δεν συμφωνεί στην επιβεβαίωση ή είναι κενός !!!");
        // Unlike adminBad, this text says nothing about an empty password, because entry mode
        // accepts an empty new password.
        const QString entryBad =
            QStringLiteral("Ο καινούργιος Κωδικός δεν συμφωνεί στην επιβεβαίωση !!!");
        const QString adminDone =
            QStringLiteral("Η αλλαγή του Κωδικού του Admin έγινε επιτυχώς !!!");
        const QString entryDone = QStringLiteral("Η αλλαγή του Κωδικού Εισόδου έγινε επιτυχώς !!!");

        QTest::newRow("Admin: wrong old") << true << "Παλιός"
                                          << "x"
                                          << "Νέος"
                                          << "Νέος" << wrongOld << "Text1_1";
        // The old password is compared case-sensitively, so the same letters in capitals are
        // refused.
        QTest::newRow("Admin: old in other case") << true << "Παλιός"
                                                  << "ΠΑΛΙΌΣ"
                                                  << "Νέος"
                                                  << "Νέος" << wrongOld << "Text1_1";
        QTest::newRow("Admin: mismatch") << true << "Παλιός"
                                         << "Παλιός"
                                         << "Νέος"
                                         << "Νέο" << adminBad << "Text2_1";
        QTest::newRow("Admin: empty new") << true << "Παλιός"
                                          << "Παλιός"
                                          << ""
                                          << "" << adminBad << "Text2_1";
        // Both the old password and the confirmation are wrong, but only the old-password message
        // appears, because it is checked first.
        QTest::newRow("Admin: wrong old before mismatch") << true << "Παλιός"
                                                          << "x"
                                                          << "a"
                                                          << "b" << wrongOld << "Text1_1";
        QTest::newRow("Admin: changed") << true << "Παλιός"
                                        << "Παλιός"
                                        << "Νέος"
                                        << "Νέος" << adminDone << "";
        // With no Admin password stored, only an empty old password is accepted.
        QTest::newRow("Admin: none set, text as old") << true << ""
                                                      << "x"
                                                      << "Νέος"
                                                      << "Νέος" << wrongOld << "Text1_1";
        QTest::newRow("Admin: none set, empty old") << true << ""
                                                    << ""
                                                    << "Νέος"
                                                    << "Νέος" << adminDone << "";

        QTest::newRow("entry: none set, text as old") << false << ""
                                                      << "x"
                                                      << "Νέος"
                                                      << "Νέος" << wrongOld << "Text1_1";
        QTest::newRow("entry: none set, empty old") << false << ""
                                                    << ""
                                                    << "Νέος"
                                                    << "Νέος" << entryDone << "";
        QTest::newRow("entry: wrong old") << false << "Παλιός"
                                          << "παλιός"
                                          << "Νέος"
                                          << "Νέος" << wrongOld << "Text1_1";
        QTest::newRow("entry: mismatch") << false << "Παλιός"
                                         << "Παλιός"
                                         << "Νέος"
                                         << "" << entryBad << "Text2_1";
        // Entry mode may be emptied: an empty new password with an empty confirmation is saved,
        // where Admin mode refuses it.
        QTest::newRow("entry: emptied") << false << "Παλιός"
                                        << "Παλιός"
                                        << ""
                                        << "" << entryDone << "";
        QTest::newRow("entry: changed") << false << "Παλιός"
                                        << "Παλιός"
                                        << "Νέος"
                                        << "Νέος" << entryDone << "";
    }

    void change()
    {
        QFETCH(bool, usersOn);
        QFETCH(QString, stored);
        QFETCH(QString, oldPass);
        QFETCH(QString, newPass);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        // The mode is set before the window is built, because the title checked below differs
        // between the two modes.
        MainMod::gUsersOn = usersOn;
        const QSqlDatabase users = m_data->users();
        const QString other = QStringLiteral("ΆλλοςΚωδικός");
        // The password of the other mode stays as it was.
        QVERIFY(UsersStore::setAdminPassword(users, usersOn ? stored : other).ok());
        // For example, with usersOn true, Admin gets stored and the entry password gets other.
        QVERIFY(EntryPassword::store(usersOn ? other : stored).ok());

        // QPointer turns null if the window deletes itself, so the later checks and delete stay
        // valid whether or not it still exists.
        QPointer<frmAdmin> w = new frmAdmin;
        w->show();
        QCOMPARE(w->windowTitle(), usersOn ? QStringLiteral("Αλλαγή κωδικού Administrator")
                                           : QStringLiteral("Αλλαγή κωδικού εισόδου"));
        type(w, oldPass, newPass, confirm);
        // Exactly one message is expected, a plain box with no icon and no title, for refusals and
        // successes alike.
        QCOMPARE(m_home->ui().messageTexts(), QStringList{message});
        QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::None);
        QCOMPARE(m_home->ui().lastMessage().title, QString());

        const auto check = [&](const QString &pass) {
            return usersOn ? adminCheck(users, pass) : entryCheck(pass);
        };
        const auto checkOther = [&](const QString &pass) {
            return usersOn ? entryCheck(pass) : adminCheck(users, pass);
        };
        // In every row, the password of the mode not under test must still match.
        QCOMPARE(checkOther(other), std::optional<bool>(true));
        // A refusal keeps the window visible, puts focus on the named field and leaves the stored
        // password valid.
        if (!focus.isEmpty()) {
            QVERIFY(w->isVisible());
            QCOMPARE(w->focusWidget()->objectName(), focus);
            QCOMPARE(check(stored), std::optional<bool>(true));
            delete w;
            return;
        }
        // On success the window is either hidden or already deleted.
        QVERIFY(!w || !w->isVisible());
        QCOMPARE(check(newPass), std::optional<bool>(true));
        // When both stored and new are empty, the old and new passwords are the same, so the old
        // one would still match.
        if (!stored.isEmpty() || !newPass.isEmpty())
            QCOMPARE(check(stored), std::optional<bool>(false));
        if (!newPass.isEmpty()) {
            // Neither database file may hold the new password as plain bytes. An empty password
            // has no bytes to look for, so it is not checked.
            QVERIFY(!fileHolds(m_data->usersFile(), newPass));
            QVERIFY(!fileHolds(m_data->mainFile(), newPass));
        }
        delete w;
    }

    void failedWriteShowsNoSuccess_data()
    {
        QTest::addColumn<bool>("usersOn");
        // Each data row picks one failure: a hashing failure, or a database trigger that aborts
        // the update.
        QTest::addColumn<bool>("hashFails"); // else the database refuses the write
        QTest::newRow("Admin") << true << false;
        QTest::newRow("entry") << false << false;
        QTest::newRow("Admin, no hash") << true << true;
        QTest::newRow("entry, no hash") << false << true;
    }

    void failedWriteShowsNoSuccess()
    {
        QFETCH(bool, usersOn);
        QFETCH(bool, hashFails);
        MainMod::gUsersOn = usersOn;
        // Both passwords start empty, so the empty old password typed below passes, and the write
        // itself is the only thing left to fail.
        QVERIFY(UsersStore::setAdminPassword(m_data->users(), QString()).ok());
        QVERIFY(EntryPassword::store(QString()).ok());
        if (hashFails) {
            // Hashing that fails must not store "no password" and call it done.
            Password::setHashingFails(true);
        } else {
            // A write the database refuses, as a locked or read-only file would.
            QSqlQuery q(usersOn ? m_data->users() : m_data->main());
            // The trigger goes on the table the mode writes to: admin in the users database, or
            // CustomFields in the main database.
            QVERIFY(q.exec(
                QStringLiteral("CREATE TRIGGER t BEFORE UPDATE ON %1 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(usersOn ? QStringLiteral("admin") : QStringLiteral("CustomFields"))));
            // The engine's own reason goes to the log; the box says in Greek that there is one.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused")));
        }

        QPointer<frmAdmin> w = new frmAdmin;
        w->show();
        type(w, QString(), QStringLiteral("Νέος"), QStringLiteral("Νέος"));
        // Exactly one critical box, titled as an error, whose text holds either the
        // hashing-failure text or the phrase saying the reason was logged.
        QCOMPARE(m_home->ui().messages().size(), 1);
        QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Critical);
        QCOMPARE(m_home->ui().lastMessage().title, QStringLiteral("Μήνυμα λάθους"));
        QVERIFY(m_home->ui().lastMessage().text.contains(
            hashFails ? Password::hashFailure()
                      : QStringLiteral("γράφτηκε στο αρχείο καταγραφής")));
        // A failed write leaves the window open, so the user can try again.
        QVERIFY(w && w->isVisible());
        delete w;
        if (hashFails) {
            // While hashing fails, adding or updating a user must be refused too, not stored
            // without a hash.
            QVERIFY(!UsersStore::addUser(m_data->users(), QStringLiteral("Νίκος"),
                                         QStringLiteral("κωδ"), 2)
                         .ok());
            QVERIFY(!UsersStore::updateUser(m_data->users(), 1, QStringLiteral("Νίκος"),
                                            QStringLiteral("κωδ"), 2)
                         .ok());
            Password::setHashingFails(false);
            // Hashing is restored first so the read runs normally; no user row may exist
            // afterwards.
            QCOMPARE(UsersStore::users(m_data->users()).value->size(), 0);
        }
    }
};

// QTEST_MAIN creates the application and runs every private slot, with init and cleanup around
// each one.
QTEST_MAIN(tst_frmAdmin)
#include "tst_frmAdmin.moc"
