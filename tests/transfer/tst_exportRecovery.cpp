// The contacts folder export as one unit: killed at each of its phases in a forked child, the
// next start or run leaves the folder and the cards in agreement, with no temporary file; the
// start's finishing of it may be stopped and goes on at the next start; what a stopped or
// killed run staged goes without holding the next start; files that are not regular files in
// the folder are named and never waited on.
#include "data/ContactsIntent.h"
#include "kit/ChildWindow.h"
#include "kit/OffThread.h"
#include "platform/Settings.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "support/ScriptedUi.h"
#include "support/Support.h"
#include "support/TestData.h"
#include "support/WindowFixture.h"
#include "transfer/ContactSync.h"
#include "transfer/ContactsFolder.h"
#include "transfer/ContactsRecovery.h"
#include "transfer/TransferCommands.h"
#include "transfer/frmImport.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <QToolButton>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

class tst_exportRecovery : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void killedExportIsFinishedOrUndone_data();
    void killedExportIsFinishedOrUndone();
    void stagedFilesOfAStoppedExportNeverHoldTheStart_data();
    void stagedFilesOfAStoppedExportNeverHoldTheStart();
    void fifoInTheFolderIsNamedAndSkipped();
    void strangeFilesAreNamedAndTheExportFails();
    void contactSwappedForAFifoAfterTheListing_data();
    void contactSwappedForAFifoAfterTheListing();
    void nameNotInUtf8IsReadOrNamed();

private:
    [[nodiscard]] QString root() const { return m_dir->path() + QStringLiteral("/contacts"); }
    void write(const QString &name, const QByteArray &bytes);
    // Every file of the folder that is not hidden, with its bytes.
    [[nodiscard]] QMap<QString, QByteArray> visible() const;
    // The hidden entries of the top folder: our temporary files and staging folders.
    [[nodiscard]] QStringList hidden() const;
    // Every file under the folder, hidden ones and those in hidden folders too.
    [[nodiscard]] int allFiles() const;
    // The folder as the record of an export says it will be once finished: each staged file's
    // bytes in its place, each removed file gone.
    [[nodiscard]] QMap<QString, QByteArray> recordedOutcome();
    [[nodiscard]] int count(const QString &sql);
    // The card links and the queue against the UIDs the folder holds; empty when they agree.
    [[nodiscard]] QString disagreement();

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Linked cards whose contacts say otherwise, each in a file of its own.
constexpr int Linked = 150;
// Queued contacts of deleted cards, each alone in its file: their files are removed.
constexpr int Deleted = 3;
// Cards without a contact: new files.
constexpr int Added = 2;

QByteArray contact(const QString &uid, const QString &surname)
{
    return (QStringLiteral("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:") + uid +
            QStringLiteral("\r\nFN:x\r\nN:") + surname + QStringLiteral(";;;;\r\nEND:VCARD\r\n"))
        .toUtf8();
}

const QString Sealing = QStringLiteral("Αποθήκευση των αρχείων των επαφών");
const QString Recording = QStringLiteral("Καταγραφή των αλλαγών");

} // namespace

void tst_exportRecovery::init()
{
    startFixture();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("contacts")));
    Settings::set(QStringLiteral("Contacts"), QStringLiteral("Folder"), root());
}

void tst_exportRecovery::cleanup()
{
    m_dir.reset();
    finishFixture();
}

void tst_exportRecovery::write(const QString &name, const QByteArray &bytes)
{
    QFile f(root() + QLatin1Char('/') + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QMap<QString, QByteArray> tst_exportRecovery::visible() const
{
    QMap<QString, QByteArray> out;
    for (const QString &name : QDir(root()).entryList(QDir::Files, QDir::Name)) {
        QFile f(root() + QLatin1Char('/') + name);
        out.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unread"));
    }
    return out;
}

QStringList tst_exportRecovery::hidden() const
{
    return QDir(root()).entryList({QStringLiteral(".*")},
                                  QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

int tst_exportRecovery::allFiles() const
{
    int n = 0;
    QDirIterator it(root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    for (; it.hasNext(); it.next())
        ++n;
    return n;
}

QMap<QString, QByteArray> tst_exportRecovery::recordedOutcome()
{
    QMap<QString, QByteArray> out = visible();
    QSqlQuery q(MainMod::gConn());
    q.exec(QStringLiteral("SELECT Temp, Target FROM ContactsIntent"));
    while (q.next()) {
        const QString name = QFileInfo(q.value(1).toString()).fileName();
        QFile staged(q.value(0).toString());
        if (q.value(0).toString().isEmpty())
            out.remove(name);
        else if (staged.open(QIODevice::ReadOnly))
            out.insert(name, staged.readAll());
    }
    return out;
}

int tst_exportRecovery::count(const QString &sql)
{
    return m_data->scalar(sql).toInt();
}

QString tst_exportRecovery::disagreement()
{
    QSet<QString> inFolder;
    static const QRegularExpression uid(QStringLiteral("^UID:(.*)$"),
                                        QRegularExpression::MultilineOption);
    for (const QByteArray &bytes : visible()) {
        auto it = uid.globalMatch(QString::fromUtf8(bytes).remove(QLatin1Char('\r')));
        while (it.hasNext())
            inFolder << it.next().captured(1);
    }
    QSet<QString> linked;
    QSet<QString> queued;
    QSqlQuery q(MainMod::gConn());
    q.exec(QStringLiteral("SELECT outlookEntryId FROM Cards WHERE outlookEntryId <> ''"));
    while (q.next())
        linked << q.value(0).toString();
    q.exec(QStringLiteral("SELECT EntryID FROM ToBeDeleted"));
    while (q.next())
        queued << q.value(0).toString();
    QStringList said;
    for (const QString &l : std::as_const(linked))
        if (!inFolder.contains(l))
            said << QStringLiteral("card linked to a missing contact ") + l;
    // A contact no card links to must be on its way out, or an import brings it back.
    for (const QString &u : std::as_const(inFolder))
        if (!linked.contains(u) && !queued.contains(u))
            said << QStringLiteral("contact of no card ") + u;
    return said.join(QLatin1Char('\n'));
}

void tst_exportRecovery::killedExportIsFinishedOrUndone_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<QString>("recovery");
    const QString finishing = ContactSync::finishingHeading();
    const int renames = Linked + Added;
    QTest::newRow("syncing the staged files") << Sealing << 40 << false << "start";
    QTest::newRow("recording") << Recording << 0 << false << "start";
    QTest::newRow("at the commit") << QString() << 0 << false << "start";
    QTest::newRow("after the commit") << finishing << 0 << true << "start";
    QTest::newRow("between renames") << finishing << 40 << true << "start";
    QTest::newRow("between removals") << finishing << renames + 1 << true << "start";
    QTest::newRow("between renames, stopped, then the next start finishes it")
        << finishing << 40 << true << "stopped start";
    QTest::newRow("between renames, next import") << finishing << 40 << true << "import";
    QTest::newRow("between removals, next export") << finishing << renames + 2 << true << "export";
    QTest::newRow("before the commit, next export") << Sealing << 40 << false << "export";
    // The queued contacts are still in the folder: the import makes no card of them.
    QTest::newRow("before the commit, next import") << Sealing << 40 << false << "import";
}

void tst_exportRecovery::killedExportIsFinishedOrUndone()
{
    QFETCH(QString, heading);
    QFETCH(int, at);
    QFETCH(bool, committed);
    QFETCH(QString, recovery);
    QVERIFY(m_data->exec(
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
            "INSERT INTO Cards (επωνυμο, outlookEntryId) SELECT 'Νέο ' || i, 'u' || i "
            "FROM k"),
        {Linked}));
    for (int i = 1; i <= Linked; ++i)
        write(QStringLiteral("f%1.vcf").arg(i, 3, 10, QLatin1Char('0')),
              contact(QStringLiteral("u%1").arg(i), QStringLiteral("Παλιό %1").arg(i)));
    for (int i = 1; i <= Deleted; ++i) {
        write(QStringLiteral("d%1.vcf").arg(i),
              contact(QStringLiteral("d%1").arg(i), QStringLiteral("Σβήνεται")));
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO ToBeDeleted (EntryID) VALUES (?)"),
                             {QStringLiteral("d%1").arg(i)}));
    }
    for (int i = 1; i <= Added; ++i)
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES (?)"),
                             {QStringLiteral("Καινούριο %1").arg(i)}));
    const auto before = visible();
    QVERIFY(disagreement().isEmpty());

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const auto run = ContactSync::exportCards(
            MainMod::gConn(), root(),
            [&](qint64 done, qint64, const QString &step) {
                if (step == heading && done == at)
                    ::raise(SIGKILL);
                return true;
            },
            [&] {
                if (heading.isEmpty())
                    ::raise(SIGKILL);
                return true;
            });
        ::_exit(run.ok() ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "killed where asked");
    // Killed half way: before the commit its temporary files, after it its record.
    if (!committed)
        QVERIFY(!hidden().isEmpty());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ContactsIntent")) > 0, committed);

    if (recovery == QLatin1String("start")) {
        frmImport::recoverAtStart();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    } else if (recovery == QLatin1String("stopped start")) {
        const QMap<QString, QByteArray> outcome = recordedOutcome();
        const int recorded = count(QStringLiteral("SELECT COUNT(*) FROM ContactsIntent"));
        // Stopped between its renames, as the progress window's "Ακύρωση" stops it: the steps
        // done are on the disk and forgotten, the rest recorded as they were.
        const int stopAt = 60;
        const auto stopped = ContactsRecovery::finish(
            MainMod::gConn(), [](qint64 done, qint64) { return done < stopAt; });
        QCOMPARE(stopped.error, ContactsFolder::stoppedText());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ContactsIntent")), recorded - stopAt);
        QVERIFY(recordedOutcome() == outcome);
        QVERIFY(!hidden().isEmpty());
        // The next start finishes it, in a progress window that offers "Ακύρωση".
        struct Offered : QObject
        {
            bool cancel = false;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Show &&
                    watched->objectName() == QLatin1String("frmPGB"))
                    if (auto *b = watched->findChild<QPushButton *>(QStringLiteral("cmdCancel")))
                        cancel = cancel || (b->isVisibleTo(static_cast<QWidget *>(watched)) &&
                                            b->isEnabled());
                return false;
            }
        } offered;
        qApp->installEventFilter(&offered);
        frmImport::recoverAtStart();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        qApp->removeEventFilter(&offered);
        QVERIFY(offered.cancel);
        QVERIFY(visible() == outcome);
    } else if (recovery == QLatin1String("import")) {
        const auto run = ContactSync::importContacts(MainMod::gConn(), root(), {});
        QVERIFY2(run.ok(), qPrintable(run.error));
    } else {
        const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
        QVERIFY2(run.ok(), qPrintable(run.error));
    }

    // What was staged goes on a thread of its own.
    QTRY_COMPARE(hidden(), QStringList());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ContactsIntent")), 0);
    const QString differs = disagreement();
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    const int queued = count(QStringLiteral("SELECT COUNT(*) FROM ToBeDeleted"));
    if (recovery != QLatin1String("export") && !committed) {
        // Undone: the folder as it was, the queue kept for the next export.
        QVERIFY(visible() == before);
        QCOMPARE(queued, Deleted);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Cards WHERE outlookEntryId <> ''")),
                 Linked);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Cards")), Linked + Added);
        return;
    }
    // Finished: deleted contacts gone for good, the cards written, the new ones linked.
    QCOMPARE(queued, 0);
    const auto after = visible();
    for (int i = 1; i <= Deleted; ++i)
        QVERIFY(!after.contains(QStringLiteral("d%1.vcf").arg(i)));
    QCOMPARE(after.size(), Linked + Added);
    QVERIFY(after.value(QStringLiteral("f001.vcf")).contains("N:Νέο 1;"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Cards WHERE outlookEntryId <> ''")),
             Linked + Added);
}

void tst_exportRecovery::stagedFilesOfAStoppedExportNeverHoldTheStart_data()
{
    QTest::addColumn<bool>("killed");
    // «Ναι» to stopping the job and closing the program: the run drops what it staged, and the
    // program ends before the files are gone.
    QTest::newRow("stopped and closed") << false;
    QTest::newRow("killed") << true;
}

// An export of many new cards stopped as its files were to be synced, in a forked child that
// ends at once: the next start, through the main window's own start, stays as live as an idle
// loop and the files are gone within moments. Enough files that removing them on the window's
// thread fails even the address checker's wider bound.
void tst_exportRecovery::stagedFilesOfAStoppedExportNeverHoldTheStart()
{
    QFETCH(bool, killed);
    const int n = 20000;
    QVERIFY(m_data->exec(
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
            "INSERT INTO Cards (επωνυμο) SELECT 'Νέο ' || i FROM k"),
        {n}));
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const auto run = ContactSync::exportCards(MainMod::gConn(), root(),
                                                  [&](qint64, qint64 total, const QString &step) {
                                                      if (step == Sealing && total > 0 && killed)
                                                          ::raise(SIGKILL);
                                                      return step != Sealing || total == 0;
                                                  });
        // The program ends as soon as the job has: whatever is not removed by now stays.
        ::raise(SIGKILL);
        ::_exit(run.ok() ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    const int left = allFiles();
    QVERIFY2(left > n / 2, qPrintable(QString::number(left)));
    QCOMPARE(visible().size(), 0);

    settledUser();
    TransferCommands::registerCommands();
    const qint64 idle = Support::idleGapMs();
    std::unique_ptr<Support::EventGap> gap;
    // From the main window's first paint, behind which its start-up commands run, as the
    // program starts.
    struct FirstPaint : QObject
    {
        std::unique_ptr<Support::EventGap> *gap = nullptr;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !*gap)
                *gap = std::make_unique<Support::EventGap>();
            return false;
        }
    } painted;
    painted.gap = &gap;
    QPointer<MDIMain> main = new MDIMain;
    QVERIFY(main->Load(MDIMain::StartUpWindows::AfterFirstPaint));
    main->mdiArea()->viewport()->installEventFilter(&painted);
    main->show();
    // The top folder's listing alone is looked at meanwhile: the test's own walk of every
    // file would be a wait of the window's thread.
    QTRY_VERIFY_WITH_TIMEOUT(gap && hidden().isEmpty(), 30000);
    const Support::Wait longest = gap->longest();
    QCOMPARE(allFiles(), 0);
    QString why;
    QVERIFY2(Support::liveAsIdle(longest, idle, &why), qPrintable(why));
    qInfo("%d staged files left: %s", left, qPrintable(why));
    delete main;
}

void tst_exportRecovery::fifoInTheFolderIsNamedAndSkipped()
{
    write(QStringLiteral("a.vcf"), contact(QStringLiteral("u1"), QStringLiteral("Άλφα")));
    QCOMPARE(::mkfifo(QFile::encodeName(root() + QStringLiteral("/b.vcf")).constData(), 0600), 0);
    // A blocking open of the FIFO never returns: the test's time limit is what catches it.
    const auto run = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(run.value->added, 1);
    const QString said = ContactSync::summary(*run.value);
    QVERIFY2(said.contains(QStringLiteral("b.vcf: είναι σωλήνωση (FIFO)")), qPrintable(said));
    // The export leaves it as it is, and says so.
    const auto exported = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(exported.ok(), qPrintable(exported.error));
    QVERIFY(ContactSync::summary(*exported.value).contains(QStringLiteral("b.vcf")));
    struct stat info
    {
    };
    QCOMPARE(::lstat(QFile::encodeName(root() + QStringLiteral("/b.vcf")).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
}

// Every entry that is no regular file is named by what it is, in Greek, and counted; cards the
// export then leaves alone make its closing message a failure, never a success.
void tst_exportRecovery::strangeFilesAreNamedAndTheExportFails()
{
    write(QStringLiteral("a.vcf"), contact(QStringLiteral("u1"), QStringLiteral("Άλφα")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο, outlookEntryId) VALUES "
                                        "('Άλφα', 'u1'), ('Βήτα', 'u2')")));
    const auto at = [this](const char *name) {
        return QFile::encodeName(root() + QLatin1Char('/') + QString::fromLatin1(name));
    };
    QCOMPARE(::mkfifo(at("fifo.vcf").constData(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(sock >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = at("socket.vcf");
    QVERIFY(size_t(socketPath.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    QCOMPARE(::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    QCOMPARE(::symlink("loop2.vcf", at("loop1.vcf").constData()), 0);
    QCOMPARE(::symlink("loop1.vcf", at("loop2.vcf").constData()), 0);
    QCOMPARE(::symlink("/dev/null", at("device.vcf").constData()), 0);
    QCOMPARE(::symlink("missing", at("nowhere.vcf").constData()), 0);
    const QMap<QString, QString> expected{
        {QStringLiteral("device.vcf"), QStringLiteral("είναι συσκευή")},
        {QStringLiteral("fifo.vcf"), QStringLiteral("είναι σωλήνωση (FIFO)")},
        {QStringLiteral("loop1.vcf"), QStringLiteral("οδηγεί σε κύκλο")},
        {QStringLiteral("loop2.vcf"), QStringLiteral("οδηγεί σε κύκλο")},
        {QStringLiteral("nowhere.vcf"), QStringLiteral("σε αρχείο που δεν υπάρχει")},
        {QStringLiteral("socket.vcf"), QStringLiteral("είναι υποδοχή (socket)")}};

    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    ::close(sock);
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(run.value->unreadFiles.size(), expected.size());
    for (const QString &line : run.value->unreadFiles) {
        const QString name = line.section(QStringLiteral(": "), 0, 0);
        QVERIFY2(line.contains(expected.value(name, QStringLiteral("-"))), qPrintable(line));
    }
    QVERIFY(ContactSync::notExported(*run.value) > 0);

    // The window says it as a failure, with the count.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET ονομα = 'νέο'")));
    frmImport::bringForward();
    auto *w = ChildWindow::find<frmImport>();
    QVERIFY(w);
    const qsizetype before = m_home->ui().messages().size();
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    w->findChild<QToolButton *>(QStringLiteral("Command2"))->click();
    QTRY_COMPARE(m_home->ui().messages().size(), before + 2);
    const auto said = m_home->ui().lastMessage();
    QVERIFY2(said.text.startsWith(QStringLiteral("Η εξαγωγή των επαφών στο MS Outlook δεν "
                                                 "ολοκληρώθηκε· καρτέλες που δεν εξήχθησαν: 1.")),
             qPrintable(said.text));
    QVERIFY(!said.text.contains(QStringLiteral("επιτυχώς")));
    QVERIFY(said.text.contains(QStringLiteral("Δεν διαβάστηκαν και έμειναν όπως ήταν 6 αρχεία")));
    QCOMPARE(said.icon, MsgIcon::Exclamation);
    QVERIFY(ChildWindow::find<frmImport>());
    ChildWindow::close(w);
}

void tst_exportRecovery::contactSwappedForAFifoAfterTheListing_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("to its end") << false;
    QTest::newRow("cancelled after it") << true;
}

// A contact replaced by a FIFO once the folder was listed: the run neither waits on it nor
// misses a Cancel after it.
void tst_exportRecovery::contactSwappedForAFifoAfterTheListing()
{
    QFETCH(bool, cancel);
    for (const char *name : {"a", "b", "c"})
        write(QString::fromLatin1(name) + QStringLiteral(".vcf"),
              contact(QString::fromLatin1(name), QStringLiteral("Όνομα")));
    const QString swapped = root() + QStringLiteral("/b.vcf");
    const ContactSync::Progress progress = [&](qint64 done, qint64 total, const QString &) {
        if (total > 0 && done == 1) {
            QFile::remove(swapped);
            (void)::mkfifo(QFile::encodeName(swapped).constData(), 0600);
        }
        return !(cancel && total > 0 && done == 3);
    };
    // A blocking open of the FIFO never returns: the test's time limit is what catches it.
    const auto run = ContactSync::importContacts(MainMod::gConn(), root(), progress);
    if (cancel) {
        QCOMPARE(run.error, ContactsFolder::stoppedText());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Cards")), 0);
        return;
    }
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(run.value->added, 2);
    QVERIFY(ContactSync::summary(*run.value).contains(QStringLiteral("b.vcf: είναι σωλήνωση")));
}

// A name written in another encoding than the system's (Latin-1 bytes on a UTF-8 system) is
// opened by the very bytes it has; a file that cannot be read is named.
void tst_exportRecovery::nameNotInUtf8IsReadOrNamed()
{
    const QByteArray name = QFile::encodeName(root()) + "/caf\xe9.vcf";
    {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        const QByteArray bytes = contact(QStringLiteral("u1"), QStringLiteral("Καφέ"));
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }
    const QByteArray broken = QFile::encodeName(root()) + "/bad\xe9.vcf";
    {
        const int fd = ::open(broken.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    const auto run = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(run.value->added, 1);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT επωνυμο FROM Cards")).toString(),
             QStringLiteral("Καφέ"));
    const QString said = ContactSync::summary(*run.value);
    QVERIFY2(said.contains(QStringLiteral("bad\uFFFD.vcf: δεν είναι αρχείο επαφών")),
             qPrintable(said));
    // The export cannot write it back under its name: it is left as it is, and named.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET επωνυμο = 'Άλλο'")));
    const auto exported = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(exported.ok(), qPrintable(exported.error));
    const QString told = ContactSync::summary(*exported.value);
    QVERIFY2(
        told.contains(QStringLiteral("caf\uFFFD.vcf: το όνομά του δεν είναι γραμμένο σε UTF-8")),
        qPrintable(told));
    QCOMPARE(exported.value->added, 0);
    QCOMPARE(QDir(root()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Qt cannot remove them either.
    QCOMPARE(::unlink(name.constData()), 0);
    QCOMPARE(::unlink(broken.constData()), 0);
}

QTEST_MAIN(tst_exportRecovery)
#include "tst_exportRecovery.moc"
