/*
 * Tests the user administration window. It has a user list, a frame with name, password and group
 * fields that is enabled only while adding or editing, a context menu and a save button. Helpers
 * add rows through UsersStore and read single values straight from the users database with SQL, so
 * each test can compare what the window shows or refuses with what the table holds. The save rows
 * fix the order of checks: the group first, then an empty, duplicate or reserved name (compared
 * ignoring case and accent), then an empty password for a new user. Other tests make reads fail by
 * renaming tables, and check the delete confirmation, the system lock strip and that passwords are
 * stored hashed.
 */
#include "data/Groups.h"
#include "data/Users.h"
#include "platform/Settings.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"
#include "session/UsersStore.h"
#include "session/frmUsers.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>
#include <memory>

class tst_frmUsers : public QObject, public WindowFixture
{
    Q_OBJECT

    qint64 addUser(const QString &name, const QString &pass, int group)
    {
        // Returns 0 when the store refuses the row, so QVERIFY(addUser(...)) fails; otherwise it
        // returns the highest aa, taken as the new row's key.
        if (!UsersStore::addUser(m_data->users(), name, pass, group).ok())
            return 0;
        return usersScalar(QStringLiteral("SELECT MAX(aa) FROM users")).toLongLong();
    }
    // The first value of a query on the users file.
    QVariant usersScalar(const QString &sql, const QVariantList &values = {})
    {
        // Values are bound by position in list order. A failed query or an empty result gives an
        // invalid QVariant, which toInt turns into 0 and toString into an empty string.
        QSqlQuery q(m_data->users());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        return q.exec() && q.next() ? q.value(0) : QVariant();
    }
    static QStringList column(QTreeWidget *list, int col)
    {
        QStringList out;
        // Collects one column's text from the top-level items, in the order the list shows them.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(col);
        return out;
    }
    static void select(QTreeWidget *list, const QString &name)
    {
        // findItems searches column 0. Exactly one exact match must exist, and it becomes the
        // current item, which the window's menu actions work on.
        const QList<QTreeWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        list->setCurrentItem(found.first());
    }

private slots:
    void init()
    {
        startFixture();
        // Every test here runs with user log-on switched on.
        MainMod::gUsersOn = true;
    }
    void cleanup() { finishFixture(); }

    void listByGroupNewestFirst()
    {
        // Users are listed by group code, and newest first within a group: Γ3β, added after Γ3α,
        // comes first. Χ9's group has no groups row, so it is listed last with an empty group
        // name.
        addUser(QStringLiteral("Γ3α"), QStringLiteral("p"), 3);
        addUser(QStringLiteral("Α1"), QStringLiteral("p"), 1);
        addUser(QStringLiteral("Γ3β"), QStringLiteral("p"), 3);
        addUser(QStringLiteral("Β2"), QStringLiteral("p"), 2);
        addUser(QStringLiteral("Χ9"), QStringLiteral("p"), 9);
        std::unique_ptr<frmUsers> w(new frmUsers);
        auto *list = Support::child<QTreeWidget>(w.get(), "ListView1");
        QCOMPARE(column(list, 0), QStringList({"Α1", "Β2", "Γ3β", "Γ3α", "Χ9"}));
        const QString g1 =
            usersScalar(QStringLiteral("SELECT name FROM groups WHERE code = 1")).toString();
        QCOMPARE(column(list, 1).first(), g1);
        QCOMPARE(column(list, 1).last(), QString()); // no group 9
        // The first row starts as current, the frame stays disabled until new or edit is chosen,
        // and the combo holds one entry per groups row.
        QCOMPARE(list->currentItem(), list->topLevelItem(0));
        QVERIFY(!Support::child<QGroupBox>(w.get(), "Frame1")->isEnabled());
        QCOMPARE(Support::child<QComboBox>(w.get(), "Combo1")->count(),
                 usersScalar(QStringLiteral("SELECT COUNT(*) FROM groups")).toInt());
    }

    // The strip under the frame says what the administrator fixed for every account.
    void systemLockIsShown_data()
    {
        // usersOn and pizzaOn are written to the system-wide file only when non-empty; an empty
        // shown means no strip is expected.
        QTest::addColumn<QString>("usersOn"); // empty: not in the system-wide file
        QTest::addColumn<QString>("pizzaOn");
        QTest::addColumn<QString>("shown"); // empty: no strip
        QTest::newRow("no lock") << ""
                                 << ""
                                 << "";
        QTest::newRow("log-in on") << "1"
                                   << ""
                                   << "σύνδεση χρηστών ενεργή";
        QTest::newRow("both") << "0"
                              << "1"
                              << "σύνδεση χρηστών ανενεργή, λήψη παραγγελιών ενεργή";
    }
    void systemLockIsShown()
    {
        QFETCH(QString, usersOn);
        QFETCH(QString, pizzaOn);
        QFETCH(QString, shown);
        // The user's own file alone is no lock.
        Settings::set(QStringLiteral("Options"), QStringLiteral("UsersOn"), QStringLiteral("1"));
        // In the both row, the two values are listed in this order, log-on first, inside one
        // sentence ending in a full stop.
        if (!usersOn.isEmpty())
            m_home->setSystemSetting(QStringLiteral("Options"), QStringLiteral("UsersOn"), usersOn);
        if (!pizzaOn.isEmpty())
            m_home->setSystemSetting(QStringLiteral("Options"), QStringLiteral("PizzaOn"), pizzaOn);
        std::unique_ptr<frmUsers> w(new frmUsers);
        auto *strip = w->findChild<QLabel *>(QStringLiteral("lblSystemLock"));
        // The strip exists exactly when a lock text is expected, and it names the system settings
        // file.
        QCOMPARE(strip != nullptr, !shown.isEmpty());
        if (strip) {
            QVERIFY2(strip->text().endsWith(QStringLiteral("): ") + shown + QLatin1Char('.')),
                     qPrintable(strip->text()));
            QVERIFY(strip->text().contains(m_home->systemSettingsFile()));
        }
    }

    void save_data()
    {
        QTest::addColumn<bool>("edit"); // edit "Ελένη" instead of adding
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        // group is a combo index, not a group code, and -1 leaves no group selected. The edit rows
        // start from Ελένη.
        QTest::addColumn<int>("group");       // combo index, -1 none
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("focus");

        const QString dup = QStringLiteral(" υπάρχει ήδη !!!");
        // With everything empty, the missing group is still reported first, with the empty name at
        // the end of the message.
        QTest::newRow("no group comes first")
            << false << ""
            << "" << -1 << "Δεν έχετε επιλέξει ομάδα δικαιωμάτων\r\n για τον χρήστη "
            << "Combo1";
        QTest::newRow("no group") << false << "Νίκος"
                                  << "x" << -1
                                  << "Δεν έχετε επιλέξει ομάδα δικαιωμάτων\r\n για τον χρήστη Νίκος"
                                  << "Combo1";
        QTest::newRow("empty name") << false << ""
                                    << "x" << 1 << "Το όνομα Χρήστη δεν μπορεί να είναι κενό !!!"
                                    << "Text1_1";
        QTest::newRow("same name") << false << "Γιώργος"
                                   << "x" << 1 << "Το όνομα Χρήστη Γιώργος" + dup << "Text1_1";
        // Duplicates are found ignoring case and accent, so ΓΙΏΡΓΟΣ here and γιωργος below both
        // collide with Γιώργος.
        QTest::newRow("name in capitals")
            << false << "ΓΙΏΡΓΟΣ"
            << "x" << 1 << "Το όνομα Χρήστη ΓΙΏΡΓΟΣ" + dup << "Text1_1";
        QTest::newRow("name without accent")
            << false << "γιωργος"
            << "x" << 1 << "Το όνομα Χρήστη γιωργος" + dup << "Text1_1";
        QTest::newRow("duplicate before empty password")
            << false << "Γιώργος"
            << "" << 1 << "Το όνομα Χρήστη Γιώργος" + dup << "Text1_1";
        // Admin is reserved in any case even though no row carries it, and it is reported with the
        // duplicate-name message.
        QTest::newRow("Admin is reserved")
            << false << "Admin"
            << "x" << 0 << "Το όνομα Χρήστη Admin" + dup << "Text1_1";
        QTest::newRow("ADMIN is reserved")
            << false << "ADMIN"
            << "x" << 0 << "Το όνομα Χρήστη ADMIN" + dup << "Text1_1";
        // A new user must have a password.
        QTest::newRow("empty password")
            << false << "Νίκος"
            << "" << 1 << "Για λόγους ασφαλείας ο Κωδικός δεν μπορεί να είναι κενό !!!"
            << "Text2_1";
        // Names are compared whole, so a prefix of an existing name is free.
        QTest::newRow("name that begins like another") << false << "Γιώργ"
                                                       << "x" << 1 << ""
                                                       << "";
        QTest::newRow("new user") << false << "Νίκος"
                                  << "x" << 2 << ""
                                  << "";
        // Saving an edited user under its own name is no duplicate, and an empty password keeps
        // the old one.
        QTest::newRow("edit keeps its name") << true << "Ελένη"
                                             << "" << 2 << ""
                                             << "";
        QTest::newRow("edit renames") << true << "Ελένη Π."
                                      << "" << 0 << ""
                                      << "";
        // Changing only the case of one's own name is allowed.
        QTest::newRow("edit changes case") << true << "ΕΛΕΝΗ"
                                           << "n" << 0 << ""
                                           << "";
        QTest::newRow("edit takes another's name")
            << true << "γιώργος"
            << "" << 2 << "Το όνομα Χρήστη γιώργος" + dup << "Text1_1";
        QTest::newRow("edit takes Admin") << true << "admin"
                                          << "" << 2 << "Το όνομα Χρήστη admin" + dup << "Text1_1";
    }

    void save()
    {
        QFETCH(bool, edit);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, group);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        // Γιώργος is in group 2 and Ελένη in group 3; the row count taken before lets each case
        // check how many rows were added.
        QVERIFY(addUser(QStringLiteral("Γιώργος"), QStringLiteral("g"), 2));
        QVERIFY(addUser(QStringLiteral("Ελένη"), QStringLiteral("e"), 3));
        const int before = usersScalar(QStringLiteral("SELECT COUNT(*) FROM users")).toInt();

        std::unique_ptr<frmUsers> w(new frmUsers);
        auto *list = Support::child<QTreeWidget>(w.get(), "ListView1");
        auto *frame = Support::child<QGroupBox>(w.get(), "Frame1");
        if (edit) {
            select(list, QStringLiteral("Ελένη"));
            w->mnuEditUser_Click();
            QCOMPARE(Support::child<QLineEdit>(w.get(), "Text1_1")->text(),
                     QStringLiteral("Ελένη"));
            // Editing loads the selected user into the fields; group 3 shows as combo index 2.
            QCOMPARE(Support::child<QComboBox>(w.get(), "Combo1")->currentIndex(), 2);
        } else {
            w->mnuNewUser_Click();
        }
        // While the frame is open, the list is locked.
        QVERIFY(frame->isEnabled());
        QVERIFY(!list->isEnabled());
        Support::child<QLineEdit>(w.get(), "Text1_1")->setText(name);
        Support::child<QLineEdit>(w.get(), "Text2_1")->setText(password);
        Support::child<QComboBox>(w.get(), "Combo1")->setCurrentIndex(group);
        Support::child<QPushButton>(w.get(), "Command1_1")->click();

        const int after = usersScalar(QStringLiteral("SELECT COUNT(*) FROM users")).toInt();
        // A refusal shows one plain message, puts focus on the offending field, keeps the frame
        // open and writes nothing.
        if (!message.isEmpty()) {
            QCOMPARE(m_home->ui().messageTexts(), QStringList{message});
            QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::None);
            QCOMPARE(m_home->ui().lastMessage().title, QString());
            QCOMPARE(w->focusWidget()->objectName(), focus);
            QVERIFY(frame->isEnabled());
            QCOMPARE(after, before);
            return;
        }
        // A save closes the frame, unlocks the list and adds a row only for a new user.
        QVERIFY(m_home->ui().messages().isEmpty());
        QVERIFY(!frame->isEnabled());
        QVERIFY(list->isEnabled());
        QCOMPARE(after, edit ? before : before + 1);
        QVERIFY(column(list, 0).contains(name));
        const QSqlDatabase db = m_data->users();
        // Turns the combo index into a group code by counting groups in code order: index 0 gives
        // the lowest code. Rows with -1 never reach here, since they are refused.
        const int code = usersScalar(QStringLiteral("SELECT code FROM groups ORDER BY code "
                                                    "LIMIT 1 OFFSET ?"),
                                     {group})
                             .toInt();
        // The saved user logs in with the password typed, or its old one when none was.
        const QString pass = password.isEmpty() ? QStringLiteral("e") : password;
        QCOMPARE(UsersStore::logonGroup(db, name, pass).value, std::optional<int>(code));
        // After an edit with a new password, the old password e no longer logs in.
        if (edit && !password.isEmpty())
            QVERIFY(!UsersStore::logonGroup(db, name, QStringLiteral("e")).value);
    }

    // A read that fails says why and is never taken as an answer: lists that cannot be read
    // are not shown empty without a word, and a name whose check failed is not "free".
    void failedReadsAreSaid()
    {
        QVERIFY(addUser(QStringLiteral("Ελένη"), QStringLiteral("e"), 3));
        // Renames a table in the users database and reports whether the statement ran.
        const auto rename = [this](const QString &from, const QString &to) {
            QSqlQuery q(m_data->users());
            return q.exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(from, to));
        };
        // Every failed read is expected to start its message with this text.
        const QString readFailed = ErrorBox::situationText(ErrorBox::Situation::Read);

        QVERIFY(rename(Groups::Table, QStringLiteral("gone")));
        {
            // The window is destroyed at the end of this block, before the table gets its name
            // back.
            const std::unique_ptr<frmUsers> w(new frmUsers);
            // The groups, and the users named with their groups' names: each read says so.
            QCOMPARE(m_home->ui().messageTexts().size(), 2);
            for (const QString &text : m_home->ui().messageTexts())
                QVERIFY2(text.startsWith(readFailed), qPrintable(text));
            QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Critical);
        }
        QVERIFY(rename(QStringLiteral("gone"), Groups::Table));

        // The records are cleared so the next window starts with no messages counted.
        m_home->ui().clearRecords();
        std::unique_ptr<frmUsers> w(new frmUsers);
        QVERIFY(m_home->ui().messages().isEmpty());
        w->mnuNewUser_Click();
        Support::child<QLineEdit>(w.get(), "Text1_1")->setText(QStringLiteral("Νίκος"));
        Support::child<QLineEdit>(w.get(), "Text2_1")->setText(QStringLiteral("n"));
        Support::child<QComboBox>(w.get(), "Combo1")->setCurrentIndex(1);
        // The users' table is gone when the name is checked: the check's failure is said, and
        // nothing is saved.
        QVERIFY(rename(Users::Table, QStringLiteral("gone")));
        Support::child<QPushButton>(w.get(), "Command1_1")->click();
        QCOMPARE(m_home->ui().messageTexts().size(), 1);
        QVERIFY2(m_home->ui().messageTexts().first().startsWith(readFailed),
                 qPrintable(m_home->ui().messageTexts().first()));
        QVERIFY(rename(QStringLiteral("gone"), Users::Table));
        // After the failed check the frame stays open, so the typed data is not lost, and no row
        // for Νίκος exists.
        QVERIFY(Support::child<QGroupBox>(w.get(), "Frame1")->isEnabled());
        QCOMPARE(usersScalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE UserName = ?"),
                             {QStringLiteral("Νίκος")})
                     .toInt(),
                 0);
    }

    void refusedEditCanBeSavedLater()
    {
        QVERIFY(addUser(QStringLiteral("Ελένη"), QStringLiteral("e"), 3));
        std::unique_ptr<frmUsers> w(new frmUsers);
        auto *name = Support::child<QLineEdit>(w.get(), "Text1_1");
        // Edits the first row, which is current when the window opens.
        w->mnuEditUser_Click();
        name->clear();
        Support::child<QPushButton>(w.get(), "Command1_1")->click();
        // The empty name is refused with one message; the corrected name then saves without
        // another.
        QCOMPARE(m_home->ui().messages().size(), 1);
        name->setText(QStringLiteral("Ελένη Κ."));
        Support::child<QPushButton>(w.get(), "Command1_1")->click();
        QCOMPARE(m_home->ui().messages().size(), 1);
        QCOMPARE(usersScalar(QStringLiteral("SELECT UserName FROM users")).toString(),
                 QStringLiteral("Ελένη Κ."));
    }

    // Emitting the signal directly runs the window's handler, and the menu is hidden between
    // requests.
    void popupOffersWhatFits()
    {
        QVERIFY(addUser(QStringLiteral("Ελένη"), QStringLiteral("e"), 3));
        std::unique_ptr<frmUsers> w(new frmUsers);
        w->show();
        auto *list = Support::child<QTreeWidget>(w.get(), "ListView1");
        auto *menu = Support::child<QMenu>(w.get(), "mnu1");
        auto *edit = Support::child<QAction>(menu, "mnuEditUser");
        auto *del = Support::child<QAction>(menu, "mnuDeleteUser");
        auto *add = Support::child<QAction>(menu, "mnuNewUser");

        // On a row, edit, delete and new are all enabled.
        const QPoint onRow = list->visualItemRect(list->topLevelItem(0)).center();
        emit list->customContextMenuRequested(onRow);
        QVERIFY(edit->isEnabled() && del->isEnabled() && add->isEnabled());
        menu->hide();

        // Just inside the bottom of the view, below the only row, so no item is hit and only new
        // stays enabled.
        const QPoint empty(5, list->viewport()->height() - 5);
        QVERIFY(!list->itemAt(empty));
        emit list->customContextMenuRequested(empty);
        QVERIFY(!edit->isEnabled() && !del->isEnabled() && add->isEnabled());
        menu->hide();
    }

    void deleteAsksEveryTime()
    {
        QVERIFY(addUser(QStringLiteral("Ελένη"), QStringLiteral("e"), 3));
        QVERIFY(addUser(QStringLiteral("Νίκος"), QStringLiteral("n"), 2));
        std::unique_ptr<frmUsers> w(new frmUsers);
        auto *list = Support::child<QTreeWidget>(w.get(), "ListView1");
        select(list, QStringLiteral("Ελένη"));
        // The queued answer is used by the next question box, so No here must keep both rows.
        m_home->ui().pushAnswer(MsgAnswer::No);
        w->mnuDeleteUser_Click();
        // The question names the user and offers Yes and No under the program's title.
        QCOMPARE(m_home->ui().lastMessage().text,
                 QStringLiteral("Είστε σίγουρος για διαγραφή του χρήστη: Ελένη"));
        QCOMPARE(m_home->ui().lastMessage().buttons, MsgButtons::YesNo);
        QCOMPARE(m_home->ui().lastMessage().title, QStringLiteral("Kordalin"));
        QCOMPARE(list->topLevelItemCount(), 2);

        // The user is selected again before the second delete, which is answered Yes and removes
        // the row from both the list and the table.
        select(list, QStringLiteral("Ελένη"));
        m_home->ui().pushAnswer(MsgAnswer::Yes);
        w->mnuDeleteUser_Click();
        QCOMPARE(column(list, 0), QStringList{QStringLiteral("Νίκος")});
        QCOMPARE(usersScalar(QStringLiteral("SELECT COUNT(*) FROM users")).toInt(), 1);
    }

    void usersFileHoldsNoClearPassword()
    {
        const QString first = QStringLiteral("ΠρώτοςΚωδικός1");
        const QString second = QStringLiteral("ΔεύτεροςΚωδικός2");
        {
            std::unique_ptr<frmUsers> w(new frmUsers);
            // The user is saved once and then edited with a second password, so the file is
            // checked after both an insert and an update.
            w->mnuNewUser_Click();
            Support::child<QLineEdit>(w.get(), "Text1_1")->setText(QStringLiteral("Ελένη"));
            Support::child<QLineEdit>(w.get(), "Text2_1")->setText(first);
            Support::child<QComboBox>(w.get(), "Combo1")->setCurrentIndex(1);
            Support::child<QPushButton>(w.get(), "Command1_1")->click();
            w->mnuEditUser_Click();
            Support::child<QLineEdit>(w.get(), "Text2_1")->setText(second);
            Support::child<QPushButton>(w.get(), "Command1_1")->click();
        }
        QVERIFY(m_home->ui().messages().isEmpty());
        const QString hash = usersScalar(QStringLiteral("SELECT Password FROM users")).toString();
        // The column holds an argon2id hash string, and neither plain password appears anywhere in
        // the file's bytes.
        QVERIFY2(hash.startsWith(QStringLiteral("$argon2id$")), qPrintable(hash));
        QFile file(m_data->usersFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains(first.toUtf8()));
        QVERIFY(!bytes.contains(second.toUtf8()));
    }
};

QTEST_MAIN(tst_frmUsers)
#include "tst_frmUsers.moc"
