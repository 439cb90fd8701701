/*
 * Drives MainMod::Main through start-up cases over data folders rebuilt under the test home before
 * every test: a good folder, one without the users file, damaged files, upper-case file names,
 * another program's database, a read-only main file and an empty folder. Before each run the
 * scripted UI is loaded with folder-dialog answers and message answers, and it records every
 * dialog and message shown. The tests then compare those records with the stored "StartUp"/"Path"
 * setting and with whether the main window exists. One test forks a process that holds the folder
 * lock alone, to follow the waiting path. Others check that a read-only file stays byte-for-byte
 * the same, that an unmakeable default folder is reported, and that an off-screen stored window
 * place is corrected.
 */
#include "core/CompactDB.h"
#include "core/DataFolderLock.h"
#include "core/MDIMain.h"
#include "core/MainMod.h"
#include "data/Database.h"
#include "platform/FileLock.h"
#include "platform/Settings.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// Start-up: which folder is used, what the user is told, what is remembered.
class tst_startup : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        // No data is seeded, so Main has to find or be given a folder. The settled user keeps the
        // first-run window away.
        startFixture(Data::None);
        settledUser();
        makeFolders();
    }
    void cleanup() { finishFixture(); }

    void decisions_data();
    void decisions();
    void readOnlyFileIsNeverWritten();
    void waitsWhileAnotherCopyHasTheFolderAlone_data();
    void waitsWhileAnotherCopyHasTheFolderAlone();
    void missingTemplatesAreNamed();
    void storedPlaceOffScreenComesBack();

private:
    void makeFolders();
    // Maps a short name to home/data-name; for example, "good" becomes home/data-good. "default"
    // maps to the module's default folder. An empty name stays empty, which means "no setting"
    // when used as the stored value and "cancel" when used as a dialog answer.
    QString folder(const QString &name) const
    {
        if (name == QLatin1String("default"))
            return MainMod::defaultDataFolder();
        return name.isEmpty() ? QString() : m_home->file(QStringLiteral("data-") + name);
    }
};

void tst_startup::makeFolders()
{
    // Each folder is first seeded with both files, then spoiled below in its own way.
    for (const char *name :
         {"good", "mainOnly", "damaged", "upper", "damagedUsers", "foreign", "readOnly"})
        QVERIFY(Database::seedFolder(folder(QString::fromLatin1(name))));
    QVERIFY(QDir().mkpath(folder(QStringLiteral("empty"))));
    // mainOnly loses its users file, so only kordalin.mdb remains.
    QVERIFY(QFile::remove(
        QDir(folder(QStringLiteral("mainOnly"))).filePath(QStringLiteral("kordalinU.mdb"))));
    QFile damaged(QDir(folder(QStringLiteral("damaged"))).filePath(QStringLiteral("kordalin.mdb")));
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 4096 bytes of 'x' are not a database, which the expected message reports with SQLite code
    // 26.
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    QFile damagedUsers(
        QDir(folder(QStringLiteral("damagedUsers"))).filePath(QStringLiteral("kordalinU.mdb")));
    QVERIFY(damagedUsers.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damagedUsers.write(QByteArray(4096, 'x'));
    damagedUsers.close();
    // A database of another program under the main file's name.
    const QString foreign =
        QDir(folder(QStringLiteral("foreign"))).filePath(QStringLiteral("kordalin.mdb"));
    // The seeded file is removed so that Create makes a new database holding only an unrelated
    // invoices table.
    QVERIFY(QFile::remove(foreign));
    QVERIFY(Database::open(QStringLiteral("foreign"), foreign, Database::OpenMode::Create));
    QVERIFY(QSqlQuery(QSqlDatabase::database(QStringLiteral("foreign")))
                .exec(QStringLiteral("CREATE TABLE invoices (id INTEGER, total REAL)")));
    Database::close(QStringLiteral("foreign"));
    // The owner, group and others may read the file, but nobody may write it.
    QVERIFY(QFile::setPermissions(
        QDir(folder(QStringLiteral("readOnly"))).filePath(QStringLiteral("kordalin.mdb")),
        QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QDir upper(folder(QStringLiteral("upper")));
    // The files are renamed to other letter cases, to check that they are still found when the
    // names differ in case.
    QVERIFY(QFile::rename(upper.filePath(QStringLiteral("kordalin.mdb")),
                          upper.filePath(QStringLiteral("KORDALIN.MDB"))));
    QVERIFY(QFile::rename(upper.filePath(QStringLiteral("kordalinU.mdb")),
                          upper.filePath(QStringLiteral("KordalinU.Mdb"))));
}

void tst_startup::decisions_data()
{
    QTest::addColumn<QString>("stored");      // folder name; "" = no setting
    QTest::addColumn<QStringList>("answers"); // folder dialog answers; "" = cancel
    // Each expected message is written as kind or kind:argument, and the kind selects which check
    // below applies.
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("saved"); // "StartUp"/"Path" afterwards

    const QStringList none;
    QTest::newRow("stored folder good") << "good" << none << none << true << "good";
    QTest::newRow("first start seeds the default folder")
        << "" << none << none << true << "default";
    QTest::newRow("names in another case") << "upper" << none << none << true << "upper";
    QTest::newRow("stored folder without main file")
        << "empty" << QStringList{"good"} << none << true << "good";
    // The first answer is the empty folder again, giving a failed open and a "nofiles" notice that
    // names it; the second answer, good, is then accepted.
    QTest::newRow("chosen folder without main file")
        << "empty" << QStringList{"empty", "good"} << QStringList{"open", "nofiles"} << true
        << "good";
    QTest::newRow("chosen folder does not exist") << "empty" << QStringList{"missing", "good"}
                                                  << QStringList{"nodir:missing"} << true << "good";
    // The missing users file fails with code 14 and ends the run. The stored path stays on the
    // empty folder because the chosen one was never accepted.
    QTest::newRow("users file missing ends, folder not saved")
        << "empty" << QStringList{"mainOnly"} << QStringList{"usersopen:14", "nousers"} << false
        << "empty";
    QTest::newRow("cancel ends silently") << "empty" << QStringList{""} << none << false << "empty";
    QTest::newRow("damaged main file asks again")
        << "damaged" << QStringList{"good"} << QStringList{"open:26"} << true << "good";
    QTest::newRow("damaged main file, then cancel")
        << "damaged" << QStringList{""} << QStringList{"open"} << false << "damaged";
    QTest::newRow("damaged users file asks again")
        << "damagedUsers" << QStringList{"good"} << QStringList{"usersopen:26"} << true << "good";
    QTest::newRow("foreign main file asks again")
        << "foreign" << QStringList{"good"} << QStringList{"foreign:foreign"} << true << "good";
    // A read-only main file starts with a warning and asks for no folder.
    QTest::newRow("read-only main file starts and says so")
        << "readOnly" << none << QStringList{"readonly:readOnly"} << true << "readOnly";
}

void tst_startup::decisions()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, started);
    QFETCH(QString, saved);

    if (!stored.isEmpty())
        Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"), folder(stored));
    ScriptedUi &ui = m_home->ui();
    // Answers are queued in order, and each folder dialog takes the next one.
    for (const QString &a : answers)
        ui.pushFolder(folder(a));

    QCOMPARE(MainMod::Main(), started);

    // One dialog per answer proves that no folder was asked for more often than scripted.
    QCOMPARE(ui.folderDialogs().size(), answers.size());
    QCOMPARE(ui.messages().size(), messages.size());
    for (const ScriptedUi::Folder &f : ui.folderDialogs())
        QCOMPARE(f.title, QStringLiteral("Επιλογή Υποκαταλόγου kordalin.mdb ..."));
    // Messages about missing files name the first folder chosen.
    const QString tried = folder(answers.value(0));
    for (int i = 0; i < messages.size(); ++i) {
        const ScriptedUi::Message m = ui.messages().at(i);
        QCOMPARE(m.title, QStringLiteral("Kordalin"));
        // For example, "foreign:foreign" splits into kind "foreign" and argument "foreign".
        // section(':', 1) keeps everything after the first colon.
        const QString kind = messages.at(i).section(QLatin1Char(':'), 0, 0);
        const QString arg = messages.at(i).section(QLatin1Char(':'), 1);
        // Only the read-only notice uses the exclamation icon; every other message is critical.
        QCOMPARE(m.icon,
                 kind == QLatin1String("readonly") ? MsgIcon::Exclamation : MsgIcon::Critical);
        if (kind == QLatin1String("open") || kind == QLatin1String("usersopen")) {
            QVERIFY2(
                m.text.startsWith(
                    kind == QLatin1String("open")
                        ? QStringLiteral("Πρόβλημα στο main αρχείο της εφαρμογής (Kordalin.mdb)")
                        : QStringLiteral(
                              "Πρόβλημα στο αρχείο χρηστών της εφαρμογής (Kordalinu.mdb)")),
                qPrintable(m.text));
            // SQLite's own code: 14 a file it cannot open, 26 one that is not a database.
            if (!arg.isEmpty())
                QVERIFY2(m.text.contains(QLatin1Char(' ') + arg + QLatin1Char(' ')),
                         qPrintable(m.text));
        } else if (kind == QLatin1String("foreign")) {
            QCOMPARE(m.text, QStringLiteral("Το αρχείο ") +
                                 QDir(folder(arg)).filePath(QStringLiteral("kordalin.mdb")) +
                                 QStringLiteral(" δεν είναι αρχείο δεδομένων του προγράμματος."));
        } else if (kind == QLatin1String("readonly")) {
            QVERIFY2(m.text.startsWith(QStringLiteral("Μόνο για ανάγνωση: ") +
                                       QDir(folder(arg)).filePath(QStringLiteral("kordalin.mdb"))),
                     qPrintable(m.text));
        } else if (kind == QLatin1String("nodir")) {
            QCOMPARE(m.text, QStringLiteral("Δεν υπάρχει το directory ") +
                                 folder(messages.at(i).section(QLatin1Char(':'), 1)));
        } else if (kind == QLatin1String("nofiles")) {
            // The folder is shown upper-cased, and the line break in the text is '\r'.
            QCOMPARE(m.text, QStringLiteral("Δεν υπάρχουν στο [ ") + tried.toUpper() +
                                 QStringLiteral(" ]\rτα αρχεία του προγράμματος"));
        } else if (kind == QLatin1String("nousers")) {
            QCOMPARE(m.text, QStringLiteral("Δεν υπάρχουν στο [ ") + tried.toUpper() +
                                 QStringLiteral(" ]\r όλα τα αρχεία του προγράμματος! (Λείπει "
                                                "το Kordalinu.mdb!!!)"));
        }
    }

    // The stored path afterwards must equal the row's saved folder, so a folder that fails or is
    // cancelled is never remembered.
    QCOMPARE(Settings::get(QStringLiteral("StartUp"), QStringLiteral("Path"), QString()),
             folder(saved));
    // The main window exists exactly when Main returned true.
    QCOMPARE(MDIMain::instance() != nullptr, started);
    if (started) {
        QCOMPARE(MainMod::gDataPath, folder(saved));
        QVERIFY(MainMod::gConn().isOpen());
        QVERIFY(MainMod::gUsersConn().isOpen());
        QVERIFY(QFileInfo(MainMod::gDbFile).isFile());
        QVERIFY(MDIMain::instance()->isVisible());
    }
}

void tst_startup::readOnlyFileIsNeverWritten()
{
    const QString file =
        QDir(folder(QStringLiteral("readOnly"))).filePath(QStringLiteral("kordalin.mdb"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A snapshot of the bytes is taken before start-up, to compare with the file afterwards.
    const QByteArray before = f.readAll();
    f.close();
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"),
                  folder(QStringLiteral("readOnly")));
    QVERIFY(MainMod::Main());
    // Viewing works; a save fails with the reason.
    QSqlQuery q(MainMod::gConn());
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Cards")));
    // The insert must fail, and the error text must say "readonly".
    QVERIFY(!q.exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Νέα')")));
    QVERIFY2(q.lastError().text().contains(QStringLiteral("readonly")),
             qPrintable(q.lastError().text()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Equal bytes show that neither the start-up nor the refused insert wrote to the file.
    QCOMPARE(f.readAll(), before);
}

void tst_startup::waitsWhileAnotherCopyHasTheFolderAlone_data()
{
    QTest::addColumn<bool>("waits"); // the user waits (OK) or quits (Cancel)
    QTest::newRow("waits, then starts") << true;
    QTest::newRow("quits") << false;
}

// Another process compacting the folder holds its lock alone: this start says so, and runs
// only once it has its own shared lock.
void tst_startup::waitsWhileAnotherCopyHasTheFolderAlone()
{
    QFETCH(bool, waits);
    const QString data = folder(QStringLiteral("good"));
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"), data);
    // A copy an interrupted compaction left behind.
    const QString leftOver =
        CompactDB::BackupPath(QDir(data).filePath(QStringLiteral("kordalin.mdb")));
    // The left-over copy sits at the path CompactDB::BackupPath gives for the main file.
    QVERIFY(QFile::copy(QDir(data).filePath(QStringLiteral("kordalin.mdb")), leftOver));

    // The ready pipe reports the child's lock result to the parent, and the go pipe lets the child
    // exit.
    int go[2], ready[2];
    QVERIFY(::pipe(go) == 0 && ::pipe(ready) == 0);
    const pid_t other = ::fork();
    // The child takes an exclusive flock on the folder's lock file, reports 'y' or 'n', and keeps
    // the lock until the parent writes to go.
    if (other == 0) {
        const int fd = ::open(QFile::encodeName(DataFolderLock::lockFile(data)).constData(),
                              O_RDWR | O_CREAT, 0666);
        const bool held = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
        char c = held ? 'y' : 'n';
        (void)::write(ready[1], &c, 1);
        (void)::read(go[0], &c, 1); // until the test lets it finish
        ::_exit(0);
    }
    char c = 0;
    // The parent waits until the child holds the lock, so Main finds the folder already taken.
    QCOMPARE(::read(ready[0], &c, 1), 1);
    QCOMPARE(c, 'y');

    ScriptedUi &ui = m_home->ui();
    // OK means the user waits; Cancel means the user quits.
    ui.pushAnswer(waits ? MsgAnswer::Ok : MsgAnswer::Cancel);
    bool lockedWhileAsked = false;
    // While the message is shown, this records whether the left-over copy still exists. It then
    // releases the child and reaps it, so the lock is free by the time the answer returns.
    ui.onMessage([&](const ScriptedUi::Message &) {
        // The left-over copy stays while the other copy may still be writing it.
        lockedWhileAsked = QFileInfo::exists(leftOver);
        (void)::write(go[1], "x", 1);
        ::waitpid(other, nullptr, 0);
    });
    QCOMPARE(MainMod::Main(), waits);
    // The callback is cleared so that later messages do not write to the pipe again.
    ui.onMessage({});
    QVERIFY(lockedWhileAsked);
    QCOMPARE(ui.messages().size(), 1);
    const ScriptedUi::Message asked = ui.messages().first();
    QVERIFY2(asked.text.startsWith(QStringLiteral("Ένα άλλο αντίγραφο του προγράμματος κάνει "
                                                  "εργασίες αρχείων")),
             qPrintable(asked.text));
    QVERIFY(asked.text.contains(data));
    QCOMPARE(MDIMain::instance() != nullptr, waits);
    if (waits) {
        // This run now holds the folder: nobody may have it alone.
        FileLock probe(DataFolderLock::lockFile(data));
        // The exclusive probe fails because this run now holds its own shared lock.
        QVERIFY(!probe.tryExclusive());
        // The left-over copy is gone once this run holds the folder.
        QVERIFY(!QFileInfo::exists(leftOver));
    }
    ::close(go[0]);
    ::close(go[1]);
    ::close(ready[0]);
    ::close(ready[1]);
}

void tst_startup::missingTemplatesAreNamed()
{
    // The default folder cannot be made (a file stands in its place), so it cannot be seeded:
    // the user is told why before the folder question.
    const QString blocked = MainMod::defaultDataFolder();
    // A plain file is put where the default folder would be, so the folder cannot be created.
    QDir(blocked).removeRecursively();
    QDir().mkpath(QFileInfo(blocked).absolutePath());
    QFile block(blocked);
    QVERIFY(block.open(QIODevice::WriteOnly));
    block.close();
    ScriptedUi &ui = m_home->ui();
    // The single folder dialog is cancelled, ending the start.
    ui.pushFolder(QString());
    QVERIFY(!MainMod::Main());
    // Exactly one message comes first, followed by exactly one folder dialog.
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().first().text.startsWith(QStringLiteral("Δεν ήταν δυνατή η δημιουργία")),
             qPrintable(ui.messages().first().text));
    QCOMPARE(ui.folderDialogs().size(), 1);
}

// A settings file with lengths at the integer limits (typed by hand, or from another screen).
void tst_startup::storedPlaceOffScreenComesBack()
{
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"),
                  folder(QStringLiteral("good")));
    // The stored left, top and width sit at the integer limits, and the height is negative.
    Settings::set(QStringLiteral("Settings"), QStringLiteral("MainLeft"), 2147483647);
    Settings::set(QStringLiteral("Settings"), QStringLiteral("MainTop"), -2147483647);
    Settings::set(QStringLiteral("Settings"), QStringLiteral("MainWidth"), 2147483647);
    Settings::set(QStringLiteral("Settings"), QStringLiteral("MainHeight"), -40);
    QVERIFY(MainMod::Main());
    MDIMain *main = MDIMain::instance();
    QVERIFY(main);
    const QRect screen = main->screen()->availableGeometry();
    // Its frame starts on the screen and the window is no larger than the screen.
    QVERIFY(screen.contains(main->pos()));
    QVERIFY(main->width() <= screen.width() && main->height() <= screen.height());
    // The negative stored height is not kept; the window's height stays above zero.
    QVERIFY(main->height() > 0);
}

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
