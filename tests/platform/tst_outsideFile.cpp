// Files from outside the program are opened without blocking and read only when they are regular
// files; our temporary files say whose they are, and a killed writer's are swept.
#include "platform/FileWrite.h"
#include "platform/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class tst_outsideFile : public QObject
{
    Q_OBJECT

private slots:
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void aKilledWritersLeftoverIsSwept();
    void leftoversOfRunningCopiesAreKept();
    void aStagingFolderGoesWhole();
    void aLongNameStillGetsItsTemporaryFile();
    void earlierVersionsLeftoversAreSweptOnceStale_data();
    void earlierVersionsLeftoversAreSweptOnceStale();
};

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The hidden files of the folder.
QStringList hidden(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
}

// A child that stages a file in the folder through the writer and is killed before its commit;
// its pid.
pid_t killedWriter(const QString &target)
{
    const pid_t child = ::fork();
    if (child == 0) {
        FileWrite::Staged staged(target);
        (void)staged.append("%PDF-1.4\n% a page and no end\n");
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

void tst_outsideFile::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("a file") << QStringLiteral("file") << QString();
    QTest::newRow("a link to a file") << QStringLiteral("link") << QString();
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("σωλήνωση (FIFO)");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("είναι φάκελος");
    QTest::newRow("a device") << QStringLiteral("device") << QStringLiteral("είναι συσκευή");
    QTest::newRow("too large") << QStringLiteral("large") << OutsideFile::tooLarge();
}

void tst_outsideFile::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QByteArray bytes = "BEGIN:VCARD\r\nEND:VCARD\r\n";
    const QString file = dir.filePath(QStringLiteral("a.vcf"));
    QVERIFY(writeFile(file, bytes));
    QString path = dir.filePath(QStringLiteral("b.vcf"));
    if (kind == QLatin1String("file") || kind == QLatin1String("large"))
        path = file;
    else if (kind == QLatin1String("link"))
        QCOMPARE(
            ::symlink(QFile::encodeName(file).constData(), QFile::encodeName(path).constData()), 0);
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("b.vcf")));
    else if (kind == QLatin1String("device"))
        path = QStringLiteral("/dev/zero");
    const qint64 limit = kind == QLatin1String("large") ? bytes.size() - 1 : 1024;

    // No writer ever opens the FIFO: a blocking open would never return, and the test would
    // end at its time limit rather than here.
    const OutsideFile::Bytes got = OutsideFile::read(path, limit);
    QFile opened(path);
    const QString openWhy = OutsideFile::open(opened);
    const OutsideFile::Bytes picture = OutsideFile::picture(path);
    const QString checked = OutsideFile::check(path);

    if (why.isEmpty()) {
        QVERIFY2(got.why.isEmpty(), qPrintable(got.why));
        QCOMPARE(got.bytes, bytes);
        QVERIFY(openWhy.isEmpty());
        QVERIFY(checked.isEmpty());
        QCOMPARE(opened.readAll(), bytes);
        QVERIFY(picture.why.contains(QStringLiteral("δεν είναι εικόνα")));
        return;
    }
    QVERIFY2(got.why.contains(why), qPrintable(got.why));
    QVERIFY(got.bytes.isEmpty());
    if (kind != QLatin1String("large")) {
        QVERIFY2(openWhy.contains(why), qPrintable(openWhy));
        QVERIFY2(checked.contains(why), qPrintable(checked));
        QVERIFY(!opened.isOpen());
        QVERIFY2(picture.why.contains(why), qPrintable(picture.why));
    }
}

// Labels to PDF killed while the PDF was written: the temporary file says whose it is and since
// when, and the next writer in that folder removes it before it writes.
void tst_outsideFile::aKilledWritersLeftoverIsSwept()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Ετικέτες 13-12-2026.pdf"));
    const pid_t child = killedWriter(target);
    const QStringList left = hidden(dir.path());
    QCOMPARE(left.size(), 1);
    const QString mark = FileWrite::markOfTemp(left.first());
    QVERIFY2(mark.startsWith(QStringLiteral("kordalin.%1.").arg(child)), qPrintable(left.first()));
    QVERIFY(left.first().startsWith(QStringLiteral(".Ετικέτες 13-12-2026.pdf.kordalin.")));
    QVERIFY(FileWrite::markGone(mark));

    QVERIFY(FileWrite::write(target, "%PDF-1.4\n%%EOF\n").isEmpty());
    QVERIFY(hidden(dir.path()).isEmpty());
    QCOMPARE(contentOf(target), QByteArray("%PDF-1.4\n%%EOF\n"));
}

// A copy that still runs keeps its temporary file, and so does one of another host, which we
// cannot ask; a killed copy's goes.
void tst_outsideFile::leftoversOfRunningCopiesAreKept()
{
    QTemporaryDir dir;
    int ready[2];
    int go[2];
    QCOMPARE(::pipe(ready), 0);
    QCOMPARE(::pipe(go), 0);
    const pid_t running = ::fork();
    QVERIFY(running >= 0);
    if (running == 0) {
        FileWrite::Staged staged(dir.filePath(QStringLiteral("running.pdf")));
        (void)staged.append("%PDF-1.4\n");
        (void)!::write(ready[1], "y", 1);
        char c = 0;
        (void)!::read(go[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
    const pid_t dead = killedWriter(dir.filePath(QStringLiteral("dead.pdf")));
    // The dead copy's pid on another host.
    const QString foreign =
        QStringLiteral(".x.pdf.kordalin.%1.another-host.20260101000000.a.tmp").arg(dead);
    QVERIFY(writeFile(dir.filePath(foreign), "x"));
    QCOMPARE(hidden(dir.path()).size(), 3);

    QCOMPARE(FileWrite::sweep(dir.path()), 1);
    QStringList left = hidden(dir.path());
    QCOMPARE(left.size(), 2);
    QVERIFY(left.contains(foreign));
    left.removeAll(foreign);
    QVERIFY(left.first().startsWith(QStringLiteral(".running.pdf.kordalin.%1.").arg(running)));

    (void)!::write(go[1], "x", 1);
    int status = 0;
    QCOMPARE(::waitpid(running, &status, 0), running);
    QCOMPARE(FileWrite::sweep(dir.path()), 1);
    QCOMPARE(hidden(dir.path()), QStringList{foreign});
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);
}

// A run's staged files go with their folder: out of sight at once when the run drops them, and
// a gone copy's folder taken by the sweep, while a running copy's and another host's stay.
void tst_outsideFile::aStagingFolderGoesWhole()
{
    QTemporaryDir dir;
    const auto folders = [&dir] {
        return QDir(dir.path())
            .entryList({QStringLiteral(".*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    auto staging = std::make_unique<FileWrite::StagingFolder>(dir.path());
    std::vector<std::unique_ptr<FileWrite::Staged>> files;
    for (int i = 0; i < 3; ++i) {
        files.push_back(staging->stage(dir.filePath(QStringLiteral("c%1.vcf").arg(i))));
        QVERIFY(files.back()->write("x").isEmpty());
    }
    QCOMPARE(folders().size(), 1);
    const QString ours = folders().first();
    QVERIFY(hidden(dir.path()).isEmpty());
    const pid_t dead = killedWriter(dir.filePath(QStringLiteral("dead.pdf")));
    const QString host = FileWrite::ownMark().section(QLatin1Char('.'), 2, 2);
    const QString gone =
        QStringLiteral(".kordalin.%1.%2.20260101000000.a.staging").arg(dead).arg(host);
    const QString foreign =
        QStringLiteral(".kordalin.%1.another-host.20260101000000.b.dropped").arg(dead);
    for (const QString &name : {gone, foreign}) {
        QVERIFY(QDir(dir.path()).mkdir(name));
        QVERIFY(writeFile(dir.filePath(name + QStringLiteral("/1.tmp")), "x"));
    }

    QCOMPARE(FileWrite::sweepStaging(dir.path()), 1);
    QVERIFY(!folders().contains(gone));
    QTRY_VERIFY(folders().size() == 2 && folders().contains(ours) && folders().contains(foreign));
    // Dropped by the run: no longer there under its name, and soon gone.
    staging->dropLater(std::move(files));
    QVERIFY(!folders().contains(ours));
    QTRY_COMPARE(folders(), QStringList{foreign});
    // Files staged after the drop get a folder of their own, which goes once they are in place.
    auto next = staging->stage(dir.filePath(QStringLiteral("c0.vcf")));
    QVERIFY(next->write("y").isEmpty());
    QVERIFY(next->commit().isEmpty());
    staging->done();
    QCOMPARE(folders(), QStringList{foreign});
    QCOMPARE(contentOf(dir.filePath(QStringLiteral("c0.vcf"))), QByteArray("y"));
}

// The mark makes the temporary name longer than the target's: a name near the file system's
// limit is still written.
void tst_outsideFile::aLongNameStillGetsItsTemporaryFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QString(123, QChar(0x03B1)) + QStringLiteral(".pdf"));
    QCOMPARE(QFile::encodeName(QFileInfo(target).fileName()).size(), 250);
    QVERIFY(FileWrite::write(target, "x").isEmpty());
    QCOMPARE(contentOf(target), QByteArray("x"));
    QVERIFY(hidden(dir.path()).isEmpty());
}

void tst_outsideFile::earlierVersionsLeftoversAreSweptOnceStale_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("ageSecs");
    QTest::addColumn<bool>("swept");
    const qint64 day = FileWrite::OldTempAgeSecs;
    const QString labels = QStringLiteral(".Ετικέτες 13-12-2026.pdf.");
    // The earlier writer's tail: a 64-bit random number in base 36.
    QTest::newRow("labels, two days")
        << labels + QStringLiteral("3w5e11264sgsg.tmp") << "file" << 2 * day << true;
    QTest::newRow("labels, a day and a minute")
        << labels + QStringLiteral("1y2p0ij32e8e7.tmp") << "file" << day + 60 << true;
    QTest::newRow("contact, eleven letters")
        << QStringLiteral(".a1b2.vcf.zik0zj1abcd.tmp") << "file" << 3 * day << true;
    QTest::newRow("labels, an hour: its writer may run")
        << labels + QStringLiteral("3w5e11264sgsg.tmp") << "file" << qint64(3600) << false;
    QTest::newRow("just under a day")
        << labels + QStringLiteral("3w5e11264sgsg.tmp") << "file" << day - 60 << false;
    QTest::newRow("a user's short tail")
        << QStringLiteral(".notes.old.tmp") << "file" << 2 * day << false;
    QTest::newRow("a capital in the tail")
        << QStringLiteral(".notes.3W5E11264SGSG.tmp") << "file" << 2 * day << false;
    QTest::newRow("not hidden") << QStringLiteral("notes.3w5e11264sgsg.tmp") << "file" << 2 * day
                                << false;
    QTest::newRow("no target") << QStringLiteral(".3w5e11264sgsg.tmp") << "file" << 2 * day
                               << false;
    QTest::newRow("a folder") << labels + QStringLiteral("3w5e11264sgsg.tmp") << "folder" << 2 * day
                              << false;
    QTest::newRow("a link") << labels + QStringLiteral("3w5e11264sgsg.tmp") << "link" << 2 * day
                            << false;
}

// What the writer of earlier versions left (its names carry no copy to ask) goes once nothing
// has touched it for a day; anything else of a like name stays.
void tst_outsideFile::earlierVersionsLeftoversAreSweptOnceStale()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(qint64, ageSecs);
    QFETCH(bool, swept);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QString linked = dir.filePath(QStringLiteral("linked.pdf"));
    QVERIFY(writeFile(linked, "%PDF-1.4\n"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(name));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(linked, path));
    else
        QVERIFY(writeFile(path, "%PDF-1.4\n% a page and no end\n"));
    // The entry itself made as old (a link, not what it points to).
    const struct timespec when[2] = {{::time(nullptr) - ageSecs, 0},
                                     {::time(nullptr) - ageSecs, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), when, AT_SYMLINK_NOFOLLOW),
             0);

    QCOMPARE(FileWrite::sweep(dir.path()), swept ? 1 : 0);
    QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), !swept);
    QCOMPARE(contentOf(linked), QByteArray("%PDF-1.4\n"));
}

QTEST_GUILESS_MAIN(tst_outsideFile)
#include "tst_outsideFile.moc"
