#include "data/Database.h"
#include "platform/FileLock.h"
#include "platform/FileWrite.h"
#include "platform/Settings.h"
#include "session/CompactDB.h"
#include "session/DataFolderLock.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "session/Maintenance.h"
#include "support/SmallDisk.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <memory>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Two office users who share the group of the data folder, each with umask 077.
constexpr gid_t Office = 4242;
constexpr uid_t FirstUser = 4001;
constexpr uid_t SecondUser = 4002;

// A copy of the program run by another office user, in a child process: it starts (the
// check's verdict is what started() reads) and keeps running until the test ends it.
class OtherCopy
{
public:
    OtherCopy(uid_t user, const std::function<bool()> &start)
    {
        if (::pipe(m_go) != 0 || ::pipe(m_ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            const bool dropped = ::setgroups(1, &Office) == 0 &&
                                 ::setresgid(Office, Office, Office) == 0 &&
                                 ::setresuid(user, user, user) == 0;
            ::umask(077);
            char c = dropped && start() ? 'y' : 'n';
            (void)::write(m_ready[1], &c, 1);
            (void)::read(m_go[0], &c, 1);
            ::_exit(0);
        }
    }
    ~OtherCopy()
    {
        if (m_pid > 0)
            (void)end();
        for (int fd : {m_go[0], m_go[1], m_ready[0], m_ready[1]})
            if (fd >= 0)
                ::close(fd);
    }
    OtherCopy(const OtherCopy &) = delete;
    OtherCopy &operator=(const OtherCopy &) = delete;

    bool started()
    {
        char c = 0;
        return m_pid > 0 && ::read(m_ready[0], &c, 1) == 1 && c == 'y';
    }
    // Its exit code.
    int end()
    {
        if (m_pid <= 0)
            return -1;
        (void)::write(m_go[1], "x", 1);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    int m_go[2] = {-1, -1};
    int m_ready[2] = {-1, -1};
    pid_t m_pid = -1;
};

int cardCount()
{
    QSqlQuery q(MainMod::gConn());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM Cards")) && q.next() ? q.value(0).toInt()
                                                                            : -1;
}

} // namespace

// Start-up: which folder is used, what the user is told, what is remembered.
class tst_startup : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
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
    void settingsOnAFullDiskKeepTheFolder();
    void unreadableSettingsAskForTheFolder();
    void halfSeededDefaultFolderIsCompleted();
    void seedingOnAFullDiskLeavesNothingHalfMade();
    void killedSeedingsLeftoversGoBeforeTheDiskLooksFull();
    void everyUserOfTheGroupHoldsTheLock();
    void aCopyWithoutTheLockOpensReadOnly();

private:
    // The office folder: the "good" folder given to the office group, each file readable and
    // writable by the group, the home passable, so other users reach it.
    QString officeFolder();
    void emptyingIsRefused(const QString &data);
    void makeFolders();
    QString folder(const QString &name) const
    {
        if (name == QLatin1String("default"))
            return MainMod::defaultDataFolder();
        return name.isEmpty() ? QString() : m_home->file(QStringLiteral("data-") + name);
    }
};

void tst_startup::makeFolders()
{
    for (const char *name :
         {"good", "mainOnly", "damaged", "upper", "damagedUsers", "foreign", "readOnly"})
        QVERIFY(Database::seedFolder(folder(QString::fromLatin1(name))));
    QVERIFY(QDir().mkpath(folder(QStringLiteral("empty"))));
    QVERIFY(QFile::remove(
        QDir(folder(QStringLiteral("mainOnly"))).filePath(QStringLiteral("kordalinU.mdb"))));
    QFile damaged(QDir(folder(QStringLiteral("damaged"))).filePath(QStringLiteral("kordalin.mdb")));
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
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
    QVERIFY(QFile::remove(foreign));
    QVERIFY(Database::open(QStringLiteral("foreign"), foreign, Database::OpenMode::Create));
    QVERIFY(QSqlQuery(QSqlDatabase::database(QStringLiteral("foreign")))
                .exec(QStringLiteral("CREATE TABLE invoices (id INTEGER, total REAL)")));
    Database::close(QStringLiteral("foreign"));
    QVERIFY(QFile::setPermissions(
        QDir(folder(QStringLiteral("readOnly"))).filePath(QStringLiteral("kordalin.mdb")),
        QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QDir upper(folder(QStringLiteral("upper")));
    QVERIFY(QFile::rename(upper.filePath(QStringLiteral("kordalin.mdb")),
                          upper.filePath(QStringLiteral("KORDALIN.MDB"))));
    QVERIFY(QFile::rename(upper.filePath(QStringLiteral("kordalinU.mdb")),
                          upper.filePath(QStringLiteral("KordalinU.Mdb"))));
}

void tst_startup::decisions_data()
{
    QTest::addColumn<QString>("stored");      // folder name; "" = no setting
    QTest::addColumn<QStringList>("answers"); // folder dialog answers; "" = cancel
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
    QTest::newRow("chosen folder without main file")
        << "empty" << QStringList{"empty", "good"} << QStringList{"open", "nofiles"} << true
        << "good";
    QTest::newRow("chosen folder does not exist") << "empty" << QStringList{"missing", "good"}
                                                  << QStringList{"nodir:missing"} << true << "good";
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
    for (const QString &a : answers)
        ui.pushFolder(folder(a));

    QCOMPARE(MainMod::Main(), started);

    QCOMPARE(ui.folderDialogs().size(), answers.size());
    QCOMPARE(ui.messages().size(), messages.size());
    for (const ScriptedUi::Folder &f : ui.folderDialogs())
        QCOMPARE(f.title, QStringLiteral("Επιλογή Υποκαταλόγου kordalin.mdb ..."));
    // Messages about missing files name the first folder chosen.
    const QString tried = folder(answers.value(0));
    for (int i = 0; i < messages.size(); ++i) {
        const ScriptedUi::Message m = ui.messages().at(i);
        QCOMPARE(m.title, QStringLiteral("Kordalin"));
        const QString kind = messages.at(i).section(QLatin1Char(':'), 0, 0);
        const QString arg = messages.at(i).section(QLatin1Char(':'), 1);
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
            QCOMPARE(m.text, QStringLiteral("Δεν υπάρχουν στο [ ") + tried.toUpper() +
                                 QStringLiteral(" ]\rτα αρχεία του προγράμματος"));
        } else if (kind == QLatin1String("nousers")) {
            QCOMPARE(m.text, QStringLiteral("Δεν υπάρχουν στο [ ") + tried.toUpper() +
                                 QStringLiteral(" ]\r όλα τα αρχεία του προγράμματος! (Λείπει "
                                                "το Kordalinu.mdb!!!)"));
        }
    }

    QCOMPARE(Settings::get(QStringLiteral("StartUp"), QStringLiteral("Path"), QString()),
             folder(saved));
    // A folder merely tried gets no lock file.
    QVERIFY(!QFileInfo::exists(DataFolderLock::lockFile(folder(QStringLiteral("empty")))));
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
    const QByteArray before = f.readAll();
    f.close();
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"),
                  folder(QStringLiteral("readOnly")));
    QVERIFY(MainMod::Main());
    // Viewing works; a save fails with the reason.
    QSqlQuery q(MainMod::gConn());
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Cards")));
    QVERIFY(!q.exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Νέα')")));
    QVERIFY2(q.lastError().text().contains(QStringLiteral("readonly")),
             qPrintable(q.lastError().text()));
    QVERIFY(f.open(QIODevice::ReadOnly));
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
    QVERIFY(QFile::copy(QDir(data).filePath(QStringLiteral("kordalin.mdb")), leftOver));

    int go[2], ready[2];
    QVERIFY(::pipe(go) == 0 && ::pipe(ready) == 0);
    const pid_t other = ::fork();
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
    QCOMPARE(::read(ready[0], &c, 1), 1);
    QCOMPARE(c, 'y');

    ScriptedUi &ui = m_home->ui();
    ui.pushAnswer(waits ? MsgAnswer::Ok : MsgAnswer::Cancel);
    bool lockedWhileAsked = false;
    ui.onMessage([&](const ScriptedUi::Message &) {
        // The left-over copy stays while the other copy may still be writing it.
        lockedWhileAsked = QFileInfo::exists(leftOver);
        (void)::write(go[1], "x", 1);
        ::waitpid(other, nullptr, 0);
    });
    QCOMPARE(MainMod::Main(), waits);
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
        QVERIFY(!probe.tryExclusive());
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
    QDir(blocked).removeRecursively();
    QDir().mkpath(QFileInfo(blocked).absolutePath());
    QFile block(blocked);
    QVERIFY(block.open(QIODevice::WriteOnly));
    block.close();
    ScriptedUi &ui = m_home->ui();
    ui.pushFolder(QString());
    QVERIFY(!MainMod::Main());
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
    QVERIFY(main->height() > 0);
}

// A nearly full disk under the settings file: the start's own write fails part-way, the file
// stays as it was, the user is told, and the next start still finds the user's folder.
void tst_startup::settingsOnAFullDiskKeepTheFolder()
{
    SmallDisk disk(m_home->file(QStringLiteral("config")), 128);
    if (!disk.skipReason().isEmpty())
        QSKIP(qPrintable(disk.skipReason()));
    const QString file = QDir(disk.folder()).filePath(QStringLiteral("Kordalin.conf"));
    Settings::setFiles(file, m_home->systemSettingsFile());
    settledUser();
    const QString good = folder(QStringLiteral("good"));
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"), good);
    // Many column widths and places: a file larger than the room that will be left.
    for (int i = 0; i < 600; ++i)
        Settings::set(QStringLiteral("lvFind"), QStringLiteral("Στήλη %1").arg(i), 1500 + i);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    QVERIFY(before.size() > 12000);
    QVERIFY(disk.leaveFree(8192));

    QVERIFY(MainMod::Main());
    QCOMPARE(MainMod::gDataPath, good);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    f.close();
    // The folder the file names is the one in use: nothing to write, so nothing to tell.
    QVERIFY(m_home->ui().messages().isEmpty());
    // The first setting that does change is refused whole, and the user told once.
    Settings::set(QStringLiteral("lvFind"), QStringLiteral("Στήλη 0"),
                  QString(12000, QChar(0x03B1)));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    f.close();
    const QList<ScriptedUi::Message> told = m_home->ui().messages();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().text.startsWith(QStringLiteral("Οι ρυθμίσεις του προγράμματος δεν "
                                                         "αποθηκεύτηκαν στο αρχείο ") +
                                          file),
             qPrintable(told.first().text));

    // The next start reads the same file: the same folder, nothing seeded in its place.
    Settings::setFiles(file, m_home->systemSettingsFile());
    QCOMPARE(Settings::get(QStringLiteral("StartUp"), QStringLiteral("Path"), QString()), good);
    QVERIFY(Database::findFile(MainMod::defaultDataFolder(), Database::MainFileName).isEmpty());
}

void tst_startup::unreadableSettingsAskForTheFolder()
{
    // The agreement and the owner, as an administrator may set them for every account.
    m_home->setSystemSetting(QStringLiteral("Settings"), QStringLiteral("Agree"),
                             QStringLiteral("OK"));
    m_home->setSystemSetting(QStringLiteral("Settings"), QStringLiteral("Name"),
                             QStringLiteral("Ιατρείο"));
    QVERIFY(QFile::remove(m_home->userSettingsFile()));
    QVERIFY(QDir().mkpath(m_home->userSettingsFile()));
    Settings::setFiles(m_home->userSettingsFile(), m_home->systemSettingsFile());
    ScriptedUi &ui = m_home->ui();
    ui.pushFolder(folder(QStringLiteral("good")));
    QVERIFY(MainMod::Main());
    QCOMPARE(MainMod::gDataPath, folder(QStringLiteral("good")));
    QCOMPARE(ui.folderDialogs().size(), 1);
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().first().text.startsWith(QStringLiteral("Το αρχείο ρυθμίσεων ") +
                                                   m_home->userSettingsFile() +
                                                   QStringLiteral(" δεν διαβάζεται.")),
             qPrintable(ui.messages().first().text));
    // Not the default folder in place of the user's.
    QVERIFY(Database::findFile(MainMod::defaultDataFolder(), Database::MainFileName).isEmpty());
    QVERIFY(QFileInfo(m_home->userSettingsFile()).isDir());
}

// A first start stopped after the main file: the next start adds the users file.
void tst_startup::halfSeededDefaultFolderIsCompleted()
{
    const QString data = MainMod::defaultDataFolder();
    QVERIFY(QFile::copy(Database::findFile(Database::templateFolder(), Database::MainFileName),
                        QDir(data).filePath(Database::MainFileName)));
    QVERIFY(MainMod::Main());
    QCOMPARE(MainMod::gDataPath, data);
    QVERIFY(m_home->ui().messages().isEmpty());
    QVERIFY(!Database::findFile(data, Database::UsersFileName).isEmpty());
    QVERIFY(MainMod::gUsersConn().isOpen());
}

// Room for the main file but not for both: neither takes its name, and once there is room the
// next start makes both.
void tst_startup::seedingOnAFullDiskLeavesNothingHalfMade()
{
    const QString data = MainMod::defaultDataFolder();
    QDir(data).removeRecursively();
    SmallDisk disk(data, 1024);
    if (!disk.skipReason().isEmpty())
        QSKIP(qPrintable(disk.skipReason()));
    const qint64 mainSize =
        QFileInfo(Database::findFile(Database::templateFolder(), Database::MainFileName)).size();
    QVERIFY(disk.leaveFree(mainSize + 8192));

    ScriptedUi &ui = m_home->ui();
    ui.pushFolder(QString());
    QVERIFY(!MainMod::Main());
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().first().text.startsWith(QStringLiteral("Δεν ήταν δυνατή η αντιγραφή")),
             qPrintable(ui.messages().first().text));
    QVERIFY2(ui.messages().first().text.contains(QStringLiteral("Ο δίσκος είναι γεμάτος")),
             qPrintable(ui.messages().first().text));
    QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral(".filler")});

    disk.makeRoom();
    QVERIFY(MainMod::Main());
    QCOMPARE(MainMod::gDataPath, data);
    QVERIFY(!Database::findFile(data, Database::UsersFileName).isEmpty());
    QCOMPARE(ui.messages().size(), 1);
}

// A first start killed after both copies were written and before they took their names: the
// next start on a disk with little room left removes them (their copy no longer runs) and
// starts, rather than calling the disk full.
void tst_startup::killedSeedingsLeftoversGoBeforeTheDiskLooksFull()
{
    const QString data = MainMod::defaultDataFolder();
    QDir(data).removeRecursively();
    SmallDisk disk(data, 4096);
    if (!disk.skipReason().isEmpty())
        QSKIP(qPrintable(disk.skipReason()));
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        std::vector<std::unique_ptr<FileWrite::Staged>> copies;
        for (const QString &name : {Database::MainFileName, Database::UsersFileName}) {
            QFile in(Database::findFile(Database::templateFolder(), name));
            if (!in.open(QIODevice::ReadOnly))
                ::_exit(1);
            copies.push_back(std::make_unique<FileWrite::Staged>(QDir(data).filePath(name)));
            if (!copies.back()->write(in.readAll()).isEmpty())
                ::_exit(1);
        }
        ::raise(SIGKILL);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // Less room than the two copies take: only what the leftovers hold makes them fit.
    qint64 copies = 0;
    for (const QString &name : {Database::MainFileName, Database::UsersFileName})
        copies += QFileInfo(Database::findFile(Database::templateFolder(), name)).size();
    QVERIFY(disk.leaveFree(copies - 32 * 1024));

    QVERIFY(MainMod::Main());
    QCOMPARE(MainMod::gDataPath, data);
    const auto &said = m_home->ui().messages();
    QVERIFY2(said.isEmpty(), qPrintable(said.isEmpty() ? QString() : said.first().text));
    QCOMPARE(QDir(data).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden),
             QStringList());
    QVERIFY(MainMod::gUsersConn().isOpen());
}

QString tst_startup::officeFolder()
{
    const QString data = folder(QStringLiteral("good"));
    if (::chmod(QFile::encodeName(m_home->path()).constData(), 0711) != 0 ||
        ::chown(QFile::encodeName(data).constData(), 0, Office) != 0 ||
        ::chmod(QFile::encodeName(data).constData(), 02770) != 0)
        return {};
    for (const QString &name : QDir(data).entryList(QDir::Files)) {
        const QByteArray path = QFile::encodeName(QDir(data).filePath(name));
        if (::chown(path.constData(), 0, Office) != 0 || ::chmod(path.constData(), 0660) != 0)
            return {};
    }
    return data;
}

// While this copy runs as root, emptying the folder is refused: a card added stays.
void tst_startup::emptyingIsRefused(const QString &data)
{
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"), data);
    QVERIFY(MainMod::Main());
    QVERIFY(MainMod::gReadOnly.isEmpty());
    QVERIFY(QSqlQuery(MainMod::gConn())
                .exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Παπαδάκη')")));
    const int cards = cardCount();
    ScriptedUi &ui = m_home->ui();
    ui.pushAnswer(MsgAnswer::Yes);
    Maintenance::mnuEmptyDB_Click();
    QCOMPARE(cardCount(), cards);
    QVERIFY(ui.messages().size() >= 2);
    QVERIFY2(ui.messages().at(1).text.contains(QStringLiteral("ανοιχτό και σε άλλον")),
             qPrintable(ui.messages().at(1).text));
}

// The first user's copy makes the lock file under umask 077; the second user of the group
// still holds it shared, and emptying the folder is refused while that copy runs.
void tst_startup::everyUserOfTheGroupHoldsTheLock()
{
    if (::geteuid() != 0)
        QSKIP("acting as two users needs root");
    const QString data = officeFolder();
    QVERIFY(!data.isEmpty());
    OtherCopy first(FirstUser,
                    [&] { return DataFolderLock::hold(data) == DataFolderLock::Hold::Held; });
    QVERIFY(first.started());
    QCOMPARE(first.end(), 0);
    struct stat lock
    {
    };
    QCOMPARE(::stat(QFile::encodeName(DataFolderLock::lockFile(data)).constData(), &lock), 0);
    QCOMPARE(lock.st_uid, FirstUser);
    QCOMPARE(lock.st_gid, Office);
    QCOMPARE(lock.st_mode & 0777, mode_t(0660));

    OtherCopy second(SecondUser,
                     [&] { return DataFolderLock::hold(data) == DataFolderLock::Hold::Held; });
    QVERIFY(second.started());
    emptyingIsRefused(data);
    QCOMPARE(second.end(), 0);
}

// A lock file an earlier version made private to the first user: the second user's copy says
// why it cannot hold it and opens the data read-only, and maintenance is refused meanwhile.
void tst_startup::aCopyWithoutTheLockOpensReadOnly()
{
    if (::geteuid() != 0)
        QSKIP("acting as two users needs root");
    const QString data = officeFolder();
    QVERIFY(!data.isEmpty());
    const QByteArray lockPath = QFile::encodeName(DataFolderLock::lockFile(data));
    OtherCopy earlier(FirstUser,
                      [&] { return ::open(lockPath.constData(), O_RDWR | O_CREAT, 0666) >= 0; });
    QVERIFY(earlier.started());
    QCOMPARE(earlier.end(), 0);
    // Each user's own settings, on the office folder; started as that user.
    const auto ownSettings = [&](const QString &name, uid_t user) {
        const QString own = m_home->file(name);
        return QDir().mkpath(own) && ::chown(QFile::encodeName(own).constData(), user, Office) == 0
                   ? QDir(own).filePath(QStringLiteral("Kordalin.conf"))
                   : QString();
    };
    const auto startAs = [&](const QString &settings) {
        Settings::setFiles(settings, m_home->systemSettingsFile());
        settledUser();
        Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"), data);
        return MainMod::Main();
    };
    const QString secondSettings = ownSettings(QStringLiteral("second"), SecondUser);
    QVERIFY(!secondSettings.isEmpty());

    OtherCopy second(SecondUser, [&] {
        const bool started = startAs(secondSettings);
        const QList<ScriptedUi::Message> told = m_home->ui().messages();
        QSqlQuery q(MainMod::gConn());
        const bool wrote = q.exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Νέα')"));
        const bool said =
            told.size() == 1 &&
            told.first().text.startsWith(QStringLiteral("Μόνο για ανάγνωση: ") +
                                         QDir(data).filePath(QStringLiteral("kordalin.mdb"))) &&
            told.first().text.contains(QString::fromLocal8Bit(lockPath)) &&
            told.first().text.contains(QStringLiteral("Δεν έχετε δικαίωμα πρόσβασης"));
        return started && said && !wrote && !MainMod::gReadOnly.isEmpty();
    });
    QVERIFY(second.started());
    emptyingIsRefused(data);

    // The first user's own copy, owner of that older lock, widens it to the group as it starts,
    // so the lock file no longer shows that a copy may run without it; the read-only copy's
    // mark on the data file still refuses the emptying, and every card stays.
    DataFolderLock::release();
    const QString firstSettings = ownSettings(QStringLiteral("first"), FirstUser);
    QVERIFY(!firstSettings.isEmpty());
    OtherCopy first(FirstUser, [&] {
        if (!startAs(firstSettings) || !MainMod::gReadOnly.isEmpty())
            return false;
        struct stat lock
        {
        };
        const bool widened = ::stat(lockPath.constData(), &lock) == 0 && (lock.st_mode & 0060);
        const int cards = cardCount();
        ScriptedUi &ui = m_home->ui();
        ui.clearRecords();
        ui.pushAnswer(MsgAnswer::Yes);
        Maintenance::mnuEmptyDB_Click();
        const QList<ScriptedUi::Message> told = ui.messages();
        return widened && cards > 0 && cardCount() == cards && told.size() >= 2 &&
               told.at(1).text.contains(QStringLiteral("ανοιχτό και σε άλλον"));
    });
    QVERIFY(first.started());
    QCOMPARE(first.end(), 0);
    QCOMPARE(second.end(), 0);
}

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
