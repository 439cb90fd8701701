// One map of a data file shared by the process's connections: every connection reads what the
// file holds while another connection or another program grows it, cuts it or replaces it.
#include "data/Database.h"
#include "data/EngineHandle.h"
#include "data/SharedMap.h"
#include "platform/FileMap.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString Reference = QStringLiteral("reference");

bool exec(const QString &connection, const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (q.exec(sql))
        return true;
    qWarning() << sql << q.lastError().text();
    return false;
}

// What the rows hold, read whole: their count and a sum over every byte of their texts.
QString contents(const QString &connection)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!q.exec(QStringLiteral("SELECT count(*), total(length(t)), total(unicode(substr(t, 150))),"
                               " total(n) FROM rows")) ||
        !q.next())
        return QStringLiteral("failed: ") + q.lastError().text();
    return QStringLiteral("%1 %2 %3 %4")
        .arg(q.value(0).toLongLong())
        .arg(q.value(1).toDouble())
        .arg(q.value(2).toDouble())
        .arg(q.value(3).toDouble());
}

// `rows` rows of texts long enough that the file grows by pages, each row's own.
QString insertRows(int from, int rows)
{
    return QStringLiteral("WITH RECURSIVE k(n) AS (SELECT %1 UNION ALL SELECT n + 1 FROM k WHERE "
                          "n < %2) INSERT INTO rows (n, t) SELECT n, printf('%.200d', n * 7919) "
                          "FROM k")
        .arg(from)
        .arg(from + rows - 1);
}

// Another program's change: a child process writes through the engine alone and ends.
bool inAnotherProgram(const QString &file, const QByteArray &sql)
{
    const pid_t child = fork();
    if (child == 0) {
        sqlite3 *db = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(rc == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The pages of the map from `from` that the system holds in memory.
qsizetype heldPages(const FileMap::Mapped &map, qsizetype from, qsizetype pages)
{
    const qsizetype page = sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> held(size_t(pages), 0);
    if (mincore(const_cast<char *>(map.base) + from * page, size_t(pages * page), held.data()) != 0)
        return -1;
    return std::count_if(held.cbegin(), held.cend(), [](unsigned char h) { return (h & 1) != 0; });
}

// The kilobytes of a map that the process has entered, as the system counts them: the map whose
// line in smaps `is` tells.
qint64 enteredKb(const std::function<bool(const QByteArray &)> &is)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    bool inMap = false;
    for (QByteArray line = smaps.readLine(); !line.isEmpty(); line = smaps.readLine()) {
        // A map's own line begins with its range; the lines of its figures with a name.
        if (line.left(line.indexOf(' ')).contains('-'))
            inMap = is(line);
        else if (inMap && line.startsWith("Rss:"))
            return line.mid(4).trimmed().split(' ').constFirst().toLongLong();
    }
    return -1;
}

qint64 enteredKb(const FileMap::Mapped &map)
{
    const QByteArray start = QByteArray::number(quintptr(map.base), 16) + '-';
    return enteredKb([&start](const QByteArray &line) { return line.startsWith(start); });
}

// Of the one map of that file.
qint64 enteredKb(const QString &file)
{
    const QByteArray path = QFile::encodeName(file);
    return enteredKb([&path](const QByteArray &line) { return line.trimmed().endsWith(path); });
}

} // namespace

class tst_sharedmap : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void connectionsReadThroughOneMap();
    void readsFollowTheFileGrownAndCut();
    void aReplacedFileIsNotReadThroughTheOldMap();
    void theCachedPagesAreEnteredAndNoneRead();
    void aFileCutWhileItsPagesAreEnteredEndsNothing();
    void theEnteringWaitsWhileAListIsRead();

private:
    QTemporaryDir m_dir;
    QString m_file;
    QStringList m_connections;

    bool open(const QString &connection, bool mapped = true)
    {
        m_connections << connection;
        QString error;
        if (!Database::open(connection, m_file, Database::OpenMode::Existing, &error)) {
            qWarning() << error;
            return false;
        }
        return mapped || exec(connection, QStringLiteral("PRAGMA mmap_size = 0"));
    }
};

void tst_sharedmap::init()
{
    m_file = m_dir.filePath(QStringLiteral("shared.mdb"));
    QFile::remove(m_file);
    QVERIFY(Database::open(QStringLiteral("make"), m_file, Database::OpenMode::Create));
    QVERIFY(exec(QStringLiteral("make"), QStringLiteral("CREATE TABLE rows (n INTEGER, t TEXT)")));
    QVERIFY(exec(QStringLiteral("make"), insertRows(1, 4000)));
    Database::close(QStringLiteral("make"));
    // The rows as the file holds them, read through the engine's cache, never a map.
    QVERIFY(open(Reference, false));
}

void tst_sharedmap::cleanup()
{
    for (const QString &c : std::as_const(m_connections))
        Database::close(c);
    m_connections.clear();
    QCOMPARE(SharedMap::sharers(m_file), 0);
}

void tst_sharedmap::connectionsReadThroughOneMap()
{
    const QString expected = contents(Reference);
    QCOMPARE(SharedMap::sharers(m_file), 0);
    for (int k = 1; k <= 3; ++k) {
        QVERIFY(open(QStringLiteral("c%1").arg(k)));
        QCOMPARE(contents(QStringLiteral("c%1").arg(k)), expected);
        QCOMPARE(SharedMap::sharers(m_file), k);
    }
    Database::close(QStringLiteral("c1"));
    QCOMPARE(SharedMap::sharers(m_file), 2);
    // No map asked for: the file is let go, so a cold read can start from nothing.
    QVERIFY(exec(QStringLiteral("c2"), QStringLiteral("PRAGMA mmap_size = 0")));
    QVERIFY(exec(QStringLiteral("c3"), QStringLiteral("PRAGMA mmap_size = 0")));
    QCOMPARE(SharedMap::sharers(m_file), 0);
    QCOMPARE(contents(QStringLiteral("c2")), expected);
    QVERIFY(exec(QStringLiteral("c2"), QStringLiteral("PRAGMA mmap_size = 1000000000")));
    QCOMPARE(contents(QStringLiteral("c2")), expected);
    QCOMPARE(SharedMap::sharers(m_file), 1);
}

void tst_sharedmap::readsFollowTheFileGrownAndCut()
{
    QVERIFY(open(QStringLiteral("reader")));
    QVERIFY(open(QStringLiteral("writer")));
    const auto same = [this] {
        const QString expected = contents(Reference);
        return contents(QStringLiteral("reader")) == expected &&
               contents(QStringLiteral("writer")) == expected;
    };
    QVERIFY(same());
    const qint64 first = QFileInfo(m_file).size();

    // Grown by another connection of the program, then by another program.
    QVERIFY(exec(QStringLiteral("writer"), insertRows(4001, 20000)));
    QVERIFY(same());
    QVERIFY(inAnotherProgram(m_file, insertRows(24001, 20000).toUtf8()));
    QVERIFY(same());
    QVERIFY(QFileInfo(m_file).size() > 4 * first);

    // Cut by another program to less than the reader has read, then by the program's own
    // connection: no page past the file's end is read.
    QVERIFY(inAnotherProgram(m_file, "DELETE FROM rows WHERE n > 3000; VACUUM;"));
    QVERIFY(QFileInfo(m_file).size() < first);
    QVERIFY(same());
    QVERIFY(exec(QStringLiteral("writer"), insertRows(3001, 30000)));
    QVERIFY(same());
    QVERIFY(exec(QStringLiteral("writer"), QStringLiteral("DELETE FROM rows WHERE n > 100")));
    QVERIFY(exec(QStringLiteral("writer"), QStringLiteral("VACUUM")));
    QVERIFY(same());
    QVERIFY(exec(QStringLiteral("reader"), insertRows(101, 10000)));
    QVERIFY(same());
}

void tst_sharedmap::aReplacedFileIsNotReadThroughTheOldMap()
{
    QVERIFY(open(QStringLiteral("old")));
    const QString before = contents(QStringLiteral("old"));
    QCOMPARE(SharedMap::sharers(m_file), 1);

    // Another file of other rows takes the path, as a restore does.
    const QString other = m_dir.filePath(QStringLiteral("other.mdb"));
    QVERIFY(inAnotherProgram(other, "CREATE TABLE rows (n INTEGER, t TEXT);" +
                                        insertRows(500000, 9000).toUtf8()));
    QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(m_file).constData()) ==
            0);

    QVERIFY(open(QStringLiteral("new")));
    const QString after = contents(QStringLiteral("new"));
    QVERIFY2(after.startsWith(QStringLiteral("9000 ")), qPrintable(after));
    QCOMPARE(contents(QStringLiteral("old")), before);
    QCOMPARE(SharedMap::sharers(m_file), 1);
    QVERIFY(open(QStringLiteral("new2")));
    QCOMPARE(contents(QStringLiteral("new2")), after);
    QCOMPARE(SharedMap::sharers(m_file), 2);
    // The reference connection still has the old file open: closed before the path's map is
    // counted at cleanup.
}

void tst_sharedmap::theCachedPagesAreEnteredAndNoneRead()
{
    // A file of 256 pages, put out of memory, then its second half read back.
    const qsizetype page = sysconf(_SC_PAGESIZE);
    constexpr qsizetype Pages = 256;
    const QString path = m_dir.filePath(QStringLiteral("pages"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(QByteArray(Pages * page, 'k')) == Pages * page);
    QVERIFY(file.flush());
    QCOMPARE(fdatasync(file.handle()), 0);
    QCOMPARE(posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED), 0);
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.seek(Pages / 2 * page));
    QCOMPARE(file.readAll().size(), Pages / 2 * page);
    file.close();
    const std::optional<FileMap::Mapped> map =
        FileMap::map(QFile::encodeName(path), size_t(4 * Pages * page));
    QVERIFY(map);
    if (heldPages(*map, 0, Pages / 2) != 0 || heldPages(*map, Pages / 2, Pages / 2) != Pages / 2) {
        FileMap::unmap(*map);
        QSKIP("the system kept the pages put out of memory, or let the others go");
    }
    QCOMPARE(enteredKb(*map), 0);

    FileMap::enterCached(*map);
    // The pages held are in the map, less any the system let go meanwhile (a busy machine's
    // cache gives pages back at any moment); none was read from disk.
    const qsizetype stillHeld = heldPages(*map, Pages / 2, Pages / 2);
    QVERIFY(stillHeld > Pages / 4);
    QCOMPARE(enteredKb(*map), stillHeld * page / 1024);
    QCOMPARE(heldPages(*map, 0, Pages / 2), 0);
    FileMap::unmap(*map);
}

// A file cut (another program's VACUUM) while its pages are entered: a page past its new end is
// never read, and the program goes on; a read past the end outside the entering still ends it.
void tst_sharedmap::aFileCutWhileItsPagesAreEnteredEndsNothing()
{
    const qsizetype page = sysconf(_SC_PAGESIZE);
    const QString path = m_dir.filePath(QStringLiteral("cut"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(QByteArray(8 * page, 'k')) == 8 * page);
    file.close();
    const std::optional<FileMap::Mapped> map =
        FileMap::map(QFile::encodeName(path), size_t(8 * page));
    QVERIFY(map);
    QVERIFY(FileMap::touch(*map, 0, size_t(8 * page)));

    QVERIFY(file.resize(2 * page));
    QVERIFY(!FileMap::touch(*map, 0, size_t(8 * page)));
    QVERIFY(FileMap::touch(*map, 0, size_t(2 * page)));
    FileMap::enterCached(*map);
    FileMap::touchCached(*map);

    const pid_t child = fork();
    if (child == 0) {
        const volatile char past = map->base[4 * page];
        Q_UNUSED(past);
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY2(!WIFEXITED(status) || WEXITSTATUS(status) != 0, "a read past the end went on");
    FileMap::unmap(*map);
}

// While a list is read (a fill holds the entering back), the file's pages held in memory wait to
// be entered in its map: the list's readers waited on each run of it at every new block of memory.
void tst_sharedmap::theEnteringWaitsWhileAListIsRead()
{
    QVERIFY(open(QStringLiteral("mapped")));
    QVERIFY(exec(QStringLiteral("mapped"), QStringLiteral("SELECT n FROM rows LIMIT 1")));
    const qint64 before = enteredKb(m_file);
    const qint64 fileKb = QFileInfo(m_file).size() / 1024;
    QVERIFY2(before >= 0 && before < fileKb / 2, qPrintable(QString::number(before)));
    {
        const SharedMap::EnteringHeld reading;
        SharedMap::enterCached();
        QTest::qWait(300);
        QCOMPARE(enteredKb(m_file), before);
        QVERIFY(!SharedMap::entered(m_file));
    }
    // The system may have let some of the file's pages go since they were written.
    QTRY_VERIFY(enteredKb(m_file) > fileKb / 2);
    QTRY_VERIFY(SharedMap::entered(m_file));
}

QTEST_GUILESS_MAIN(tst_sharedmap)
#include "tst_sharedmap.moc"
