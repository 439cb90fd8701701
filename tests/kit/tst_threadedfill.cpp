// The threaded fill of long lists: every row in order, a stop keeps the first screenful, a
// failure says why, the read lock lasts the read alone, a file replaced between two fills is
// read anew, and the kept rows keep their order across blocks.
#include "data/Database.h"
#include "kit/ThreadedFill.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/TestData.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <thread>
#include <tuple>
#include <utility>

class tst_threadedfill : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsEveryRowInOrder_data();
    void readsEveryRowInOrder();
    void stopKeepsTheFirstScreenful();
    void failureSaysWhy();
    void writerIsNotKeptWaitingBetweenChunks();
    void sharedTextsKeepOneCopy();
    void replacedFileIsReadAnew();
    void slowFirstRowsKeepTheWindowAlive();
    void rowsKeepTheirOrderAcrossBlocks_data();
    void rowsKeepTheirOrderAcrossBlocks();
    void partsComeInTheirOrder_data();
    void partsComeInTheirOrder();
    void partsReadOneStateOfTheFile_data();
    void partsReadOneStateOfTheFile();
    void failedPartFailsTheFillAndHoldsNoLock();
    void ownWriteWaitingLetsThePartsEnd();
    void firstPartLocksOnceEveryPartIsOpen();
    void shortListIsReadAtOnce_data();
    void shortListIsReadAtOnce();

private:
    void seed(int rows);
    [[nodiscard]] static ThreadedFill::Read<int> codes(const QString &sql = {});
    // The codes from `from` up to `to`, after `wait` milliseconds on the reading thread and with
    // a pause of `pause` milliseconds after the first screenful.
    [[nodiscard]] static ThreadedFill::Read<int> codes(int from, int to, int wait = 0,
                                                       int pause = 0);
    // Takes what arrived into `got`, in order.
    [[nodiscard]] static ThreadedFill::Take<int> into(QList<int> &got);
    // Another copy's connection to the data file.
    [[nodiscard]] static QString openOtherCopy();
    // Runs the write on another copy's connection as soon as no read holds the file (within
    // 10 s): why it could not, or empty.
    [[nodiscard]] static QString writeOnceFree(const QString &copy, const QString &sql);
};

void tst_threadedfill::init()
{
    startFixture();
}

void tst_threadedfill::cleanup()
{
    finishFixture();
}

void tst_threadedfill::seed(int rows)
{
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM Cards")));
    QVERIFY(MainMod::gConn().transaction());
    for (int i = 1; i <= rows; ++i)
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (code, επωνυμο) VALUES (?, ?)"),
                             {i, QStringLiteral("Κάρτα %1").arg(i)}));
    QVERIFY(MainMod::gConn().commit());
}

ThreadedFill::Take<int> tst_threadedfill::into(QList<int> &got)
{
    return [&got](QList<QList<int>> &&arrived) {
        for (const QList<int> &block : std::as_const(arrived))
            got.append(block);
    };
}

ThreadedFill::Read<int> tst_threadedfill::codes(const QString &sql)
{
    return [sql](const QSqlDatabase &db, const ThreadedFill::Each<int> &each) {
        return Store::each(
            db, sql.isEmpty() ? QStringLiteral("SELECT code FROM Cards ORDER BY code") : sql, {},
            [](const QSqlQuery &q) { return q.value(0).toInt(); }, each);
    };
}

ThreadedFill::Read<int> tst_threadedfill::codes(int from, int to, int wait, int pause)
{
    return [from, to, wait, pause](const QSqlDatabase &db, const ThreadedFill::Each<int> &each) {
        QThread::msleep(wait);
        int read = 0;
        return codes(QStringLiteral("SELECT code FROM Cards WHERE code BETWEEN %1 AND %2 "
                                    "ORDER BY code")
                         .arg(from)
                         .arg(to))(db, [&](int &&code) {
            if (++read == ThreadedFill::RowsPerYield + 1)
                QThread::msleep(pause);
            return each(std::move(code));
        });
    };
}

QString tst_threadedfill::openOtherCopy()
{
    const QString other = QStringLiteral("otherCopy");
    QString error;
    [&] {
        QVERIFY2(Database::open(other, Database::fileOf(MainMod::gConn()),
                                Database::OpenMode::Existing, &error),
                 qPrintable(error));
    }();
    return other;
}

QString tst_threadedfill::writeOnceFree(const QString &copy, const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(copy, false));
    if (!q.exec(QStringLiteral("PRAGMA busy_timeout = 0")))
        return q.lastError().text();
    QElapsedTimer t;
    t.start();
    while (!q.exec(sql)) {
        if (t.elapsed() > 10000)
            return q.lastError().text();
        QThread::msleep(10);
    }
    return {};
}

void tst_threadedfill::readsEveryRowInOrder_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("none") << 0;
    QTest::newRow("less than a screenful") << ThreadedFill::RowsPerYield - 1;
    QTest::newRow("a few screenfuls") << 5 * ThreadedFill::RowsPerYield + 3;
    QTest::newRow("many screenfuls") << 50 * ThreadedFill::RowsPerYield + 7;
}

void tst_threadedfill::readsEveryRowInOrder()
{
    QFETCH(int, rows);
    seed(rows);
    FillGuard guard;
    QVERIFY(guard.begin());
    QList<int> got;
    // The steps the rows came in: takes with a turn of the events between them (a paint).
    int steps = 0;
    bool turned = true;
    QObject turns;
    QString error;
    // When the read itself ended, from before the fill began.
    QElapsedTimer sinceFill;
    std::atomic<qint64> readEnded = -1;
    sinceFill.start();
    const auto outcome = ThreadedFill::run<int>(
        MainMod::gConn(), guard, {[&](const QSqlDatabase &db, const ThreadedFill::Each<int> &each) {
            const auto read = codes()(db, each);
            readEnded = sinceFill.elapsed();
            return read;
        }},
        [&](QList<QList<int>> &&arrived) {
            if (std::exchange(turned, false)) {
                ++steps;
                QTimer::singleShot(0, &turns, [&turned] { turned = true; });
            }
            into(got)(std::move(arrived));
        },
        &error);
    QVERIFY(guard.end() == FillGuard::Then::Nothing);
    QVERIFY(outcome == ThreadedFill::Outcome::Complete);
    QVERIFY(error.isEmpty());
    QCOMPARE(got.size(), rows);
    for (int i = 0; i < rows; ++i)
        QCOMPARE(got.at(i), i + 1);
    // A short list shows in one step; so does a longer one read whole before the window would
    // show its first screenful (a busy machine that slowed the read proves nothing).
    if (rows < ThreadedFill::RowsPerYield || readEnded < ThreadedFill::MsWhole / 2)
        QCOMPARE(steps, 1);
}

void tst_threadedfill::stopKeepsTheFirstScreenful()
{
    seed(20 * ThreadedFill::RowsPerYield);
    FillGuard guard;
    QVERIFY(guard.begin());
    // Asked before anything arrived: the first screenful stays.
    guard.stop();
    QList<int> got;
    QString error;
    const auto outcome =
        ThreadedFill::run<int>(MainMod::gConn(), guard, {codes()}, into(got), &error);
    QVERIFY(outcome == ThreadedFill::Outcome::Stopped);
    QCOMPARE(got.size(), ThreadedFill::RowsPerYield);
    QCOMPARE(got.constLast(), ThreadedFill::RowsPerYield);
    // A close asked meanwhile follows the fill.
    QVERIFY(!guard.mayClose());
    QVERIFY(guard.end() == FillGuard::Then::Close);
}

void tst_threadedfill::failureSaysWhy()
{
    seed(3);
    FillGuard guard;
    QVERIFY(guard.begin());
    QString error;
    QList<int> got;
    const auto outcome = ThreadedFill::run<int>(
        MainMod::gConn(), guard, {codes(QStringLiteral("SELECT nothing FROM Cards"))}, into(got),
        &error);
    QVERIFY(outcome == ThreadedFill::Outcome::Failed);
    QVERIFY2(error.contains(QStringLiteral("nothing")), qPrintable(error));
    QVERIFY(got.isEmpty());
    QVERIFY(guard.end() == FillGuard::Then::Nothing);
}

void tst_threadedfill::writerIsNotKeptWaitingBetweenChunks()
{
    // The rows are read on the reading thread while the window takes what arrived: once the
    // read has ended, a write from another connection finds no read lock, whatever the window
    // still has to take.
    seed(30 * ThreadedFill::RowsPerYield);
    const QString other = openOtherCopy();
    FillGuard guard;
    QVERIFY(guard.begin());
    bool wrote = false;
    QString why;
    QString error;
    const auto outcome = ThreadedFill::run<int>(
        MainMod::gConn(), guard, {codes()},
        [&](QList<QList<int>> &&) {
            // The read may still run: the write goes in once it has ended, whatever the window
            // still has to take.
            if (!std::exchange(wrote, true))
                why = writeOnceFree(other,
                                    QStringLiteral("UPDATE Cards SET ονομα = 'x' WHERE code = 1"));
        },
        &error);
    QVERIFY(guard.end() == FillGuard::Then::Nothing);
    Database::close(other);
    QVERIFY(outcome == ThreadedFill::Outcome::Complete);
    QVERIFY(wrote);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

void tst_threadedfill::sharedTextsKeepOneCopy()
{
    ThreadedFill::SharedTexts shared;
    const QString a = shared(QStringLiteral("Αθήνα"));
    const QString b = shared(QString(QStringLiteral("Αθή")) + QStringLiteral("να"));
    QCOMPARE(b, a);
    QCOMPARE(b.constData(), a.constData());
    QVERIFY(shared(QStringLiteral("Πάτρα")).constData() != a.constData());
}

void tst_threadedfill::replacedFileIsReadAnew()
{
    // The reading connection is kept between fills; a compaction or a restored backup puts a
    // new file in the old one's place, and the next fill must read that, not the old one.
    seed(10);
    const auto fill = [] {
        FillGuard guard;
        [&] { QVERIFY(guard.begin()); }();
        QList<int> got;
        QString error;
        const auto outcome =
            ThreadedFill::run<int>(MainMod::gConn(), guard, {codes()}, into(got), &error);
        [&] { QVERIFY2(outcome == ThreadedFill::Outcome::Complete, qPrintable(error)); }();
        [&] { QVERIFY(guard.end() == FillGuard::Then::Nothing); }();
        return got.size();
    };
    QCOMPARE(fill(), 10);
    QCOMPARE(fill(), 10);

    const QString file = Database::fileOf(MainMod::gConn());
    const QString copy = QFileInfo(file).dir().filePath(QStringLiteral("replacement.mdb"));
    QVERIFY(m_data->exec(QStringLiteral("VACUUM INTO ?"), {copy}));
    {
        QString error;
        QVERIFY2(Database::open(QStringLiteral("replacement"), copy, Database::OpenMode::Existing,
                                &error),
                 qPrintable(error));
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("replacement"), false));
        QVERIFY(q.exec(QStringLiteral("DELETE FROM Cards WHERE code > 3")));
    }
    Database::close(QStringLiteral("replacement"));
    QVERIFY(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()) ==
            0);
    QCOMPARE(fill(), 3);
}

void tst_threadedfill::slowFirstRowsKeepTheWindowAlive()
{
    // A read that takes long to its first row (a sort, a hand-written statement): the window's
    // events run meanwhile, and the rows still arrive whole.
    seed(10);
    FillGuard guard;
    QVERIFY(guard.begin());
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
    tick.start(10);
    QList<int> got;
    QString error;
    const auto outcome = ThreadedFill::run<int>(
        MainMod::gConn(), guard, {[](const QSqlDatabase &db, const ThreadedFill::Each<int> &each) {
            QThread::msleep(400);
            return codes()(db, each);
        }},
        into(got), &error);
    tick.stop();
    QVERIFY(outcome == ThreadedFill::Outcome::Complete);
    QCOMPARE(got.size(), 10);
    // Events run at each yield (every 40 ms); before, none ran until the rows were in.
    QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
    QVERIFY(guard.end() == FillGuard::Then::Nothing);
}

void tst_threadedfill::rowsKeepTheirOrderAcrossBlocks_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("chunk");
    const int block = int(ThreadedFill::Rows<int>::BlockRows);
    QTest::newRow("none") << 0 << 64;
    QTest::newRow("one") << 1 << 64;
    QTest::newRow("a block less one, in screenfuls") << block - 1 << 64;
    QTest::newRow("a block exactly, whole") << block << block;
    QTest::newRow("two blocks and some, in odd chunks") << 2 * block + 5 << 1000;
}

void tst_threadedfill::rowsKeepTheirOrderAcrossBlocks()
{
    QFETCH(int, rows);
    QFETCH(int, chunk);
    ThreadedFill::Rows<int> kept;
    for (int from = 0; from < rows; from += chunk) {
        QList<int> arrived;
        for (int i = from; i < std::min(rows, from + chunk); ++i)
            arrived << i;
        kept.append(std::move(arrived));
    }
    QCOMPARE(kept.size(), rows);
    QCOMPARE(kept.isEmpty(), rows == 0);
    for (int i = 0; i < rows; ++i)
        QCOMPARE(kept.at(i), i);
    if (rows > 0)
        QCOMPARE(kept.constLast(), rows - 1);
    kept.clear();
    QVERIFY(kept.isEmpty());
}

void tst_threadedfill::partsComeInTheirOrder_data()
{
    // Each part's last code and how long it pauses after its first screenful: a later part that
    // ends first still comes after the parts before it.
    QTest::addColumn<QList<int>>("ends");
    QTest::addColumn<QList<int>>("pauses");
    const int many = 3 * int(ThreadedFill::Rows<int>::BlockRows);
    QTest::newRow("two halves") << QList<int>{many / 2, many} << QList<int>{0, 0};
    QTest::newRow("the first slow") << QList<int>{many / 2, many} << QList<int>{150, 0};
    QTest::newRow("an empty first") << QList<int>{0, 100} << QList<int>{0, 0};
    QTest::newRow("an empty last") << QList<int>{100, 100} << QList<int>{0, 0};
    QTest::newRow("three, the middle slow")
        << QList<int>{100, many - 10, many} << QList<int>{0, 150, 0};
    // More parts than readers: a reader takes the next part once it has read its own.
    QList<int> ends, pauses;
    for (int p = 1; p <= 9; ++p) {
        ends << many * p / 9;
        pauses << (p == 2 ? 150 : 0);
    }
    QTest::newRow("nine, more than the readers") << ends << pauses;
}

void tst_threadedfill::partsComeInTheirOrder()
{
    QFETCH(QList<int>, ends);
    QFETCH(QList<int>, pauses);
    seed(ends.constLast());
    ThreadedFill::Parts<int> parts;
    for (qsizetype p = 0; p < ends.size(); ++p)
        parts << codes(p == 0 ? 1 : ends.at(p - 1) + 1, ends.at(p), 0, pauses.at(p));
    FillGuard guard;
    QVERIFY(guard.begin());
    QList<int> got;
    QString error;
    const auto outcome = ThreadedFill::run<int>(MainMod::gConn(), guard, parts, into(got), &error);
    QVERIFY(guard.end() == FillGuard::Then::Nothing);
    QVERIFY2(outcome == ThreadedFill::Outcome::Complete, qPrintable(error));
    QCOMPARE(got.size(), ends.constLast());
    for (int i = 0; i < got.size(); ++i)
        QCOMPARE(got.at(i), i + 1);
}

void tst_threadedfill::partsReadOneStateOfTheFile_data()
{
    // The 200 codes in this many parts; each part but the first waits 300 ms before its
    // statement. Past the readers' count, a reader reads its later parts after its first.
    QTest::addColumn<int>("count");
    QTest::newRow("two parts") << 2;
    QTest::newRow("more parts than readers") << 8;
}

void tst_threadedfill::partsReadOneStateOfTheFile()
{
    // Another copy deletes the later parts' rows once the first rows have been taken, before
    // the later parts' readers reach their statements: the list shows the file as it was when
    // the fill began, whole, never the first part from before the change and the rest from after.
    QFETCH(int, count);
    ThreadedFill::Parts<int> parts;
    for (int p = 0; p < count; ++p)
        parts << codes(p * 200 / count + 1, (p + 1) * 200 / count, p == 0 ? 0 : 300);
    seed(200);
    const QString other = openOtherCopy();
    FillGuard guard;
    QVERIFY(guard.begin());
    QList<int> got;
    QString why = QStringLiteral("not tried");
    QString error;
    const auto outcome = ThreadedFill::run<int>(
        MainMod::gConn(), guard, parts,
        [&](QList<QList<int>> &&arrived) {
            const bool firstRows = got.isEmpty();
            into(got)(std::move(arrived));
            if (firstRows)
                why = writeOnceFree(other, QStringLiteral("DELETE FROM Cards WHERE code > 100"));
        },
        &error);
    QVERIFY(guard.end() == FillGuard::Then::Nothing);
    Database::close(other);
    QVERIFY2(outcome == ThreadedFill::Outcome::Complete, qPrintable(error));
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(got.size(), 200);
    QCOMPARE(got.constLast(), 200);
}

void tst_threadedfill::failedPartFailsTheFillAndHoldsNoLock()
{
    seed(300);
    for (const int failing : {0, 1}) {
        ThreadedFill::Parts<int> parts{codes(1, 150, 50), codes(151, 300)};
        parts[failing] = codes(QStringLiteral("SELECT nothing FROM Cards"));
        FillGuard guard;
        QVERIFY(guard.begin());
        QList<int> got;
        QString error;
        const auto outcome =
            ThreadedFill::run<int>(MainMod::gConn(), guard, parts, into(got), &error);
        QVERIFY(guard.end() == FillGuard::Then::Nothing);
        QVERIFY(outcome == ThreadedFill::Outcome::Failed);
        QVERIFY2(error.contains(QStringLiteral("nothing")), qPrintable(error));
        // No reader kept for the next fill is left in its transaction.
        QSqlQuery q(MainMod::gConn());
        QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next());
        const int wait = q.value(0).toInt();
        QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout = 0")));
        QVERIFY2(q.exec(QStringLiteral("UPDATE Cards SET ονομα = 'x' WHERE code = 1")),
                 qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(wait)));
    }
}

void tst_threadedfill::ownWriteWaitingLetsThePartsEnd()
{
    // The program's own write reaches its commit after the first part took its read lock and
    // before the second asked for its own: the second does not wait for that write, which waits
    // for the first part, which waits for the second; each goes in turn.
    seed(10);
    const QString file = Database::fileOf(MainMod::gConn());
    ThreadedFill::Detail::Snapshot snapshot(2);
    std::atomic<bool> leadBegan = false;
    std::atomic<bool> release = false;
    std::atomic<bool> go = false;
    std::thread lead([&] {
        ThreadedFill::OwnConnection own(file);
        snapshot.ready();
        [&] { QVERIFY2(snapshot.begin(own.db(), 0, own.error()).isEmpty(), "the first part"); }();
        leadBegan = true;
        while (!release)
            QThread::msleep(1);
        snapshot.end(own.db(), 0);
    });
    qint64 asked = -1;
    int counted = -1;
    std::thread second([&] {
        ThreadedFill::OwnConnection own(file);
        snapshot.ready();
        while (!go)
            QThread::msleep(1);
        QElapsedTimer t;
        t.start();
        const QString failure = snapshot.begin(own.db(), 1, own.error());
        asked = t.elapsed();
        [&] { QVERIFY2(failure.isEmpty(), qPrintable(failure)); }();
        // Its read waits for the write, which goes in once the first part has let go.
        QSqlQuery read(own.db());
        if (read.exec(QStringLiteral("SELECT count(*) FROM Cards WHERE ονομα = 'x'")) &&
            read.next())
            counted = read.value(0).toInt();
        read.finish();
        snapshot.end(own.db(), 1);
    });
    QTRY_VERIFY(leadBegan.load());
    QSqlQuery q(MainMod::gConn());
    QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout = 0")));
    QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QVERIFY(q.exec(QStringLiteral("UPDATE Cards SET ονομα = 'x' WHERE code = 1")));
    // Refused while the first part reads: the write now waits at its commit.
    QVERIFY(!q.exec(QStringLiteral("COMMIT")));
    go = true;
    QTRY_VERIFY(asked >= 0);
    release = true;
    lead.join();
    QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(Database::BusyTimeoutMs)));
    QVERIFY2(q.exec(QStringLiteral("COMMIT")), qPrintable(q.lastError().text()));
    second.join();
    QVERIFY2(asked < Database::BusyTimeoutMs / 2, qPrintable(QString::number(asked)));
    QCOMPARE(counted, 1);
}

void tst_threadedfill::firstPartLocksOnceEveryPartIsOpen()
{
    // Opening a connection reads the file: a part whose connection is not open yet would wait
    // behind the program's own write, itself waiting for the first part's lock. The first part
    // takes its lock only once every part's connection is open, so the write goes in meanwhile.
    seed(10);
    const QString file = Database::fileOf(MainMod::gConn());
    ThreadedFill::Detail::Snapshot snapshot(2);
    std::atomic<bool> leadOpen = false;
    std::thread lead([&] {
        ThreadedFill::OwnConnection own(file);
        snapshot.ready();
        leadOpen = true;
        std::ignore = snapshot.begin(own.db(), 0, own.error());
        snapshot.end(own.db(), 0);
    });
    QTRY_VERIFY(leadOpen.load());
    QThread::msleep(100);
    QSqlQuery q(MainMod::gConn());
    QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout = 0")));
    QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QVERIFY(q.exec(QStringLiteral("UPDATE Cards SET ονομα = 'y' WHERE code = 1")));
    const bool committed = q.exec(QStringLiteral("COMMIT"));
    QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(Database::BusyTimeoutMs)));
    std::thread second([&] {
        ThreadedFill::OwnConnection own(file);
        snapshot.ready();
        std::ignore = snapshot.begin(own.db(), 1, own.error());
        snapshot.end(own.db(), 1);
    });
    if (!committed)
        q.exec(QStringLiteral("COMMIT"));
    lead.join();
    second.join();
    QVERIFY2(committed, "the write waited for the first part's lock");
}

void tst_threadedfill::shortListIsReadAtOnce_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("msPerRow");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("atOnce");
    QTest::newRow("a few rows") << 10 << 0 << false << true;
    QTest::newRow("none") << 0 << 0 << false << true;
    QTest::newRow("past its moment") << 10 << 1 << false << false;
    QTest::newRow("file being written") << 10 << 0 << true << false;
}

void tst_threadedfill::shortListIsReadAtOnce()
{
    // A list known to be short is read on the window's own connection when it reads within its
    // moment; otherwise it is read on a reader, whole and once, and the window never waits for
    // another copy's write meanwhile.
    QFETCH(int, rows);
    QFETCH(int, msPerRow);
    QFETCH(bool, written);
    QFETCH(bool, atOnce);
    seed(rows);
    const QThread *window = QThread::currentThread();
    const QString other = openOtherCopy();
    QSqlQuery otherCopy(QSqlDatabase::database(other, false));
    // Another copy writes for 300 ms from the start of the fill.
    if (written)
        QVERIFY(otherCopy.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    QTimer endWrite;
    endWrite.setSingleShot(true);
    connect(&endWrite, &QTimer::timeout, this,
            [&otherCopy] { (void)otherCopy.exec(QStringLiteral("COMMIT")); });
    // What an idle loop waits here now, beside the fill's longest wait.
    const qint64 idle = written ? Support::idleGapMs() : 0;
    // A busy machine may take a short read past its moment now and then: one fill of a hundred
    // read at once proves the way.
    bool readAtOnce = false;
    for (int fill = 0; fill < (atOnce ? 100 : 1) && !readAtOnce; ++fill) {
        FillGuard guard;
        QVERIFY(guard.begin());
        std::atomic<int> onWindow = 0;
        std::atomic<int> onReader = 0;
        QList<int> got;
        QString error;
        endWrite.start(300);
        const Support::EventGap gap;
        const auto outcome = ThreadedFill::run<int>(
            MainMod::gConn(), guard,
            {[&](const QSqlDatabase &db, const ThreadedFill::Each<int> &each) {
                ++(QThread::currentThread() == window ? onWindow : onReader);
                return codes()(db, [&](int &&code) {
                    QThread::msleep(msPerRow);
                    return each(std::move(code));
                });
            }},
            into(got), &error, ThreadedFill::Expected::Short);
        const Support::Wait longest = gap.longest();
        QVERIFY(guard.end() == FillGuard::Then::Nothing);
        QVERIFY2(outcome == ThreadedFill::Outcome::Complete, qPrintable(error));
        QCOMPARE(got.size(), rows);
        for (int i = 0; i < rows; ++i)
            QCOMPARE(got.at(i), i + 1);
        readAtOnce = onWindow == 1 && onReader == 0;
        if (!atOnce)
            QCOMPARE(onReader.load(), 1);
        // The window's events ran while the other copy wrote: its own connection waited for
        // no lock.
        QString why;
        if (written)
            QVERIFY2(Support::liveAsIdle(longest, idle, &why), qPrintable(why));
    }
    QCOMPARE(readAtOnce, atOnce);
    Database::close(other);
    // The window's connection waits for a lock and runs a long statement as before.
    QSqlQuery q(MainMod::gConn());
    QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next());
    QCOMPARE(q.value(0).toInt(), Database::BusyTimeoutMs);
    QVERIFY(q.exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM "
                                  "c WHERE x < 1000000) SELECT count(*) FROM c")) &&
            q.next());
    QCOMPARE(q.value(0).toInt(), 1000000);
}

QTEST_MAIN(tst_threadedfill)
#include "tst_threadedfill.moc"
