/*
 * Checks that each way FileWrite replaces a file syncs the temporary file before renaming it onto
 * the target, and syncs the folder after. fsync, fdatasync and rename are defined here with C
 * linkage, so the process reaches these first. Each one appends an Event to g_events under g_lock,
 * then forwards to the C library's definition. The test writes the target once and clears the log,
 * then runs one writer from the data rows. It then finds the rename onto the target and looks for
 * the two syncs on either side of it.
 */
#include "platform/FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

// A write that survives a power cut: the file's bytes reach the disk before it takes the
// target's name, and the folder's entry after. The system's calls are watched as they are
// made: this program's fsync and rename stand in front of the C library's and pass each on.
namespace {

struct Event
{
    QString what; // "sync" or "rename"
    QString path; // the file or folder synced; the name a rename gives
    QString from; // the name a rename takes away
};

// Guards g_events, because the interposed calls may come from any thread, and the test reads the
// list under it too.
std::mutex g_lock;
QList<Event> g_events;

// Resolves a descriptor to its path through the Linux /proc/self/fd link, so a synced file or
// folder can be matched by name.
QString pathOf(int fd)
{
    char buffer[4096];
    const QByteArray link = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    // readlink writes no terminating null, so one byte is kept spare and the length n is passed
    // on; a failure or zero length gives an empty path.
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer - 1);
    return n > 0 ? QString::fromLocal8Bit(buffer, n) : QString();
}

void record(Event e)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    g_events << std::move(e);
}

template<typename F> F next(const char *name)
{
    // RTLD_NEXT looks up the next definition after this program's, so calls pass on to the C
    // library instead of coming back here.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    // A function-local static, looked up once on the first call.
    static const auto real = next<int (*)(int)>("fsync");
    record({QStringLiteral("sync"), pathOf(fd), {}});
    return real(fd);
}

// fdatasync counts as a sync too, so either call satisfies the test.
extern "C" int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    record({QStringLiteral("sync"), pathOf(fd), {}});
    return real(fd);
}

extern "C" int rename(const char *from, const char *to)
{
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    // Both names are made absolute, so they compare with the absolute target and with the path
    // recorded for the temporary file.
    record({QStringLiteral("rename"), QFileInfo(QString::fromLocal8Bit(to)).absoluteFilePath(),
            QFileInfo(QString::fromLocal8Bit(from)).absoluteFilePath()});
    return real(from, to);
}

class tst_durablewrite : public QObject
{
    Q_OBJECT

private slots:
    void theFileIsSyncedBeforeItTakesItsNameAndTheFolderAfter_data();
    void theFileIsSyncedBeforeItTakesItsNameAndTheFolderAfter();
};

using Writer = QString (*)(const QString &target);
// Lets a plain function pointer sit in a QTest column; the captureless lambdas below convert to
// it.
Q_DECLARE_METATYPE(Writer)

void tst_durablewrite::theFileIsSyncedBeforeItTakesItsNameAndTheFolderAfter_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::newRow("a whole file") << Writer(
        [](const QString &target) { return FileWrite::write(target, QByteArrayLiteral("whole")); });
    QTest::newRow("staged, then committed") << Writer([](const QString &target) {
        FileWrite::Staged staged(target);
        const QString error = staged.write(QByteArrayLiteral("staged"));
        return error.isEmpty() ? staged.commit() : error;
    });
    QTest::newRow("in parts") << Writer([](const QString &target) {
        FileWrite::Staged staged(target);
        for (const char *part : {"one ", "two ", "three"})
            if (const QString error = staged.append(QByteArray(part)); !error.isEmpty())
                return error;
        return staged.commit();
    });
    QTest::newRow("sealed, then committed") << Writer([](const QString &target) {
        FileWrite::Staged staged(target);
        QString error = staged.write(QByteArrayLiteral("sealed"));
        if (error.isEmpty())
            error = staged.seal();
        return error.isEmpty() ? staged.commit() : error;
    });
    QTest::newRow("written by its maker") << Writer([](const QString &target) {
        FileWrite::Staged staged(target);
        // The writer fills the temporary file through its own QFile, so commit must sync a file it
        // did not write.
        QFile made(staged.tempPath());
        if (!made.open(QIODevice::WriteOnly) || made.write("made") != 4)
            return made.errorString();
        made.close();
        return staged.commit();
    });
}

void tst_durablewrite::theFileIsSyncedBeforeItTakesItsNameAndTheFolderAfter()
{
    QFETCH(Writer, writer);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The path is canonical, so the folder and target match the paths /proc reports for synced
    // descriptors.
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString target = folder + QStringLiteral("/letter.rtf");
    // The target already exists, so the rename replaces a file. The log is cleared after this
    // write, so its calls do not count.
    QVERIFY(FileWrite::write(target, QByteArrayLiteral("old")).isEmpty());
    {
        const std::lock_guard<std::mutex> hold(g_lock);
        g_events.clear();
    }
    QCOMPARE(writer(target), QString());
    QList<Event> events;
    {
        const std::lock_guard<std::mutex> hold(g_lock);
        events = g_events;
    }
    QStringList seen;
    for (const Event &e : events)
        seen << e.what + QLatin1Char(' ') + e.from + QLatin1Char(' ') + e.path;
    const QString told = seen.join(QLatin1Char('\n'));

    // The last rename onto the target wins, and its source is taken as the temporary file.
    qsizetype renamed = -1;
    for (qsizetype i = 0; i < events.size(); ++i)
        if (events[i].what == QStringLiteral("rename") && events[i].path == target)
            renamed = i;
    QVERIFY2(renamed >= 0, qPrintable(told));
    const QString temp = events[renamed].from;
    bool fileSynced = false;
    // Only syncs before the rename count for the file, and only syncs after it count for the
    // folder.
    for (qsizetype i = 0; i < renamed; ++i)
        fileSynced =
            fileSynced || (events[i].what == QStringLiteral("sync") && events[i].path == temp);
    QVERIFY2(fileSynced,
             qPrintable(QStringLiteral("the file is not synced before its rename:\n") + told));
    bool folderSynced = false;
    for (qsizetype i = renamed + 1; i < events.size(); ++i)
        folderSynced =
            folderSynced || (events[i].what == QStringLiteral("sync") && events[i].path == folder);
    QVERIFY2(folderSynced,
             qPrintable(QStringLiteral("the folder is not synced after it:\n") + told));
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The target no longer holds "old", so the replacement took place.
    QVERIFY(written.readAll() != "old");
}

QTEST_MAIN(tst_durablewrite)
#include "tst_durablewrite.moc"
