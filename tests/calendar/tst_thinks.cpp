// To-dos: the editor's checks and defaults, the list's toolbar, filter and delete, the restricted
// user's own to-dos on every path, and the printed report.
#include "calendar/CalendarCommands.h"
#include "calendar/ThinksReport.h"
#include "calendar/ThinksStore.h"
#include "calendar/frmThink.h"
#include "calendar/frmThinksToDoShow.h"
#include "kit/ChildWindow.h"
#include "kit/OffThread.h"
#include "platform/Settings.h"
#include "printing/BandedReport.h"
#include "printing/ReportPreview.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

// Each test slot runs between init and cleanup, so every case starts from the fixture's fresh data
// and a clock fixed at 15 March 2026, 10:10. The private helpers seed rows straight into the
// tables and find the windows' widgets by object name, so renaming a widget in the forms means
// changing the names used here too.
class tst_thinks : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checks_data();
    void checks();
    void newToDoDefaults_data();
    void newToDoDefaults();
    void giverIsWhoSavedLast();
    void untouchedNotesKeepTheirLineEnds();
    void cancelOnNewStoresNothing();
    void vanishedToDoSaysSoAndFreesTheList();
    void toolbarStates_data();
    void toolbarStates();
    void deleteAnswer_data();
    void deleteAnswer();
    void filter_data();
    void filter();
    void restrictedUserOwnToDosOnly_data();
    void restrictedUserOwnToDosOnly();
    void reportRows_data();
    void reportRows();
    void reportPdfAndPreview();
    void selectedRowShowsItsText();
    void userCaptionsWhole_data();
    void userCaptionsWhole();

private:
    // Returns the new row's key as the largest aa in the table, so it counts on the newest to-do
    // having the largest aa. The notes are always "σημ. " plus the subject, which the PDF test
    // later looks for. The user is a QVariant so that a caller can store either a string or a
    // NULL; reportRows seeds one of each.
    qint64 addToDo(const QString &subject, const QString &priority, const QVariant &user,
                   const QString &giver = QString())
    {
        m_data->exec(QStringLiteral("INSERT INTO ThinksToDo (Subject, Priority, notes, \"User\", "
                                    "Entoleas) VALUES (?, ?, ?, ?, ?)"),
                     {subject, priority, QStringLiteral("σημ. ") + subject, user, giver});
        return m_data->scalar(QStringLiteral("SELECT max(aa) FROM ThinksToDo")).toLongLong();
    }
    // Goes through the fixture's users connection, not the data connection, with an empty
    // password. Group 2 is the plain user of these tests and 3 the restricted one, as in
    // newToDoDefaults_data.
    void addUser(const QString &name, int group = 2)
    {
        QSqlQuery q(m_data->users());
        q.prepare(QStringLiteral("INSERT INTO users (UserName, Password, \"Group\") "
                                 "VALUES (?, '', ?)"));
        q.addBindValue(name);
        q.addBindValue(group);
        QVERIFY(q.exec());
    }
    // Sets the three session globals directly, with no log-in dialog. Every test that uses it
    // calls it before opening the list or the editor, whose captions, selectors and filters the
    // tests then check against these values.
    static void logIn(const QString &name, int group)
    {
        MainMod::gUsersOn = true;
        MainMod::gUserName = name;
        MainMod::gUserGroup = group;
    }
    frmThinksToDoShow *list() { return frmThinksToDoShow::bringForward(); }
    // Sorted before returning, so a comparison ignores the order in which the list shows its rows.
    // Column 4 is read by giverIsWhoSavedLast, which expects the giver's name there.
    static QStringList shown(QWidget *w, int column = 0)
    {
        QStringList out;
        auto *view = Support::child<QTreeWidget>(w, QStringLiteral("ListView1"));
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            out << view->topLevelItem(i)->text(column);
        out.sort();
        return out;
    }
    // Makes a row current without any mouse click. A row past the end gives a null item, and
    // setCurrentItem then leaves nothing current.
    static void choose(QWidget *w, int row)
    {
        auto *view = Support::child<QTreeWidget>(w, QStringLiteral("ListView1"));
        view->setCurrentItem(view->topLevelItem(row));
    }
    static QAction *tool(QWidget *w, const char *name)
    {
        return Support::child<QAction>(w, QString::fromLatin1(name));
    }
    // Only push buttons are reached this way. In the editor, index 0 saves, index 1 cancels a new
    // to-do or asks to delete an existing one, and index 2 leaves the editor, as the tests below
    // use them. The list's lblClick_0 is a tool button and is clicked with the mouse in
    // reportRows.
    static void click(QWidget *w, int index)
    {
        Support::child<QPushButton>(w, QStringLiteral("lblClick_%1").arg(index))->click();
    }
    // The column name is pasted inside double quotes, so names such as User are accepted as given.
    // Only the fixed names written in these tests pass through it.
    [[nodiscard]] QString column(qint64 aa, const char *name)
    {
        return m_data
            ->scalar(QStringLiteral("SELECT \"%1\" FROM ThinksToDo WHERE aa = ?")
                         .arg(QString::fromLatin1(name)),
                     {aa})
            .toString();
    }
    // Previews that are hidden, for example ones left from an earlier report, are skipped, so the
    // first visible one is the report just asked for; nullptr means no preview is showing.
    static ReportPreview *preview()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<ReportPreview *>(w); p && p->isVisible())
                return p;
        return nullptr;
    }
};

void tst_thinks::init()
{
    startFixture();
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 10)));
    // The data path is pointed at the fixture's folder before the calendar commands are
    // registered.
    MainMod::gDataPath = m_data->folder();
    CalendarCommands::registerCommands();
}

void tst_thinks::cleanup()
{
    finishFixture();
}

void tst_thinks::checks_data()
{
    QTest::addColumn<QString>("subject");
    // A priority of -1 clears the combo's choice. For the other indexes, checks expects index 4 to
    // be stored as priority 1.
    QTest::addColumn<int>("priority"); // index in the list, -1 none
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no subject") << "" << 0 << "Δεν έχετε συμπληρώσει το θέμα της εργασίας!"
                                << "txtSubject";
    QTest::newRow("no priority") << "Κλήση" << -1 << "Δεν έχετε επιλέξει την προτεραιότητα!"
                                 << "Combo1";
    // Blanks are a subject like any other.
    QTest::newRow("blanks") << "   " << 4 << ""
                            << "";
}

void tst_thinks::checks()
{
    QFETCH(QString, subject);
    QFETCH(int, priority);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // An empty expected message means the save goes through; otherwise the case checks that the
    // save is refused.
    auto *l = list();
    tool(l, "tbNew")->trigger();
    frmThink *w = frmThink::instance();
    QVERIFY(w);
    // While the editor is open the list is disabled, and it comes back enabled only once the
    // editor is gone, as the success branch checks.
    QVERIFY(!l->isEnabled());
    Support::child<QLineEdit>(w, QStringLiteral("txtSubject"))->setText(subject);
    Support::child<QComboBox>(w, QStringLiteral("Combo1"))->setCurrentIndex(priority);
    click(w, 0);
    if (message.isEmpty()) {
        QVERIFY(m_home->ui().messages().isEmpty());
        QVERIFY(!frmThink::instance());
        QVERIFY(l->isEnabled());
        // The blanks row chose index 4 and is stored as priority 1, and its subject keeps all
        // three blanks, untrimmed.
        QCOMPARE(m_data->scalar(QStringLiteral("SELECT Subject || '|' || Priority FROM ThinksToDo"))
                     .toString(),
                 QStringLiteral("   |1"));
        QCOMPARE(shown(l), QStringList{subject});
        return;
    }
    // A refused save shows exactly one critical message, moves the focus to the field at fault,
    // writes no row and leaves the editor open.
    QCOMPARE(m_home->ui().messages().size(), 1);
    QCOMPARE(m_home->ui().lastMessage().text, message);
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Critical);
    QCOMPARE(w->focusWidget()->objectName(), focus);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM ThinksToDo")).toInt(), 0);
    QVERIFY(frmThink::instance());
}

void tst_thinks::newToDoDefaults_data()
{
    QTest::addColumn<bool>("usersOn");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("selectorEnabled");
    QTest::newRow("no log-in") << false << 1 << "" << false;
    QTest::newRow("user") << true << 2 << "Νίκος" << true;
    QTest::newRow("restricted") << true << 3 << "Μαρία" << false;
}

void tst_thinks::newToDoDefaults()
{
    QFETCH(bool, usersOn);
    QFETCH(int, group);
    QFETCH(QString, user);
    QFETCH(bool, selectorEnabled);
    // Both users exist in every row, so the recipient combo has the same entries to choose from
    // whether or not anyone is logged in.
    addUser(QStringLiteral("Μαρία"), 3);
    addUser(QStringLiteral("Νίκος"));
    if (usersOn)
        logIn(user, group);
    auto *l = list();
    tool(l, "tbNew")->trigger();
    frmThink *w = frmThink::instance();
    QVERIFY(w);
    QCOMPARE(Support::child<QLabel>(w, QStringLiteral("Label5"))->text(),
             QStringLiteral(" Καταχώρηση Νέας εργασίας !"));
    QCOMPARE(Support::child<QComboBox>(w, QStringLiteral("Combo1"))->currentText(),
             QStringLiteral("5"));
    auto *recipient = Support::child<QComboBox>(w, QStringLiteral("Combo2"));
    QCOMPARE(recipient->isVisible(), usersOn);
    QCOMPARE(Support::child<QLabel>(w, QStringLiteral("Label7"))->isVisible(), usersOn);
    // The restricted user sees the selector preset to herself but cannot change it. Without a
    // log-in the selector is hidden, so it counts as not enabled here.
    QCOMPARE(recipient->isEnabled() && recipient->isVisible(), selectorEnabled);
    QCOMPARE(recipient->currentText(), user);
    Support::child<QLineEdit>(w, QStringLiteral("txtSubject"))->setText(QStringLiteral("Κλήση"));
    click(w, 0);
    // The new to-do is the only row, and therefore the one with the largest aa.
    const qint64 aa = m_data->scalar(QStringLiteral("SELECT max(aa) FROM ThinksToDo")).toLongLong();
    // Recipient and giver both default to the logged-in user; with no log-in both are stored as
    // empty strings.
    QCOMPARE(column(aa, "User"), user);
    QCOMPARE(column(aa, "Entoleas"), user);
    QCOMPARE(column(aa, "Priority"), QStringLiteral("5"));
    // An empty notes box leaves the notes unset.
    QVERIFY(m_data->scalar(QStringLiteral("SELECT notes FROM ThinksToDo")).isNull());
}

void tst_thinks::giverIsWhoSavedLast()
{
    addUser(QStringLiteral("Νίκος"));
    // The row is created with Admin as its giver, so a giver of Νίκος after the save can only come
    // from this edit.
    const qint64 aa = addToDo(QStringLiteral("Τιμολόγια"), QStringLiteral("3"),
                              QStringLiteral("Νίκος"), QStringLiteral("Admin"));
    logIn(QStringLiteral("Νίκος"), 2);
    auto *l = list();
    choose(l, 0);
    tool(l, "tbEdit")->trigger();
    frmThink *w = frmThink::instance();
    QVERIFY(w);
    QCOMPARE(Support::child<QLabel>(w, QStringLiteral("Label5"))->text(),
             QStringLiteral(" Διόρθωση Συνάντησης !"));
    QCOMPARE(Support::child<QLineEdit>(w, QStringLiteral("txtSubject"))->text(),
             QStringLiteral("Τιμολόγια"));
    QCOMPARE(Support::child<QComboBox>(w, QStringLiteral("Combo1"))->currentText(),
             QStringLiteral("3"));
    Support::child<QPlainTextEdit>(w, QStringLiteral("txtNotes"))
        ->setPlainText(QStringLiteral("πρώτη\nδεύτερη"));
    click(w, 0);
    // The giver is whoever saved last, not whoever created the to-do.
    QCOMPARE(column(aa, "Entoleas"), QStringLiteral("Νίκος"));
    QCOMPARE(column(aa, "notes"), QStringLiteral("πρώτη\nδεύτερη"));
    QCOMPARE(column(aa, "User"), QStringLiteral("Νίκος"));
    // The list is refilled after the save and shows the new giver in its fifth column.
    QCOMPARE(shown(l, 4), QStringList{QStringLiteral("Νίκος")});
}

void tst_thinks::untouchedNotesKeepTheirLineEnds()
{
    // Notes written elsewhere end their lines with CR LF; another user changes them while this
    // one changes only the priority.
    const qint64 aa = addToDo(QStringLiteral("Τιμολόγια"), QStringLiteral("3"), QString());
    QVERIFY(m_data->exec(QStringLiteral("UPDATE ThinksToDo SET notes = ? WHERE aa = ?"),
                         {QStringLiteral("πρώτη\r\nδεύτερη"), aa}));
    auto *l = list();
    choose(l, 0);
    tool(l, "tbEdit")->trigger();
    frmThink *w = frmThink::instance();
    QVERIFY(w);
    // The row changes after the editor has read it, which stands for another user's save made in
    // the meantime.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE ThinksToDo SET notes = ? WHERE aa = ?"),
                         {QStringLiteral("του άλλου"), aa}));
    Support::child<QComboBox>(w, QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("1"));
    click(w, 0);
    QVERIFY(m_home->ui().messages().isEmpty());
    QCOMPARE(column(aa, "Priority"), QStringLiteral("1"));
    // Even though the stored notes end their lines with CR LF, the box's notes count as untouched.
    // So only Priority is written, and the other user's notes survive.
    QCOMPARE(column(aa, "notes"), QStringLiteral("του άλλου"));
}

void tst_thinks::cancelOnNewStoresNothing()
{
    addToDo(QStringLiteral("Α"), QStringLiteral("1"), QString());
    auto *l = list();
    tool(l, "tbNew")->trigger();
    frmThink *w = frmThink::instance();
    Support::child<QLineEdit>(w, QStringLiteral("txtSubject"))->setText(QStringLiteral("Β"));
    // Added behind the list's back: the cancel refills it.
    addToDo(QStringLiteral("Γ"), QStringLiteral("1"), QString());
    click(w, 1);
    QVERIFY(m_home->ui().messages().isEmpty());
    QVERIFY(!frmThink::instance());
    QVERIFY(l->isEnabled());
    // The cancelled subject Β was never stored.
    QCOMPARE(shown(l), (QStringList{QStringLiteral("Α"), QStringLiteral("Γ")}));
}

void tst_thinks::vanishedToDoSaysSoAndFreesTheList()
{
    const qint64 aa = addToDo(QStringLiteral("Α"), QStringLiteral("1"), QString());
    auto *l = list();
    choose(l, 0);
    // The row is deleted after it was chosen, so the edit finds nothing to open.
    m_data->exec(QStringLiteral("DELETE FROM ThinksToDo WHERE aa = ?"), {aa});
    tool(l, "tbEdit")->trigger();
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Η συγκεκριμένη συνάντηση έχει ακυρωθεί !"));
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Critical);
    QVERIFY(!frmThink::instance());
    QVERIFY(l->isEnabled());
    // The list is refilled on the spot and is now empty.
    QVERIFY(shown(l).isEmpty());
}

void tst_thinks::toolbarStates_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("editAndDelete");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("one") << 1 << true;
}

void tst_thinks::toolbarStates()
{
    QFETCH(int, rows);
    QFETCH(bool, editAndDelete);
    // Rows are added before the list opens, so it fills with all of them. Zero rows leaves edit
    // and delete disabled.
    for (int i = 0; i < rows; ++i)
        addToDo(QStringLiteral("Θέμα %1").arg(i), QStringLiteral("2"), QString());
    auto *l = list();
    QVERIFY(tool(l, "tbNew")->isEnabled());
    QCOMPARE(tool(l, "tbEdit")->isEnabled(), editAndDelete);
    QCOMPARE(tool(l, "tbDelete")->isEnabled(), editAndDelete);
    // Nothing chosen: edit and delete do nothing.
    tool(l, "tbEdit")->trigger();
    tool(l, "tbDelete")->trigger();
    QVERIFY(!frmThink::instance());
    QVERIFY(m_home->ui().messages().isEmpty());
    // A new to-do saved: all three are enabled.
    tool(l, "tbNew")->trigger();
    Support::child<QLineEdit>(frmThink::instance(), QStringLiteral("txtSubject"))
        ->setText(QStringLiteral("Νέα"));
    click(frmThink::instance(), 0);
    // After the save all three tools are enabled, in the empty case too.
    for (const char *name : {"tbNew", "tbEdit", "tbDelete"})
        QVERIFY2(tool(l, name)->isEnabled(), name);
}

void tst_thinks::deleteAnswer_data()
{
    QTest::addColumn<bool>("fromEditor");
    QTest::addColumn<bool>("yes");
    QTest::newRow("list, yes") << false << true;
    QTest::newRow("list, no") << false << false;
    QTest::newRow("editor, yes") << true << true;
    QTest::newRow("editor, no") << true << false;
}

void tst_thinks::deleteAnswer()
{
    QFETCH(bool, fromEditor);
    QFETCH(bool, yes);
    const qint64 aa = addToDo(QStringLiteral("Α"), QStringLiteral("1"), QString());
    auto *l = list();
    choose(l, 0);
    // Β is added after the list was filled, so it shows only if the list was refilled.
    addToDo(QStringLiteral("Β"), QStringLiteral("1"), QString());
    // The queued answer is given to the next question asked, so it must be pushed before the
    // delete is triggered.
    m_home->ui().pushAnswer(yes ? MsgAnswer::Yes : MsgAnswer::No);
    if (fromEditor) {
        tool(l, "tbEdit")->trigger();
        click(frmThink::instance(), 1);
    } else {
        tool(l, "tbDelete")->trigger();
    }
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Να συνεχίσω με διαγραφή της Εργασίας;"));
    QCOMPARE(m_home->ui().lastMessage().buttons, MsgButtons::YesNo);
    // The delete question carries no icon and offers Yes and No, unlike the critical messages of
    // the editor's checks.
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::None);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM ThinksToDo WHERE aa = ?"), {aa})
                 .toInt(),
             yes ? 0 : 1);
    // No keeps the editor open; the list's own delete refills after either answer.
    QCOMPARE(frmThink::instance() != nullptr, fromEditor && !yes);
    if (fromEditor && !yes)
        return;
    QCOMPARE(shown(l), yes ? QStringList{QStringLiteral("Β")}
                           : (QStringList{QStringLiteral("Α"), QStringLiteral("Β")}));
}

void tst_thinks::filter_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("subjects");
    // The empty entry means every user, so it also shows Κοινή, whose recipient is NULL.
    QTest::newRow("every user") << "" << QStringList{"Admin's", "Κοινή", "Νίκου", "Ο'Μπράιαν"};
    QTest::newRow("Admin") << "Admin" << QStringList{"Admin's"};
    // A name with an apostrophe still selects exactly its own to-do.
    QTest::newRow("apostrophe") << "Ο'Μπράιαν" << QStringList{"Ο'Μπράιαν"};
}

void tst_thinks::filter()
{
    QFETCH(QString, choice);
    QFETCH(QStringList, subjects);
    addUser(QStringLiteral("Νίκος"));
    addUser(QStringLiteral("Ο'Μπράιαν"));
    addToDo(QStringLiteral("Admin's"), QStringLiteral("1"), QStringLiteral("Admin"));
    addToDo(QStringLiteral("Νίκου"), QStringLiteral("1"), QStringLiteral("Νίκος"));
    addToDo(QStringLiteral("Ο'Μπράιαν"), QStringLiteral("1"), QStringLiteral("Ο'Μπράιαν"));
    addToDo(QStringLiteral("Κοινή"), QStringLiteral("1"), QVariant());
    // The name is typed in lower case here, yet the combo opens on "Νίκος".
    logIn(QStringLiteral("νίκος"), 2);
    auto *l = list();
    auto *combo = Support::child<QComboBox>(l, QStringLiteral("Combo1"));
    QVERIFY(combo->isVisible() && combo->isEnabled());
    // Opens on the user's own, whatever the case typed at log-in.
    QCOMPARE(combo->currentText(), QStringLiteral("Νίκος"));
    QCOMPARE(shown(l), QStringList{QStringLiteral("Νίκου")});
    // findText looks up the entry matching each row's choice, the empty string included for every
    // user.
    combo->setCurrentIndex(combo->findText(choice));
    QCOMPARE(shown(l), subjects);
}

void tst_thinks::restrictedUserOwnToDosOnly_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("list") << "list";
    QTest::newRow("edit") << "edit";
    QTest::newRow("save") << "save";
    QTest::newRow("delete") << "delete";
    QTest::newRow("report") << "report";
}

void tst_thinks::restrictedUserOwnToDosOnly()
{
    QFETCH(QString, path);
    addUser(QStringLiteral("Μαρία"), 3);
    const qint64 own =
        addToDo(QStringLiteral("Δική"), QStringLiteral("2"), QStringLiteral("Μαρία"));
    const qint64 other =
        addToDo(QStringLiteral("Ξένη"), QStringLiteral("1"), QStringLiteral("Admin"));
    logIn(QStringLiteral("Μαρία"), 3);
    // The store calls below take this owner, and the expected results show that it limits them to
    // Μαρία's own to-dos.
    const auto owner = ThinksStore::Owner(QStringLiteral("Μαρία"));
    const QSqlDatabase db = MainMod::gConn();
    if (path == QLatin1String("list")) {
        auto *l = list();
        auto *combo = Support::child<QComboBox>(l, QStringLiteral("Combo1"));
        QVERIFY(!combo->isEnabled());
        QCOMPARE(combo->currentText(), QStringLiteral("Μαρία"));
        QCOMPARE(shown(l), QStringList{QStringLiteral("Δική")});
        // Even the empty entry, were it chosen, shows only the own.
        combo->setCurrentIndex(0);
        QCOMPARE(shown(l), QStringList{QStringLiteral("Δική")});
        QCOMPARE(Store::rows<ThinksToDo::Record>(ThinksStore::eachPending, db, owner).value->size(),
                 1);
    } else if (path == QLatin1String("edit")) {
        // The owner-limited read finds her own to-do but not Admin's.
        QVERIFY(ThinksStore::toDo(db, own, owner).value);
        QVERIFY(!ThinksStore::toDo(db, other, owner).value);
        // Opening someone else's to-do is refused with the same message as a to-do that has
        // vanished.
        QVERIFY(!frmThink::openEdit(other));
        QCOMPARE(m_home->ui().lastMessage().text,
                 QStringLiteral("Η συγκεκριμένη συνάντηση έχει ακυρωθεί !"));
    } else if (path == QLatin1String("save")) {
        ThinksToDo::Record r;
        r.subject = QStringLiteral("Άλλαξε");
        // The before values are read without an owner, so they are the row's real values; the new
        // values change only the subject.
        const QVariantList before = ThinksStore::savedValues(*ThinksStore::toDo(db, other).value);
        QVariantList mine = before;
        mine[0] = r.subject;
        const auto out =
            ThinksStore::merge(db, other, before, mine, {true, false, false, false, true}, owner);
        QVERIFY(out.written.ok());
        // The merge itself succeeds but writes no row, and the subject stays as it was.
        QVERIFY(!out.written.value);
        QCOMPARE(column(other, "Subject"), QStringLiteral("Ξένη"));
    } else if (path == QLatin1String("delete")) {
        // remove returns the number of rows deleted: 0 for Admin's to-do, which stays, and 1 for
        // her own.
        QCOMPARE(*ThinksStore::remove(db, other, owner).value, 0);
        QCOMPARE(column(other, "Subject"), QStringLiteral("Ξένη"));
        QCOMPARE(*ThinksStore::remove(db, own, owner).value, 1);
    } else {
        // The report's rows for the logged-in name hold only her own to-do.
        const auto rows = ThinksStore::forRecipient(db, MainMod::gUserName);
        QCOMPARE(rows.value->size(), 1);
        QCOMPARE(rows.value->first().subject, QStringLiteral("Δική"));
    }
}

void tst_thinks::reportRows_data()
{
    QTest::addColumn<bool>("usersOn");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<QString>("title");
    // The printed order follows priority, not insertion: Α1, Α2, Α5. Α5 is stored as "admin", so
    // the recipient is matched without regard to case.
    QTest::newRow("Admin") << true << "Admin" << QStringList{"Α1", "Α2", "Α5"}
                           << "ΚΑΤΑΣΤΑΣΗ ΕΚΡΕΜΩΝ ΕΡΓΑΣΙΩΝ (Admin)";
    // Without log-in: the to-dos stored without a recipient, no name and no giver.
    QTest::newRow("no log-in") << false << "" << QStringList{"Κ1", "Κ3"}
                               << "ΚΑΤΑΣΤΑΣΗ ΕΚΡΕΜΩΝ ΕΡΓΑΣΙΩΝ";
}

void tst_thinks::reportRows()
{
    QFETCH(bool, usersOn);
    QFETCH(QString, user);
    QFETCH(QStringList, subjects);
    QFETCH(QString, title);
    addToDo(QStringLiteral("Α2"), QStringLiteral("2"), QStringLiteral("Admin"));
    // The lower-case recipient is the case-insensitive match.
    addToDo(QStringLiteral("Α5"), QStringLiteral("5"), QStringLiteral("admin"));
    addToDo(QStringLiteral("Α1"), QStringLiteral("1"), QStringLiteral("Admin"));
    addToDo(QStringLiteral("Ν1"), QStringLiteral("1"), QStringLiteral("Νίκος"));
    addToDo(QStringLiteral("Κ3"), QStringLiteral("3"), QString());
    // Κ3 has an empty-string recipient and Κ1 a NULL one; with no log-in both are printed, Κ1
    // first by priority.
    addToDo(QStringLiteral("Κ1"), QStringLiteral("1"), QVariant());
    if (usersOn)
        logIn(user, 1);
    auto *l = list();
    if (usersOn) // the filter on every user changes nothing
        Support::child<QComboBox>(l, QStringLiteral("Combo1"))->setCurrentIndex(0);
    QTest::mouseClick(Support::child<QToolButton>(l, QStringLiteral("lblClick_0")), Qt::LeftButton);
    // The report is built as a background job, so the preview is looked for only after the job
    // ends, waiting up to 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    ReportPreview *p = preview();
    QVERIFY(p);
    QCOMPARE(p->windowTitle(), QStringLiteral("Κατάσταση Εκρεμοτήτων"));
    QStringList printed;
    for (qsizetype i = 0; i < p->report().records.size(); ++i)
        printed << p->report().records.value(i, QStringLiteral("subject"));
    QCOMPARE(printed, subjects);
    QStringList header;
    for (const BandedReport::Item &i : p->report().reportHeader.items)
        header << i.text;
    QVERIFY(header.contains(title));
    bool giver = false;
    for (const BandedReport::Item &i : p->report().detail.items)
        giver = giver || i.text == QStringLiteral("Εντολέας:");
    // The giver's label is printed only when log-in is on.
    QCOMPARE(giver, usersOn);
    p->close();
}

void tst_thinks::reportPdfAndPreview()
{
    // The practice name stored in the settings is expected in the PDF's heading.
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Name"),
                  QStringLiteral("Ιατρείο Παππά"));
    logIn(QStringLiteral("Admin"), 1);
    addToDo(QStringLiteral("Δεύτερη"), QStringLiteral("2"), QStringLiteral("Admin"),
            QStringLiteral("Νίκος"));
    // Πρώτη is inserted second, but priority 1 puts it before Δεύτερη in the PDF.
    addToDo(QStringLiteral("Πρώτη"), QStringLiteral("1"), QStringLiteral("Admin"),
            QStringLiteral("Νίκος"));
    const auto rows = ThinksStore::forRecipient(MainMod::gConn(), QStringLiteral("Admin"));
    QVERIFY(rows.ok());
    const QString pdf = m_home->file(QStringLiteral("todos.pdf"));
    const BandedReport::Report report = ThinksReport::report(*rows.value);
    // jobEnded returns once the PDF job calls back, so the file is read only after it has been
    // written.
    QVERIFY(Support::jobEnded([&](QObject *owner, auto then) {
        BandedReport::toPdf(owner, report, pdf, std::move(then));
    }));
    const QString text = Support::pdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("Ιατρείο Παππά")));
    QVERIFY(text.contains(QStringLiteral("ΚΑΤΑΣΤΑΣΗ ΕΚΡΕΜΩΝ ΕΡΓΑΣΙΩΝ (Admin)")));
    QVERIFY(text.contains(QStringLiteral("Εντολέας:")));
    QVERIFY(text.contains(QStringLiteral("σημ. Πρώτη")));
    QVERIFY2(text.indexOf(QStringLiteral("Πρώτη")) < text.indexOf(QStringLiteral("Δεύτερη")),
             qPrintable(text));
    QString compact = text;
    // Whitespace is removed so that however the extracted text spaces the page label, "Σελίδα:1/1"
    // still matches.
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY2(compact.contains(QStringLiteral("Σελίδα:1/1")), qPrintable(text));
}

namespace {

// Pixels of the row that stand out from its background (its commonest colour): its text.
int textPixels(QTreeWidget *view, QTreeWidgetItem *item)
{
    // The grab is of what is actually on screen, so selection and focus colours count.
    const QImage image = view->viewport()->grab().toImage();
    // Inside the row, clear of its grid lines.
    const QRect row = view->visualItemRect(item).adjusted(3, 2, -3, -2);
    QHash<QRgb, int> counts;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            ++counts[image.pixel(x, y)];
    // The commonest colour is taken as the background; on a tie the first met in the hash wins. An
    // empty rectangle gives no counts and a result of 0.
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    int standingOut = 0;
    // A pixel counts if its gray level differs from the background's by more than 80 on the 0 to
    // 255 scale. Black text on white differs by 255 and counts; a light anti-aliased edge at gray
    // 200 differs by 55 and does not.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (qAbs(qGray(it.key()) - qGray(background)) > 80)
            standingOut += it.value();
    return standingOut;
}

} // namespace

void tst_thinks::selectedRowShowsItsText()
{
    addToDo(QStringLiteral("Πρώτη εργασία"), QStringLiteral("1"), QString());
    addToDo(QStringLiteral("Δεύτερη εργασία"), QStringLiteral("2"), QString());
    auto *l = list();
    QVERIFY(QTest::qWaitForWindowExposed(l));
    auto *view = Support::child<QTreeWidget>(l, QStringLiteral("ListView1"));
    view->setFocus();
    choose(l, 0);
    // Twenty pixels stand out only if the row's text can be seen over its selection colour.
    QVERIFY(textPixels(view, view->topLevelItem(0)) > 20);
    // Back from the editor, the list no longer has the focus.
    tool(l, "tbEdit")->trigger();
    QVERIFY(frmThink::instance());
    Support::child<QPushButton>(frmThink::instance(), QStringLiteral("lblClick_2"))->click();
    // Runs the pending deferred deletions, so the closed editor is gone before the list's state is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(l->isEnabled());
    QVERIFY(view->topLevelItem(0)->isSelected());
    // Without the focus the selection may be drawn in other colours, and the text must still stand
    // out from them.
    view->clearFocus();
    QVERIFY(textPixels(view, view->topLevelItem(0)) > 20);
    // The row not chosen shows its text too.
    QVERIFY(textPixels(view, view->topLevelItem(1)) > 20);
}

void tst_thinks::userCaptionsWhole_data()
{
    QTest::addColumn<bool>("editor"); // else the list
    QTest::addColumn<QString>("caption");
    QTest::newRow("to-do list") << false << "Label1";
    QTest::newRow("to-do editor") << true << "Label7";
}

// With log-in on, the user captions show, whole: their line fits their box and no control
// drawn after them lies over it.
void tst_thinks::userCaptionsWhole()
{
    QFETCH(bool, editor);
    QFETCH(QString, caption);
    addUser(QStringLiteral("Μαρία"));
    logIn(QStringLiteral("Μαρία"), 1);
    QWidget *w = nullptr;
    if (editor) {
        frmThink::openNew();
        w = frmThink::instance();
    } else {
        w = list();
    }
    QVERIFY(w);
    auto *l = Support::child<QLabel>(w, caption);
    QVERIFY(l->isVisible());
    const QFontMetrics fm(l->font());
    // The room for the text is the contents rectangle less the label's margin on every side.
    const QRect room =
        l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const int wide = fm.horizontalAdvance(l->text());
    QVERIFY2(wide <= room.width(),
             qPrintable(QStringLiteral("%1 > %2").arg(wide).arg(room.width())));
    QVERIFY2(fm.height() <= room.height(),
             qPrintable(QStringLiteral("%1 > %2").arg(fm.height()).arg(room.height())));
    // Where the line is drawn, in the parent's terms.
    QRect ink =
        QStyle::alignedRect(l->layoutDirection(), l->alignment(), QSize(wide, fm.height()), room);
    ink.translate(l->pos());
    const auto siblings = l->parentWidget()->children();
    // Only siblings after the label in child order are checked, since they are stacked above it.
    // Top-level windows among the children are skipped because they do not lie within the parent.
    for (qsizetype i = siblings.indexOf(l) + 1; i < siblings.size(); ++i) {
        auto *over = qobject_cast<QWidget *>(siblings.at(i));
        if (over && over->isVisible() && !over->isWindow())
            QVERIFY2(!over->geometry().intersects(ink), qPrintable(over->objectName()));
    }
    // The window is closed so that it does not stay open past this case.
    ChildWindow::close(w);
}

QTEST_MAIN(tst_thinks)
#include "tst_thinks.moc"
