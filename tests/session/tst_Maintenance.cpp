/*
 * Tests the maintenance commands on a real data folder: purging old appointments and calls,
 * emptying the database, and compacting it. Each test begins with init, which starts the window
 * fixture, fixes the clock at 10:00 on one day so date offsets are stable, and points the
 * program's global paths at the fixture's folder and file; cleanup tears the fixture down. Answers
 * to message boxes are queued with pushAnswer before a command runs, because the questions come
 * from inside the command. The jobs run off the GUI thread, so each test polls
 * OffThread::jobRunning before checking anything. Checks use row counts, the recorded messages,
 * the backups, and hashes of every file in the folder; CompactDB and Hooks step hooks inject
 * delays, failures and unsaved work at chosen points.
 */
#include "data/Database.h"
#include "kit/OffThread.h"
#include "kit/frmPGB.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/FileLock.h"
#include "session/CompactDB.h"
#include "session/DataFolderLock.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "session/Maintenance.h"
#include "session/UsersStore.h"
#include "session/frmFixFiles.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <memory>

// The helpers below use m_home for the scripted UI and its clock, and m_data for the fixture's
// folder, file and connections.
class tst_Maintenance : public QObject, public WindowFixture
{
    Q_OBJECT

    QDate today() { return m_home->ui().today(); }
    // Runs a one-value query through m_data->scalar; callers convert the QVariant to the type they
    // need.
    QVariant value(const QString &sql) { return m_data->scalar(sql); }
    int count(const QString &table)
    {
        // The table name is pasted into the text rather than bound, because SQL cannot bind
        // identifiers; the double quotes let Greek or mixed-case names through as identifiers.
        return value(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
    }
    // Days (from today) of the rows left in a table's date column, in order.
    QList<int> daysLeft(const QString &table, const QString &column)
    {
        QList<int> out;
        QSqlQuery q(m_data->main());
        // ORDER BY 1 sorts on the selected column, and ISO date text sorts in date order, so the
        // list runs oldest first.
        q.exec(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY 1").arg(column, table));
        // daysTo is negative for past days, so a row dated eight days ago gives -8 and today's row
        // gives 0.
        while (q.next())
            out << int(today().daysTo(QDate::fromString(q.value(0).toString(), Qt::ISODate)));
        return out;
    }
    void addDatedRows()
    {
        // The offsets straddle the form's proposed cut-off of seven days ago. A purge up to and
        // including -7 removes -8 and -7 and leaves -6 and 0. Each day gets one row in Dates and
        // one in Calls, so each table starts with 4 rows.
        for (int d : {-8, -7, -6, 0}) {
            const QString day = today().addDays(d).toString(Qt::ISODate);
            QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Dates (Day, Subject) VALUES (?, ?)"),
                                 {day, QStringLiteral("Συνάντηση")}));
            QVERIFY(m_data->exec(
                QStringLiteral("INSERT INTO Calls (ΗΜΕΡΟΜΗΝΙΑ, ΤΗΛΕΦΩΝΟ) VALUES (?, ?)"),
                {day, QStringLiteral("2310123456")}));
        }
    }
    // Returns the insert's success instead of failing the test, so callers wrap it in QVERIFY
    // themselves.
    bool addCard(const QString &surname)
    {
        return m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο, category) VALUES (?, 1)"),
                            {surname});
    }

    // A file big enough that each step of a job takes a while: calls and appointments of long
    // ago, and a table of blobs with free pages between them.
    void fillBig()
    {
        // A recursive CTE that counts from 1 to N. Prefixed to an INSERT ... SELECT, it lets one
        // statement write N rows.
        const QString numbers = QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) ");
        // All 40000 calls are dated 2020-01-01, long before the fixed today, so a purge up to
        // today deletes every one. printf gives each call its own number, e.g. x = 7 gives
        // 2310000007.
        QVERIFY(m_data->exec(numbers.arg(40000) +
                             QStringLiteral("INSERT INTO Calls (ΤΗΛΕΦΩΝΟ, ΗΜΕΡΟΜΗΝΙΑ) SELECT "
                                            "printf('2310%06d', x), '2020-01-01' FROM n")));
        QVERIFY(m_data->exec(numbers.arg(20000) +
                             QStringLiteral("INSERT INTO Dates (Day, Subject) SELECT '2020-01-01', "
                                            "'Συνάντηση ' || x FROM n")));
        // Padding is the only table this fixture adds. Its 3000 blobs of 10000 bytes make the file
        // about 30 MB.
        QVERIFY(m_data->exec(QStringLiteral("CREATE TABLE Padding (b BLOB)")));
        QVERIFY(
            m_data->exec(numbers.arg(3000) +
                         QStringLiteral("INSERT INTO Padding SELECT randomblob(10000) FROM n")));
        // Deleting every even rowid frees about half the blob pages, scattered between the kept
        // ones, so a compaction has real work to do.
        QVERIFY(m_data->exec(QStringLiteral("DELETE FROM Padding WHERE rowid % 2 = 0")));
    }
    // Every file of the data folder, backups included, by its path and bytes.
    QMap<QString, QByteArray> folderFiles()
    {
        QMap<QString, QByteArray> out;
        // Dirs is included so subfolders such as backup locations show up as entries of their own.
        QDirIterator it(m_data->folder(),
                        QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            // Keys are relative to the folder, so maps taken at two moments compare key by key.
            // Values are SHA-256 digests, so file bytes are compared without keeping copies. A
            // directory cannot be opened for reading, so it gets the "folder" marker instead.
            out.insert(QDir(m_data->folder()).relativeFilePath(path),
                       f.open(QIODevice::ReadOnly)
                           ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                           : QByteArray("folder"));
        }
        return out;
    }

private slots:
    void init()
    {
        startFixture();
        // Every test sees the same today(), so the date offsets in the data rows and the expected
        // results stay fixed.
        m_home->ui().setNow(QDateTime(QDate(2024, 3, 10), QTime(10, 0)));
        // The maintenance commands read these globals, so setting them makes the commands act on
        // the fixture's folder and file.
        MainMod::gDataPath = m_data->folder();
        MainMod::gDbFile = m_data->mainFile();
    }
    void cleanup() { finishFixture(); }

    void purge_data()
    {
        // 99 is a sentinel: leave the box at the date the form proposed on loading.
        QTest::addColumn<int>("dayOffset"); // 99: the box proposed at load
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QList<int>>("left");
        // The box is left at -7, and the purge removes everything up to and including that day, so
        // -8 and -7 go.
        QTest::newRow("proposed day, yes") << 99 << true << QList<int>{-6, 0};
        // With No, all four days stay.
        QTest::newRow("proposed day, no") << 99 << false << QList<int>{-8, -7, -6, 0};
        // A cut-off of yesterday leaves only today's row; a cut-off of today leaves nothing.
        QTest::newRow("yesterday") << -1 << true << QList<int>{0};
        QTest::newRow("today") << 0 << true << QList<int>{};
    }
    void purge()
    {
        QFETCH(int, dayOffset);
        QFETCH(bool, yes);
        QFETCH(QList<int>, left);
        addDatedRows();
        // QPointer because the form may close and delete itself after a successful purge, which
        // the check `!w` below allows for.
        QPointer<frmFixFiles> w = new frmFixFiles;
        w->show();
        auto *box = Support::child<DateBox>(w, "txtDate");
        // The form loads its box at one week before today, shown as dd/MM/yyyy.
        QCOMPARE(box->text(), today().addDays(-7).toString(QStringLiteral("dd/MM/yyyy")));
        if (dayOffset != 99)
            box->setDate(today().addDays(dayOffset));
        const QString shown = box->text();
        // The answer must be queued before the click, because the question is asked during the
        // click handler.
        m_home->ui().pushAnswer(yes ? MsgAnswer::Yes : MsgAnswer::No);
        Support::child<QPushButton>(w, "Command1")->click();
        // The purge runs as an off-thread job, so the test waits for it to end before reading
        // anything.
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);

        // The first recorded box is the confirmation question. Its text ends with exactly the date
        // the box showed.
        const ScriptedUi::Message question = m_home->ui().messages().first();
        QCOMPARE(question.text, QStringLiteral(" Να γίνει Διαγραφή μέχρι και ") + shown);
        QCOMPARE(question.title, QStringLiteral("Ερώτηση"));
        QCOMPARE(question.buttons, MsgButtons::YesNo);
        // Both tables are checked against the same list because addDatedRows dates their rows
        // identically.
        QCOMPARE(daysLeft(QStringLiteral("Dates"), QStringLiteral("Day")), left);
        QCOMPARE(daysLeft(QStringLiteral("Calls"), QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ")), left);
        if (yes) {
            QCOMPARE(m_home->ui().lastMessage().text, QStringLiteral("Η Διαγραφή έγινε!"));
            QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Information);
            QVERIFY(!w || !w->isVisible());
        } else {
            // On No only the question appears: no success box, and the form stays open with its
            // date unchanged.
            QCOMPARE(m_home->ui().messages().size(), 1);
            QVERIFY(w && w->isVisible());
            QCOMPARE(box->text(), shown);
        }
        delete w;
    }

    void enterInTheDateBoxMovesOn()
    {
        std::unique_ptr<frmFixFiles> w(new frmFixFiles);
        w->show();
        QApplication::setActiveWindow(w.get());
        // focusWidget is null until the window is active, so the focus checks wait for activation
        // first.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // At first focus rests on the command button, not on the date box.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command1"));
        auto *box = Support::child<DateBox>(w.get(), "txtDate");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        // The picker takes no focus (F4 drops its calendar): on past it.
        QVERIFY(QApplication::focusWidget() != box);
        // Return in the box must move focus past both the box and the picker.
        QVERIFY(QApplication::focusWidget()->objectName() != QStringLiteral("DTPcustDate_0"));
    }

    void purgeWithoutDateRunsNothing()
    {
        addDatedRows();
        std::unique_ptr<frmFixFiles> w(new frmFixFiles);
        // The 31st of February is not a date. The click must only beep once, with no question and
        // no deletion.
        Support::child<DateBox>(w.get(), "txtDate")->setText(QStringLiteral("31/02/2024"));
        Support::child<QPushButton>(w.get(), "Command1")->click();
        QVERIFY(m_home->ui().messages().isEmpty());
        QCOMPARE(m_home->ui().beeps(), 1);
        QCOMPARE(count(QStringLiteral("Dates")), 4);
    }

    // A purge stopped between its statements (here its second, on the calls, breaks off as a
    // Cancel would break it) leaves the appointments too: both go, or neither.
    void purgeStoppedBetweenItsStatementsLeavesBoth()
    {
        addDatedRows();
        // The trigger aborts the first delete on Calls, so the purge fails on its second statement
        // after Dates was already deleted.
        QVERIFY(m_data->exec(QStringLiteral("CREATE TRIGGER stopped BEFORE DELETE ON Calls BEGIN "
                                            "SELECT RAISE(ABORT, 'interrupted'); END")));
        // purgeUpTo is called directly on the main connection, without the form or any question.
        const Store::Result<Store::Done> purged = Maintenance::purgeUpTo(m_data->main(), today());
        QVERIFY(!purged.ok());
        // Dates still holding 4 rows shows that its delete was rolled back with the failing one.
        QCOMPARE(count(QStringLiteral("Calls")), 4);
        QCOMPARE(count(QStringLiteral("Dates")), 4);
        QVERIFY(m_data->exec(QStringLiteral("DROP TRIGGER stopped")));
        // A stop that comes once both are deleted, before the commit: rolled back too.
        QVERIFY(!Maintenance::purgeUpTo(m_data->main(), today(), [] { return false; }).ok());
        QCOMPARE(count(QStringLiteral("Calls")), 4);
        QCOMPARE(count(QStringLiteral("Dates")), 4);
        // With no trigger and no stop, everything up to and including today goes from both tables.
        QVERIFY(Maintenance::purgeUpTo(m_data->main(), today()).ok());
        QCOMPARE(count(QStringLiteral("Dates")), 0);
        QCOMPARE(count(QStringLiteral("Calls")), 0);
    }

    void emptyingLeavesTheResetRows()
    {
        QVERIFY(addCard(QStringLiteral("Παπαδόπουλος")));
        addDatedRows();
        // A second category, a Combo1 entry, a changed option and changed custom fields give the
        // reset something to undo.
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO CardKategory VALUES (2, 'ΠΕΛΑΤΕΣ', 0)")));
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Combo1 (Description) VALUES ('x')")));
        QVERIFY(m_data->exec(QStringLiteral("UPDATE options SET aa = 57")));
        QVERIFY(m_data->exec(
            QStringLiteral("UPDATE CustomFields SET fnph5 = 'hash', FIELdchar1 = 'Ύψος'")));
        // The user goes into the separate users store, which the emptying must not touch.
        QVERIFY(
            UsersStore::addUser(m_data->users(), QStringLiteral("Ελένη"), QStringLiteral("e"), 2)
                .ok());
        // NameDay must come through with the same number of rows.
        const int nameDays = count(QStringLiteral("NameDay"));
        QVERIFY(nameDays > 0);
        // The tables' indexes, each as the file defines it.
        const auto indexes = [this] {
            QStringList found;
            QSqlQuery q(m_data->main());
            if (q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                      "ORDER BY name")))
                while (q.next())
                    found << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
            return found;
        };
        const QStringList indexesBefore = indexes();
        // The lower bound makes sure the comparison covers the file's real indexes and not an
        // empty list.
        QVERIFY(indexesBefore.size() > 20);

        m_home->ui().pushAnswer(MsgAnswer::Yes);
        Maintenance::mnuEmptyDB_Click();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);

        QCOMPARE(m_home->ui().messages().first().text,
                 QStringLiteral("Είστε σύγουροι για διαγραφή όλων εγγραφών,\r\nμηδενισμό του "
                                "προγράμματος \r\nκαι διαγραφή των Παραμετρικών πεδίων ?"));
        QCOMPARE(m_home->ui().lastMessage().title, QStringLiteral("Η Συντήρηση τελείωσε επιτυχώς"));
        QVERIFY(m_data->main().isOpen());
        // Every table that holds user data is empty afterwards.
        for (const char *table : {"Cards", "Dates", "Calls", "Combo1", "History", "Links"})
            QCOMPARE(count(QString::fromLatin1(table)), 0);
        // CardKategory is reset to its single row, code 1, with its default description; the
        // inserted code 2 is gone.
        QCOMPARE(count(QStringLiteral("CardKategory")), 1);
        QCOMPARE(
            value(QStringLiteral("SELECT Description FROM CardKategory WHERE Code = 1")).toString(),
            QStringLiteral("ΕΠΑΦΕΣ"));
        QCOMPARE(count(QStringLiteral("CustomFields")), 1);
        // The stored fnph5 is cleared, and FIELdchar1 goes back to its default label.
        QCOMPARE(value(QStringLiteral("SELECT fnph5 FROM CustomFields")).toString(), QString());
        QCOMPARE(value(QStringLiteral("SELECT FIELdchar1 FROM CustomFields")).toString(),
                 QStringLiteral("Αλφαριθμητικό 1"));
        QCOMPARE(count(QStringLiteral("options")), 1);
        // options keeps one row, with aa back to 1 after it was set to 57.
        QCOMPARE(value(QStringLiteral("SELECT aa FROM options")).toInt(), 1);
        QCOMPARE(count(QStringLiteral("NameDay")), nameDays);
        // The user added before the emptying can still log on.
        QVERIFY(
            UsersStore::logonGroup(m_data->users(), QStringLiteral("Ελένη"), QStringLiteral("e"))
                .value);
        QCOMPARE(indexes(), indexesBefore);
        // The program works on with the file.
        QVERIFY(addCard(QStringLiteral("Νέα")));
        QCOMPARE(count(QStringLiteral("Cards")), 1);
    }

    void emptyingRefusedOrDeclinedChangesNothing_data()
    {
        // Group 0 with users off needs no log-in and gets the question; group 3 with users on is
        // refused before any question.
        QTest::addColumn<int>("group"); // 0: no user log-in
        QTest::addColumn<bool>("asked");
        QTest::newRow("declined") << 0 << true;
        QTest::newRow("restricted user") << 3 << false;
    }
    void emptyingRefusedOrDeclinedChangesNothing()
    {
        QFETCH(int, group);
        QFETCH(bool, asked);
        MainMod::gUsersOn = group != 0;
        MainMod::gUserGroup = group;
        QVERIFY(addCard(QStringLiteral("Παπαδόπουλος")));
        if (asked)
            m_home->ui().pushAnswer(MsgAnswer::No);
        Maintenance::mnuEmptyDB_Click();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        // Declined: only the question was shown. Restricted user: no box at all.
        QCOMPARE(m_home->ui().messages().size(), asked ? 1 : 0);
        QCOMPARE(count(QStringLiteral("Cards")), 1);
    }

    void emptyingFailureLeavesTheFile()
    {
        QVERIFY(addCard(QStringLiteral("Παπαδόπουλος")));
        // The card and the Combo4 entry must both come back when a later table refuses.
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Combo4 (Description) VALUES ('x')")));
        // The last table refuses: everything before it must come back.
        QVERIFY(m_data->exec(QStringLiteral("CREATE TRIGGER t BEFORE DELETE ON options "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        // The engine's own reason goes to the log; the box says in Greek that there is one.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused")));
        m_home->ui().pushAnswer(MsgAnswer::Yes);
        Maintenance::mnuEmptyDB_Click();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        // Two boxes: the question and the error box.
        QCOMPARE(m_home->ui().messages().size(), 2);
        QCOMPARE(m_home->ui().lastMessage().title, QStringLiteral("Μήνυμα λάθους"));
        QVERIFY(m_home->ui().lastMessage().text.contains(
            QStringLiteral("γράφτηκε στο αρχείο καταγραφής")));
        QCOMPARE(count(QStringLiteral("Cards")), 1);
        QCOMPARE(count(QStringLiteral("Combo4")), 1);
        // CustomFields still holds its one row, as it did before.
        QCOMPARE(count(QStringLiteral("CustomFields")), 1);
    }

    void compactCommand_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("compacted") << false;
        QTest::newRow("copy fails") << true;
    }
    void compactCommand()
    {
        QFETCH(bool, fail);
        QVERIFY(addCard(QStringLiteral("Παπαδόπουλος")));
        if (fail)
            CompactDB::setStepHook([](CompactDB::Step s) {
                return s == CompactDB::Step::Copy ? QStringLiteral("δίσκος γεμάτος") : QString();
            });
        m_home->ui().pushAnswer(MsgAnswer::Yes);
        Maintenance::mnuCompact_Click();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        const QList<ScriptedUi::Message> shown = m_home->ui().messages();
        QCOMPARE(shown.first().text, QStringLiteral("Είστε σύγουροι ότι κανείς άλλος\r\nδεν είναι "
                                                    "συνδεδεμένος στη βάση του Kordalin;"));
        QCOMPARE(shown.first().title, QStringLiteral("Kordalin"));
        if (fail) {
            // On failure there are three boxes: the question, the problem box naming the reason,
            // and the box asking that nobody else be connected.
            QCOMPARE(shown.size(), 3);
            QCOMPARE(shown.at(1).title, QStringLiteral("Πρόβλημα Στη Συντήρηση Τησ Βάσης"));
            QCOMPARE(shown.at(2).title, QStringLiteral("Συντήρηση βάσης"));
            QCOMPARE(shown.at(2).text,
                     QStringLiteral("Δεν μπορεί να γίνει συντήρηση !!!\r\nΣιγουρευτήτε οτι δεν "
                                    "είναι κανείς συνδεδεμένος στη βάση..."));
        } else {
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown.at(1).title, QStringLiteral("Η Συντήρηση τελείωσε επιτυχώς"));
        }
        // Either way the program works on with its file.
        QCOMPARE(count(QStringLiteral("Cards")), 1);
        QVERIFY(addCard(QStringLiteral("Νέα")));
        QCOMPARE(count(QStringLiteral("Cards")), 2);
    }

    void compactFromTheMenuClosesWindowsAndBringsTheReminderBack()
    {
        settledUser();
        int reminders = 0;
        // Counts each time the frmAlarm command runs, so the test can tell whether the reminder
        // was brought back.
        Hooks::command.set(QStringLiteral("frmAlarm"), [&](MDIMain &) { ++reminders; });
        MainMod::ShowMain();
        MDIMain *main = MDIMain::instance();
        QVERIFY(main);
        // The start-up windows follow the main window's first paint.
        QTRY_COMPARE(reminders, 1);
        // Opens the maintenance form as a child of the main window, so the test can see whether
        // the compaction closes it.
        main->menuItem(QStringLiteral("mnuFixFile"))->trigger();
        QVERIFY(main->childWindow(QStringLiteral("frmFixFiles")));

        m_home->ui().pushAnswer(MsgAnswer::Yes);
        main->menuItem(QStringLiteral("mnuCompact"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        QCOMPARE(m_home->ui().lastMessage().title, QStringLiteral("Η Συντήρηση τελείωσε επιτυχώς"));
        // The compaction closed the child window and ran the reminder command a second time.
        QVERIFY(!main->childWindow(QStringLiteral("frmFixFiles")));
        QCOMPARE(reminders, 2);
        QVERIFY(m_data->main().isOpen());
    }

    // With another copy open neither command closes a window or touches a row.
    void anotherRunningCopyRefusesBoth_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("compaction") << false;
        QTest::newRow("emptying") << true;
    }
    void anotherRunningCopyRefusesBoth()
    {
        QFETCH(bool, empty);
        QVERIFY(addCard(QStringLiteral("Παπαδόπουλος")));
        // The test process itself holds the folder lock while the program runs.
        QCOMPARE(DataFolderLock::hold(m_data->folder()), DataFolderLock::Hold::Held);
        // A second FileLock taking a shared lock on the same lock file acts as another running
        // copy of the program.
        FileLock other(DataFolderLock::lockFile(m_data->folder()));
        QVERIFY(other.lockShared());
        QPointer<frmFixFiles> w = new frmFixFiles;
        w->show();
        m_home->ui().pushAnswer(MsgAnswer::Yes);
        empty ? Maintenance::mnuEmptyDB_Click() : Maintenance::mnuCompact_Click();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        const QList<ScriptedUi::Message> shown = m_home->ui().messages();
        // Both commands refuse with the same three boxes: the question, the problem box and the
        // box asking that nobody be connected.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(1).title, QStringLiteral("Πρόβλημα Στη Συντήρηση Τησ Βάσης"));
        QCOMPARE(shown.at(2).title, QStringLiteral("Συντήρηση βάσης"));
        QVERIFY(w && w->isVisible());
        QCOMPARE(count(QStringLiteral("Cards")), 1);
        // The refusal comes before any backup is written.
        QVERIFY(CompactDB::Backups(m_data->mainFile()).isEmpty());
        delete w;
    }

    // No message box of the maintenance, the success box included, keeps the folder to itself:
    // a copy started while one is open gets its shared lock.
    void messagesLetTheFolderGo_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("compaction") << false;
        QTest::newRow("emptying") << true;
    }
    void messagesLetTheFolderGo()
    {
        QFETCH(bool, empty);
        QVERIFY(addCard(QStringLiteral("Παπαδόπουλος")));
        QCOMPARE(DataFolderLock::hold(m_data->folder()), DataFolderLock::Hold::Held);
        QStringList heldAlone;
        // Runs as each box is shown. It tries to take a shared lock the way a starting copy would,
        // and records the text of every box during which that fails.
        m_home->ui().onMessage([&](const ScriptedUi::Message &m) {
            // The lock is local to the callback, so it is released as soon as the callback
            // returns.
            FileLock starting(DataFolderLock::lockFile(m_data->folder()));
            if (!starting.lockShared())
                heldAlone << m.text;
        });
        m_home->ui().pushAnswer(MsgAnswer::Yes);
        empty ? Maintenance::mnuEmptyDB_Click() : Maintenance::mnuCompact_Click();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        // Clears the callback so it is not called for boxes shown after this point.
        m_home->ui().onMessage({});
        QCOMPARE(m_home->ui().messages().size(), 2); // the question and the size report
        QVERIFY2(heldAlone.isEmpty(), qPrintable(heldAlone.join(QLatin1Char('\n'))));
        // The emptying removes the card; the compaction keeps it.
        QCOMPARE(count(QStringLiteral("Cards")), empty ? 0 : 1);
    }

    // A card being typed is not closed behind the user's back.
    void cardBeingTypedMakesCompactionAsk_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("keep the card") << false;
        QTest::newRow("close it") << true;
    }
    void cardBeingTypedMakesCompactionAsk()
    {
        QFETCH(bool, close);
        // Reports that a card holds unsaved work, which makes the compaction ask a second Yes/No
        // question.
        Hooks::cardWorkPending.set([] { return true; });
        QPointer<frmFixFiles> w = new frmFixFiles;
        w->show();
        // Two answers are queued in order: the first confirms the compaction, the second decides
        // whether the card is closed.
        m_home->ui().pushAnswer(MsgAnswer::Yes);
        m_home->ui().pushAnswer(close ? MsgAnswer::Yes : MsgAnswer::No);
        Maintenance::mnuCompact_Click();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        const QList<ScriptedUi::Message> shown = m_home->ui().messages();
        QVERIFY(shown.size() >= 2);
        QVERIFY2(shown.at(1).text.contains(QStringLiteral("δεν έχει αποθηκευτεί")),
                 qPrintable(shown.at(1).text));
        QCOMPARE(shown.at(1).buttons, MsgButtons::YesNo);
        if (!close)
            QVERIFY(w && w->isVisible());
        // Keeping the card stops the compaction without a success box; closing it lets the
        // compaction finish with one.
        QCOMPARE(shown.size(), close ? 3 : 2);
        if (close)
            QCOMPARE(shown.last().title, QStringLiteral("Η Συντήρηση τελείωσε επιτυχώς"));
        delete w;
    }

    // Each job on a big file: the window lives throughout, memory stays bounded, and a Cancel
    // at any step before the file changes leaves every file of the folder as it was.
    void jobs_data()
    {
        QTest::addColumn<QString>("job");
        // The cancel step is matched against the progress window's heading text; an empty string
        // means no cancel.
        QTest::addColumn<QString>("cancelAt"); // the step the progress window names; "": none
        const QString compact = QStringLiteral("compaction");
        const QString empty = QStringLiteral("emptying");
        const QString purge = QStringLiteral("deleting old");
        QTest::newRow("compaction") << compact << QString();
        QTest::newRow("compaction, Cancel while checking")
            << compact << QStringLiteral("Έλεγχος του αρχείου...");
        QTest::newRow("compaction, Cancel during the backup")
            << compact << QStringLiteral("Αντίγραφο ασφαλείας...");
        QTest::newRow("compaction, Cancel while compacting")
            << compact << QStringLiteral("Συμπίεση του αρχείου...");
        QTest::newRow("emptying") << empty << QString();
        QTest::newRow("emptying, Cancel while checking")
            << empty << QStringLiteral("Έλεγχος του αρχείου...");
        QTest::newRow("emptying, Cancel during the backup")
            << empty << QStringLiteral("Αντίγραφο ασφαλείας...");
        QTest::newRow("emptying, Cancel while deleting")
            << empty << QStringLiteral("Διαγραφή όλων των εγγραφών...");
        QTest::newRow("deleting old") << purge << QString();
        QTest::newRow("deleting old, Cancel")
            << purge << QStringLiteral("Διαγραφή συναντήσεων και κλήσεων...");
    }
    void jobs()
    {
        QFETCH(QString, job);
        QFETCH(QString, cancelAt);
        fillBig();
        // The folder's lock file is there while the program runs.
        QCOMPARE(DataFolderLock::hold(m_data->folder()), DataFolderLock::Hold::Held);
        const int calls = count(QStringLiteral("Calls"));
        const int dates = count(QStringLiteral("Dates"));
        // Hashes of every file in the folder, for comparing once a cancelled job has ended.
        const QMap<QString, QByteArray> before = folderFiles();
        QPointer<frmFixFiles> w = new frmFixFiles;
        w->show();
        {
            // The first progress window of a test process loads its faces and pictures, which
            // the program has long done when a job starts.
            frmPGB first;
            first.show();
            QCoreApplication::processEvents();
        }
        // Baseline anonymous resident memory in MB, compared with the value once the job has
        // ended.
        const double memory = Support::rssAnonMb();
        if (!cancelAt.isEmpty())
            Support::cancelWhenProgressReads(this, cancelAt);
        // On a small file the deletion is over before its heading shows: it waits a moment
        // first, so the Cancel comes while it runs.
        if (cancelAt.startsWith(QStringLiteral("Διαγραφή όλων")))
            CompactDB::setStepHook([](CompactDB::Step s) {
                if (s == CompactDB::Step::Change)
                    QThread::msleep(300);
                return QString();
            });
        m_home->ui().pushAnswer(MsgAnswer::Yes);
        // The idle gap is measured before the job starts. The EventGap then records the longest
        // wait between GUI events while the job runs.
        const qint64 idle = Support::idleGapMs();
        const Support::EventGap gap;
        if (job == QLatin1String("compaction"))
            Maintenance::mnuCompact_Click();
        else if (job == QLatin1String("emptying"))
            Maintenance::mnuEmptyDB_Click();
        else
            Support::child<QPushButton>(w, "Command1")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        const Support::Wait longest = gap.longest();
        QString why;
        // The GUI must have stayed about as responsive during the job as when it was idle.
        QVERIFY2(Support::liveAsIdle(longest, idle, &why), qPrintable(why));
        QVERIFY2(Support::rssAnonMb() - memory < Support::memoryBoundMb(200),
                 qPrintable(QString::number(Support::rssAnonMb() - memory)));
        QVERIFY(m_data->main().isOpen());
        if (!cancelAt.isEmpty()) {
            // The question alone: a Cancel needs no answer.
            QCOMPARE(m_home->ui().messages().size(), 1);
            QCOMPARE(count(QStringLiteral("Calls")), calls);
            QCOMPARE(count(QStringLiteral("Dates")), dates);
            // The data file as it was at once; the copy the run had written is freed just after
            // its end, on a thread of its own.
            const QString data = QFileInfo(m_data->mainFile()).fileName();
            // The data file must match its hash at once. The other files may take a moment,
            // because the run's copy is removed on another thread, hence the polling comparison
            // with a timeout.
            QCOMPARE(folderFiles().value(data), before.value(data));
            QTRY_COMPARE_WITH_TIMEOUT(folderFiles(), before, 30000);
        } else {
            QCOMPARE(m_home->ui().messages().size(), 2);
            // Compaction keeps the calls. Emptying and purging remove all of them, since every
            // call is dated 2020.
            QCOMPARE(count(QStringLiteral("Calls")),
                     job == QLatin1String("compaction") ? calls : 0);
            // Compaction and emptying each leave one backup; purging writes none.
            QCOMPARE(CompactDB::Backups(m_data->mainFile()).size(),
                     job == QLatin1String("deleting old") ? 0 : 1);
        }
        delete w;
    }

    // Once the deletion commits, "Ακύρωση" is greyed and says why before the steps that follow;
    // the emptying then ends as it would have.
    void emptyingPastItsCommitSaysItCannotStop()
    {
        QVERIFY(addCard(QStringLiteral("Παπαδόπουλος")));
        // The compaction after the deletion waits a moment, so the window is seen meanwhile.
        CompactDB::setStepHook([](CompactDB::Step s) {
            // Sleeps 300 ms when the Replace step begins, so the progress window stays up long
            // enough after the commit to be inspected.
            if (s == CompactDB::Step::Replace)
                QThread::msleep(300);
            return QString();
        });
        QString reason;
        Support::onceReady(
            this,
            [] {
                // The condition holds once a visible progress window has its cmdCancel button
                // disabled.
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("frmPGB") && w->isVisible())
                        return !w->findChild<QPushButton *>(QStringLiteral("cmdCancel"))
                                    ->isEnabled();
                return false;
            },
            [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("frmPGB") && w->isVisible()) {
                        // Records the label text that explains why the job can no longer stop.
                        reason = w->findChild<QLabel *>(QStringLiteral("lblTime"))->text();
                        // The window manager's close stops nothing now.
                        QCloseEvent close;
                        // Sends the same close event a window manager would. It must not stop the
                        // emptying, as the card count and success box below show.
                        QApplication::sendEvent(w, &close);
                    }
            });
        m_home->ui().pushAnswer(MsgAnswer::Yes);
        Maintenance::mnuEmptyDB_Click();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        QCOMPARE(reason, QStringLiteral("η διαγραφή δεν σταματά πια: τελειώνει σε λίγο"));
        QCOMPARE(count(QStringLiteral("Cards")), 0);
        QCOMPARE(m_home->ui().lastMessage().title, QStringLiteral("Η Συντήρηση τελείωσε επιτυχώς"));
    }

    // The window manager's close of the progress window during the compaction from the menu:
    // the compaction is cancelled, the folder as it was, and the command is greyed until the
    // job has ended.
    void closingTheProgressWindowCancelsTheCompaction()
    {
        settledUser();
        Hooks::command.set(QStringLiteral("frmAlarm"), [](MDIMain &) {});
        MainMod::ShowMain();
        MDIMain *main = MDIMain::instance();
        QVERIFY(main);
        fillBig();
        QCOMPARE(DataFolderLock::hold(m_data->folder()), DataFolderLock::Hold::Held);
        const QMap<QString, QByteArray> before = folderFiles();
        QAction *command = main->menuItem(QStringLiteral("mnuCompact"));
        bool greyed = false;
        bool stayed = false;
        Support::onceReady(
            this,
            [] {
                // The condition holds once the visible progress window's heading reads the backup
                // step.
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("frmPGB") && w->isVisible())
                        return w->findChild<QLabel *>(QStringLiteral("lblHeader"))->text() ==
                               QStringLiteral("Αντίγραφο ασφαλείας...");
                return false;
            },
            [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("frmPGB") && w->isVisible()) {
                        QCloseEvent close;
                        // A close event during the backup step cancels the compaction, but the
                        // window stays until the job has ended; stayed records that.
                        QApplication::sendEvent(w, &close);
                        stayed = w->isVisible();
                    }
                // The menu command must be disabled while the job runs. Triggering it again must
                // ask nothing, which the message count below confirms.
                greyed = !command->isEnabled();
                command->trigger();
            });
        m_home->ui().pushAnswer(MsgAnswer::Yes);
        command->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        QVERIFY(stayed);
        QVERIFY(greyed);
        // The question alone: the second trigger asked nothing, the Cancel needs no answer.
        QCOMPARE(m_home->ui().messages().size(), 1);
        // After the cancelled run, every file in the folder is byte for byte as before.
        QCOMPARE(folderFiles(), before);
        // The command is enabled again once the job has ended.
        QVERIFY(command->isEnabled());
        QVERIFY(m_data->main().isOpen());
    }

    // What the emptying deletes stays in the backup written before it, and nowhere in the file
    // itself: its freed pages are not zeroed one by one, the compaction after leaves none.
    void emptyingKeepsABackupOfWhatItDeleted()
    {
        QVERIFY(addCard(QStringLiteral("Παπαδόπουλος")));
        m_home->ui().pushAnswer(MsgAnswer::Yes);
        Maintenance::mnuEmptyDB_Click();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        QCOMPARE(count(QStringLiteral("Cards")), 0);
        {
            QFile file(m_data->mainFile());
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Reads the raw bytes of the data file to check that the deleted surname's UTF-8 bytes
            // appear nowhere in it.
            QVERIFY(!file.readAll().contains(QStringLiteral("Παπαδόπουλος").toUtf8()));
        }
        const QStringList backups = CompactDB::Backups(m_data->mainFile());
        QCOMPARE(backups.size(), 1);
        const QString check = QStringLiteral("backupCheck");
        // The backup is opened under a separate connection name so it is never confused with the
        // main connection.
        QVERIFY(Database::open(check, backups.first(), Database::OpenMode::Existing));
        {
            // The block ends the query before the connection is closed, so no query is still using
            // the connection at that point.
            QSqlQuery q(QSqlDatabase::database(check, false));
            QVERIFY(q.exec(QStringLiteral("SELECT επωνυμο FROM Cards")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("Παπαδόπουλος"));
        }
        Database::close(check);
    }
};

// QTEST_MAIN creates the application object that the widgets need. The moc include is required
// because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_Maintenance)
#include "tst_Maintenance.moc"
