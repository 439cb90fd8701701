// Opening the data files: pragmas, missing and damaged files, the template folder, seeding a
// data folder and finding files without regard to case.
#include "support/TestData.h"

#include "data/Database.h"
#include "data/EngineHandle.h"
#include "data/SqlValue.h"
#include "data/Store.h"
#include "data/Templates.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Returns true only when the file opens and every byte is written; a short write counts as a
// failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// SHA-256 of the whole file, or an empty array when it cannot be opened, so callers check for
// empty before comparing two digests.
QByteArray digestOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

// Stops at the first statement that fails, logging its text and the driver's error; statements
// before it stay executed.
bool run(QSqlQuery &q, const QStringList &statements)
{
    for (const QString &sql : statements)
        if (!q.exec(sql)) {
            qWarning() << sql << q.lastError().text();
            return false;
        }
    return true;
}

} // namespace

class tst_database : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls cleanup after every test function and every data row, so no test leaves the
    // shared main or users connection open for the next.
    void cleanup();

    void pragmas_data();
    void pragmas();
    void missingFileIsNotCreated();
    void damagedFileFailsToOpen_data();
    void damagedFileFailsToOpen();
    void templatesAreFound();
    void seedKeepsExistingFiles();
    void findFileIgnoresCase();
    void scriptsPerFile();
    void values();
    void jobsSpillPastTheirRoom();
    void rollbackRestoresTheFile_data();
    void rollbackRestoresTheFile();
    void keptStatementsRunAgainAndLetTheFileGo();
};

void tst_database::cleanup()
{
    Database::closeMain();
    Database::closeUsers();
}

void tst_database::pragmas_data()
{
    QTest::addColumn<bool>("usersFile");
    QTest::newRow("main") << false;
    QTest::newRow("users") << true;
}

void tst_database::pragmas()
{
    QFETCH(bool, usersFile);
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    // One row checks the main connection and the other checks the users connection; both must
    // carry the same settings.
    const QSqlDatabase db = usersFile ? data.users() : data.main();
    QCOMPARE(db.connectionName(),
             usersFile ? QStringLiteral("gUsersConn") : QStringLiteral("gConn"));
    QSqlQuery q(db);
    auto pragma = [&](const char *name) {
        return q.exec(QStringLiteral("PRAGMA ") + QLatin1String(name)) && q.next()
                   ? q.value(0).toString()
                   : QStringLiteral("<failed>");
    };
    // Foreign keys off, the rollback journal deleted at commit, and a 5000 ms wait on a locked
    // file.
    QCOMPARE(pragma("foreign_keys"), QStringLiteral("0"));
    QCOMPARE(pragma("journal_mode"), QStringLiteral("delete"));
    QCOMPARE(pragma("busy_timeout"), QStringLiteral("5000"));
    // The engine counts none of its allocations: counting takes one lock for every connection.
    QCOMPARE(sqlite3_memory_used(), sqlite3_int64(0));
}

namespace {

// How many of the process's open files are that file.
int openCopiesOf(const QString &file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    int open = 0;
    // Linux lists each open descriptor here as a symbolic link to its file; the count is the
    // number of links that resolve to the canonical path of the target file.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            ++open;
    return open;
}

} // namespace

// A connection keeps each text's statement prepared for its next run: the same rows each time,
// the text read again inside its own read gets a statement of its own, a read broken off holds no
// lock of the file, and closing the connection closes the file.
void tst_database::keptStatementsRunAgainAndLetTheFileGo()
{
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    const QSqlDatabase db = data.main();
    // The recursive query yields 1 up to the bound value, so binding 3 gives three rows and the
    // row count equals the bound number.
    const QString counted = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + "
                                           "1 FROM c WHERE x < ?) SELECT x FROM c");
    const auto count = [&](int upTo) {
        int rows = 0;
        // The callback returns true to keep reading. count yields -1 when the read fails, so a
        // failure never equals an expected count.
        const auto read = Store::eachCells(db, counted, {upTo}, [&](const Store::Cells &) {
            ++rows;
            return true;
        });
        return read.ok() ? rows : -1;
    };
    // Taken as a baseline because opening the test data may already have kept statements on this
    // connection.
    const int keptBefore = Database::keptStatements(db);
    QCOMPARE(count(3), 3);
    QCOMPARE(count(5), 5);
    // Two runs of one text with different bound values add a single kept statement.
    QCOMPARE(Database::keptStatements(db), keptBefore + 1);
    int outer = 0, inner = 0;
    // While the outer read is still stepping, each of its 2 rows runs the same text to 4, giving 2
    // × 4 = 8 inner rows. This only works if the inner run gets a statement other than the busy
    // outer one.
    QVERIFY(Store::eachCells(db, counted, {2}, [&](const Store::Cells &) {
                ++outer;
                inner += count(4);
                return true;
            }).ok());
    QCOMPARE(outer, 2);
    QCOMPARE(inner, 8);

    // A text run between many others that each run once stays prepared: the one let go for a
    // new text is the one taken longest ago.
    const auto runsOfCounted = [&] {
        // The engine keeps run counters per statement object, so a statement prepared afresh after
        // being let go would start from zero and fail the comparison below.
        const Database::Prepared kept(db, counted.toUtf8());
        return sqlite3_stmt_status(kept.statement(), SQLITE_STMTSTATUS_RUN, 0);
    };
    const int runsBefore = runsOfCounted();
    // Each pass runs a new text once and then the counted text. The counted text is therefore
    // always the most recently used, and the run counter must rise by exactly one per pass.
    for (int i = 0; i < 3 * Database::Prepared::KeptPerConnection; ++i) {
        QVERIFY(
            Store::eachCells(db, QStringLiteral("SELECT %1").arg(i), {}, [](const Store::Cells &) {
                return true;
            }).ok());
        QCOMPARE(count(1), 1);
    }
    QCOMPARE(runsOfCounted(), runsBefore + 3 * Database::Prepared::KeptPerConnection);
    // After three times the room's worth of distinct texts, the connection holds exactly its room
    // and no more.
    QCOMPARE(Database::keptStatements(db), Database::Prepared::KeptPerConnection);

    // The callback returns false after the first row, breaking off the read. The schema change
    // from another copy just after must still succeed.
    QVERIFY(Store::eachCells(db, QStringLiteral("SELECT name FROM sqlite_master"), {},
                             [](const Store::Cells &) { return false; })
                .ok());
    QVERIFY(data.execAsOtherCopy(QStringLiteral("CREATE TABLE Kept (x)")));

    // Closing must finalise the kept statements as well; one left open would keep the engine's
    // handle, and so the descriptor, open after closeMain.
    QVERIFY(openCopiesOf(data.mainFile()) > 0);
    Database::closeMain();
    QCOMPARE(openCopiesOf(data.mainFile()), 0);
}

// A job's changed pages reach the journal past their room, never held without bound: the
// engine read a page count that is a multiple of 256 as "off".
void tst_database::jobsSpillPastTheirRoom()
{
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    const QSqlDatabase db = data.main();
    QSqlQuery q(db);
    const auto spill = [&] {
        return q.exec(QStringLiteral("PRAGMA cache_spill")) && q.next() ? q.value(0).toLongLong()
                                                                        : -1;
    };
    Database::holdChangesInMemory(db);
    const qint64 held = spill();
    Database::spillChangesInBounds(db);
    const qint64 bounded = spill();
    QVERIFY2(bounded > 0 && held > bounded,
             qPrintable(QStringLiteral("held %1, bounded %2 pages").arg(held).arg(bounded)));
}

void tst_database::missingFileIsNotCreated()
{
    QTemporaryDir dir;
    // The temporary folder is empty, so the file name points at nothing.
    const QString file = dir.filePath(QStringLiteral("kordalin.mdb"));
    QString error;
    QVERIFY(!Database::openMain(file, &error));
    QVERIFY(!error.isEmpty());
    // A failed open must not leave an empty database behind at the path.
    QVERIFY(!QFile::exists(file));
    QVERIFY(!Database::main().isOpen());
}

void tst_database::damagedFileFailsToOpen_data()
{
    QTest::addColumn<QByteArray>("content");
    // The rows are 200 lines of non-SQLite text, a zero-length file, and only the 16-byte SQLite
    // header with nothing after it.
    QTest::newRow("other format")
        << QByteArray("Standard Jet DB, or anything else\n").repeated(200);
    // SQLite itself treats a zero-length file as an empty database, so this row requires openMain
    // to refuse it anyway.
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("truncated") << QByteArray("SQLite format 3\0", 16);
}

void tst_database::damagedFileFailsToOpen()
{
    QFETCH(QByteArray, content);
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    // The main connection is closed before the file is overwritten, so no open handle holds the
    // old content.
    Database::closeMain();
    QVERIFY(writeFile(data.mainFile(), content));
    QString error;
    QVERIFY(!Database::openMain(data.mainFile(), &error));
    QVERIFY2(!error.isEmpty(), "the failure carries a description");
    QVERIFY(!Database::main().isOpen());
    // The users connection is untouched by the main file's failure.
    QVERIFY(data.users().isOpen());
}

void tst_database::templatesAreFound()
{
    // The template folder must resolve and hold both the main file and the users file.
    const QString folder = Database::templateFolder();
    QVERIFY(!folder.isEmpty());
    QVERIFY(!Database::findFile(folder, QStringLiteral("kordalin.mdb")).isEmpty());
    QVERIFY(!Database::findFile(folder, QStringLiteral("kordalinU.mdb")).isEmpty());
}

// A user row goes into the users file, and then the main file is deleted. Seeding must recreate
// only the missing main file and leave the users file with its row untouched.
void tst_database::seedKeepsExistingFiles()
{
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    {
        QSqlQuery q(data.users());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO users (UserName) VALUES ('Νίκος')")));
    }
    Database::closeMain();
    Database::closeUsers();
    QVERIFY(QFile::remove(data.mainFile()));

    QString error;
    QVERIFY2(Database::seedFolder(data.folder(), &error), qPrintable(error));
    QVERIFY(data.reopen());
    // One CustomFields row shows the main file came back from the template with its seed rows.
    QCOMPARE(data.scalar(QStringLiteral("SELECT count(*) FROM CustomFields")).toInt(), 1);
    QSqlQuery q(data.users());
    QVERIFY(q.exec(QStringLiteral("SELECT UserName FROM users")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Νίκος"));
    // The copies are the user's to write.
    QVERIFY(QFileInfo(data.mainFile()).isWritable());
}

void tst_database::findFileIgnoresCase()
{
    QTemporaryDir dir;
    // The file on disk has an upper-case name, and the lookup uses lower case.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("KORDALIN.MDB")), "x"));
    // The result is the name as it stands on disk, not the name asked for.
    QCOMPARE(Database::findFile(dir.path(), QStringLiteral("kordalin.mdb")),
             QDir(dir.path()).filePath(QStringLiteral("KORDALIN.MDB")));
    // No match and a folder that does not exist both yield an empty string.
    QCOMPARE(Database::findFile(dir.path(), QStringLiteral("kordalinU.mdb")), QString());
    QCOMPARE(Database::findFile(dir.filePath(QStringLiteral("none")), QStringLiteral("x")),
             QString());
}

void tst_database::scriptsPerFile()
{
    // Scripts are chosen per file name. The users file gets exactly its schema and then its seed,
    // in that order, and none of the main file's scripts.
    const QStringList main = Templates::scripts(Database::MainFileName);
    const QStringList users = Templates::scripts(Database::UsersFileName);
    QVERIFY(main.contains(QStringLiteral(":/data/schema/Cards.sql")));
    QVERIFY(main.contains(QStringLiteral(":/data/seed/nameday.sql")));
    QCOMPARE(users, (QStringList{QStringLiteral(":/data/schema/kordalinU.sql"),
                                 QStringLiteral(":/data/seed/kordalinU.sql")}));
    for (const QString &s : main)
        QVERIFY2(!users.contains(s), qPrintable(s));
    // Schema before seed rows.
    QVERIFY(main.indexOf(QStringLiteral(":/data/schema/NameDay.sql")) <
            main.indexOf(QStringLiteral(":/data/seed/nameday.sql")));
}

void tst_database::values()
{
    // Dates bind as ISO text, and an invalid date binds as null.
    QCOMPARE(SqlValue::date(QDate(2024, 2, 29)).toString(), QStringLiteral("2024-02-29"));
    QVERIFY(SqlValue::date(QDate()).isNull());
    // time drops the seconds, while timeWithSeconds keeps them.
    QCOMPARE(SqlValue::time(QTime(9, 30, 15)).toString(), QStringLiteral("09:30"));
    QCOMPARE(SqlValue::timeWithSeconds(QTime(9, 30, 15)).toString(), QStringLiteral("09:30:15"));
    QCOMPARE(SqlValue::toDate(QStringLiteral("2024-02-29")), QDate(2024, 2, 29));
    // Parsing rejects days that do not exist, such as 30 February.
    QCOMPARE(SqlValue::toDate(QStringLiteral("2024-02-30")), QDate());
    QCOMPARE(SqlValue::toTime(QStringLiteral("09:30")), QTime(9, 30));
    QCOMPARE(SqlValue::toTime(QStringLiteral("09:30:15")), QTime(9, 30, 15));
    // A leading blank and a one-digit hour are accepted.
    QCOMPARE(SqlValue::toTime(QStringLiteral(" 9:05")), QTime(9, 5));
    // An hour past 23 and a non-digit both give an invalid time.
    QCOMPARE(SqlValue::toTime(QStringLiteral("25:00")), QTime());
    QCOMPARE(SqlValue::toTime(QStringLiteral("09:3x")), QTime());
    // A null variant reads as an empty string that is not null, and as 0.0.
    QCOMPARE(SqlValue::toText(QVariant()), QString(QStringLiteral("")));
    QVERIFY(!SqlValue::toText(QVariant()).isNull());
    QCOMPARE(SqlValue::toDouble(QVariant()), 0.0);
    // -1 reads as true, and a null variant reads as false.
    QVERIFY(SqlValue::toBool(-1));
    QVERIFY(!SqlValue::toBool(QVariant()));
    QVERIFY(!SqlValue::text(QString()).toString().isNull());

    // A null QString binds as Null unless it goes through SqlValue::text.
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    // The first value goes through SqlValue::text, and the second is a bare null QString, so the
    // two columns show the difference.
    QVERIFY(data.exec(QStringLiteral("INSERT INTO Cards (επωνυμο, ονομα) VALUES (?, ?)"),
                      {SqlValue::text(QString()), QString()}));
    QCOMPARE(data.scalar(QStringLiteral("SELECT επωνυμο IS NULL FROM Cards")).toInt(), 0);
    QCOMPARE(data.scalar(QStringLiteral("SELECT ονομα IS NULL FROM Cards")).toInt(), 1);
}

void tst_database::rollbackRestoresTheFile_data()
{
    // How the changed pages are kept, and how the transaction ends.
    QTest::addColumn<bool>("spill");
    QTest::addColumn<bool>("savepoint");
    QTest::addColumn<bool>("killed");
    QTest::newRow("pages held in memory") << false << false << false;
    QTest::newRow("pages written ahead into the file") << true << false << false;
    QTest::newRow("back to a savepoint, then all") << true << true << false;
    QTest::newRow("killed; the next open rolls back") << true << false << true;
}

// A journal of several MB restores the file byte for byte, whether the rollback comes at once
// or at the next open after a kill.
void tst_database::rollbackRestoresTheFile()
{
    QFETCH(bool, spill);
    QFETCH(bool, savepoint);
    QFETCH(bool, killed);
    QTemporaryDir dir;
    // QTemporaryDir removes the folder and the database when the test ends.
    const QString file = dir.filePath(QStringLiteral("rollback.db"));
    const QString name = QStringLiteral("rollback");
    // The guard closes the named connection on every exit, including the early return of a failed
    // QVERIFY.
    const auto cleanup = qScopeGuard([&] { Database::close(name); });
    QVERIFY(Database::open(name, file, Database::OpenMode::Create));
    {
        QSqlQuery q(QSqlDatabase::database(name));
        // Each of the 10000 rows holds 300 hex digits from 150 random bytes. The index on a makes
        // every update change index pages as well as table pages.
        QVERIFY(run(q, {QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT)"),
                        QStringLiteral("CREATE INDEX t_a ON t (a)"),
                        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                       "FROM n WHERE i < 10000) INSERT INTO t (a) SELECT "
                                       "hex(randomblob(150)) FROM n")}));
    }
    // The connection is closed before hashing so every page is on disk; this digest is what the
    // rollback must restore.
    Database::close(name);
    const QByteArray before = digestOf(file);
    QVERIFY(!before.isEmpty());

    // Every page changed: the journal holds the whole file, some 6 MB.
    const auto change = [&](QSqlQuery &q) {
        // Held as a job holds them: then only the restored pages in memory say what the
        // file holds, as a job's connection reads through its cache, not a map.
        Database::holdChangesInMemory(QSqlDatabase::database(name));
        QStringList statements;
        // A negative cache_size is a size in KiB, about 2 MB here. cache_spill 100 lets changed
        // pages be written into the file long before the transaction ends.
        if (spill)
            statements << QStringLiteral("PRAGMA cache_size = -2000")
                       << QStringLiteral("PRAGMA cache_spill = 100");
        // BEGIN IMMEDIATE takes the write lock at once, so the journal starts with the first
        // update.
        statements << QStringLiteral("BEGIN IMMEDIATE");
        if (savepoint)
            statements << QStringLiteral("SAVEPOINT part");
        statements << QStringLiteral("UPDATE t SET a = lower(a) || 'x'");
        if (savepoint)
            statements << QStringLiteral("ROLLBACK TO part")
                       << QStringLiteral("UPDATE t SET a = 'y' || a WHERE id % 3 = 0");
        return run(q, statements);
    };
    if (killed) {
        // The child makes the changes and kills itself, so neither ROLLBACK nor close runs in it.
        // _exit(1) on any failure skips the test framework's teardown in the child.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const bool opened = Database::open(name, file, Database::OpenMode::Existing);
            QSqlQuery q(QSqlDatabase::database(name));
            if (opened && change(q))
                ::kill(::getpid(), SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // Only a child that finished its changes dies by signal; an exit code means it failed
        // before the changes took effect.
        QVERIFY2(WIFSIGNALED(status), "the child changed the file before its kill");
        // The killed row spills, so the file already differs and the journal left behind is what
        // restores it.
        QVERIFY(QFile::exists(file + QStringLiteral("-journal")));
        QVERIFY(digestOf(file) != before);
        // The next read through this connection finds the leftover journal and rolls the file back
        // from it.
        QVERIFY(Database::open(name, file, Database::OpenMode::Existing));
    } else {
        QVERIFY(Database::open(name, file, Database::OpenMode::Existing));
        QSqlQuery q(QSqlDatabase::database(name));
        QVERIFY(change(q));
        // The size is compared against 4 << 20 = 4194304 bytes, so the journal must hold over 4
        // MiB of original pages.
        QCOMPARE(QFileInfo(file + QStringLiteral("-journal")).size() > 4 << 20, true);
        // Only with spilling do changed pages reach the file before the rollback.
        if (spill)
            QVERIFY(digestOf(file) != before);
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
    }
    QSqlQuery q(QSqlDatabase::database(name));
    // After a full rollback, no row carries the 'x' suffix or the 'y' prefix. That gives all 10000
    // rows with 10000 × 300 = 3000000 characters.
    QVERIFY(q.exec(QStringLiteral("SELECT count(*), sum(length(a)) FROM t WHERE a NOT LIKE '%x' "
                                  "AND a NOT LIKE 'y%'")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 10000);
    QCOMPARE(q.value(1).toInt(), 10000 * 300);
    // integrity_check returns the single row "ok" when the file and its index are consistent.
    QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
    Database::close(name);
    // The journal is gone after close, and the digest matches the one taken before the changes:
    // the file is restored byte for byte.
    QVERIFY(!QFile::exists(file + QStringLiteral("-journal")));
    QCOMPARE(digestOf(file), before);
}

QTEST_GUILESS_MAIN(tst_database)
#include "tst_database.moc"
