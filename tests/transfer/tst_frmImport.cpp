// The synchronisation window: its progress figure, deleting all cards, the rights of the
// restricted group, a run from the buttons to the closing message, and a long run as a job.
#include "calendar/ReminderClock.h"
#include "kit/ChildWindow.h"
#include "kit/OffThread.h"
#include "kit/frmPGB.h"
#include "platform/Settings.h"
#include "session/MainMod.h"
#include "support/ScriptedUi.h"
#include "support/Support.h"
#include "support/TestData.h"
#include "support/TestHome.h"
#include "support/WindowFixture.h"
#include "transfer/frmImport.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

class tst_frmImport : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showProgress_data();
    void showProgress();
    void deleteAllCardsAsks();
    void restrictedUserMayNotImportOrDelete();
    void importAsksForTheFolderOnceAndCloses();
    void exportAnsweredNoChangesNothing();
    void longRunIsAJobAndCancelLeavesAll_data();
    void longRunIsAJobAndCancelLeavesAll();
    void importsEndNeverStopsTheWindow();

private:
    [[nodiscard]] frmImport *open();
    void click(frmImport *w, const char *button);
    [[nodiscard]] int cards();
};

void tst_frmImport::init()
{
    startFixture();
}

void tst_frmImport::cleanup()
{
    finishFixture();
}

frmImport *tst_frmImport::open()
{
    frmImport::bringForward();
    return ChildWindow::find<frmImport>();
}

void tst_frmImport::click(frmImport *w, const char *button)
{
    w->findChild<QToolButton *>(QString::fromLatin1(button))->click();
    // A run is a job: over once it has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 120000);
}

int tst_frmImport::cards()
{
    return m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM Cards")).toInt();
}

void tst_frmImport::showProgress_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("shown");
    QTest::newRow("a step from 99") << 99 << 0 << 100;
    QTest::newRow("a step at 100") << 100 << 0 << 100;
    QTest::newRow("a step from 5") << 5 << 0 << 6;
    QTest::newRow("above 100") << 3 << 150 << 100;
    QTest::newRow("backwards") << 80 << 37 << 37;
}

void tst_frmImport::showProgress()
{
    QFETCH(int, before);
    QFETCH(int, percent);
    QFETCH(int, shown);
    auto *w = open();
    QVERIFY(w);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("StatusBar1_Panel2"))->text(),
             QStringLiteral("0%"));
    w->ShowProgress(before);
    w->ShowProgress(percent);
    QCOMPARE(w->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value(), shown);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("StatusBar1_Panel1"))->text(),
             QStringLiteral("Ποσοστό:"));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("StatusBar1_Panel2"))->text(),
             QString::number(shown) + QLatin1Char('%'));
}

void tst_frmImport::deleteAllCardsAsks()
{
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Α'), ('Β')")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO ToBeDeleted (EntryID) VALUES ('x')")));
    auto *w = open();
    m_home->ui().pushAnswer(MsgAnswer::No);
    click(w, "Command3");
    QCOMPARE(cards(), 2);
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Είστε σύγουροι για διαγραφή όλων εγγραφών,\r\nπρίν την εισαγωγή των "
                            "επαφών από το MS Outlook;"));
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    click(w, "Command3");
    QCOMPARE(cards(), 0);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM ToBeDeleted")).toInt(), 1);
    QCOMPARE(m_home->ui().messages().size(), 2);
    QVERIFY(ChildWindow::find<frmImport>());
}

void tst_frmImport::restrictedUserMayNotImportOrDelete()
{
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Α')")));
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = 3;
    auto *w = open();
    click(w, "Command1");
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Δεν έχετε δικαίωμα εισαγωγής επαφών!"));
    click(w, "Command3");
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Δεν έχετε δικαίωμα διαγραφής επαφών!"));
    QCOMPARE(m_home->ui().messages().size(), 2);
    QCOMPARE(cards(), 1);
}

void tst_frmImport::importAsksForTheFolderOnceAndCloses()
{
    QTemporaryDir dir;
    QFile f(dir.path() + QStringLiteral("/a.vcf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:u\r\nN:Παπάς;Ιωάννης;;;\r\nEND:VCARD\r\n");
    f.close();
    QFile broken(dir.path() + QStringLiteral("/b.vcf"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("BEGIN:VCARD\r\n");
    broken.close();
    QFile group(dir.path() + QStringLiteral("/g.vcf"));
    QVERIFY(group.open(QIODevice::WriteOnly));
    group.write("BEGIN:VCARD\r\nKIND:group\r\nEND:VCARD\r\n");
    group.close();

    QPointer<frmImport> w = open();
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    m_home->ui().pushFolder(dir.path());
    click(w, "Command1");
    QCOMPARE(cards(), 1);
    QCOMPARE(Settings::get(QStringLiteral("Contacts"), QStringLiteral("Folder"), QString()),
             QDir::cleanPath(dir.path()));
    const auto m = m_home->ui().lastMessage();
    QCOMPARE(m.text, QStringLiteral("Η εισαγωγή των επαφών από το MS Outlook τελείωσε "
                                    "επιτυχώς!!!\nΠαραλείφθηκαν 1 στοιχεία που δεν είναι επαφές "
                                    "(ομάδες, λίστες διανομής).\nΔεν διαβάστηκαν και έμειναν όπως "
                                    "ήταν 1 αρχεία: b.vcf: κόβεται η 1η επαφή."));
    QCOMPARE(m.icon, MsgIcon::Information);
    QCOMPARE(m.title, QStringLiteral("Μήνυμα Ενημέρωσης"));
    QTRY_VERIFY(w.isNull());

    // The next run finds the folder kept and asks only its question.
    w = open();
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    click(w, "Command2");
    QCOMPARE(m_home->ui().lastMessage().text.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Η εξαγωγή των επαφών στο MS Outlook τελείωσε επιτυχώς!!!"));
    QCOMPARE(cards(), 1);
}

void tst_frmImport::exportAnsweredNoChangesNothing()
{
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Α')")));
    auto *w = open();
    m_home->ui().pushAnswer(MsgAnswer::No);
    click(w, "Command2");
    QCOMPARE(m_home->ui().lastMessage().text, QStringLiteral("Να γίνει η σύνδεση με το Outlook ;"));
    QVERIFY(
        m_data->scalar(QStringLiteral("SELECT outlookEntryId FROM Cards")).toString().isEmpty());
    QVERIFY(ChildWindow::find<frmImport>());
}

namespace {

// Every file under the folder, hidden ones too, with its bytes.
QMap<QString, QByteArray> filesOf(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            out.insert(QDir(folder).relativeFilePath(f.fileName()), f.readAll());
    }
    return out;
}

// The files a user sees in the folder, or those hidden from them (our temporary files, and
// those in our hidden staging folders).
QMap<QString, QByteArray> shown(const QMap<QString, QByteArray> &files, bool hiddenOnes)
{
    QMap<QString, QByteArray> out;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if ((QLatin1Char('/') + it.key()).contains(QLatin1String("/.")) == hiddenOnes)
            out.insert(it.key(), it.value());
    return out;
}

QMap<QString, QByteArray> visible(const QMap<QString, QByteArray> &files)
{
    return shown(files, false);
}

QMap<QString, QByteArray> hidden(const QMap<QString, QByteArray> &files)
{
    return shown(files, true);
}

QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void tst_frmImport::longRunIsAJobAndCancelLeavesAll_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("stopped");
    QTest::newRow("import") << QStringLiteral("Command1") << QStringLiteral("Εισαγωγή των επαφών: ")
                            << QStringLiteral("Η εισαγωγή των επαφών διακόπηκε· οι καρτέλες "
                                              "έμειναν όπως ήταν.");
    QTest::newRow("export") << QStringLiteral("Command2")
                            << QStringLiteral("Εξαγωγή των καρτελών: ")
                            << QStringLiteral("Η εξαγωγή των επαφών διακόπηκε· οι καρτέλες και ο "
                                              "φάκελος των επαφών έμειναν όπως ήταν.");
    // The files written and being synced to the disk: still dropped whole.
    QTest::newRow("export, syncing its files")
        << QStringLiteral("Command2") << QStringLiteral("Αποθήκευση των αρχείων των επαφών: ")
        << QStringLiteral("Η εξαγωγή των επαφών διακόπηκε· οι καρτέλες και ο "
                          "φάκελος των επαφών έμειναν όπως ήταν.");
}

void tst_frmImport::longRunIsAJobAndCancelLeavesAll()
{
    QFETCH(QString, button);
    QFETCH(QString, step);
    QFETCH(QString, stopped);
    // Cards linked to contacts that say otherwise, two to a file, and a contact to delete:
    // either way every card or every file has something to take.
    const int n = 1000;
    QVERIFY(m_data->exec(
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
            "INSERT INTO Cards (επωνυμο, ονομα, πολη, outlookEntryId) "
            "SELECT 'Νέο ' || i, 'Όνομα', 'Αθήνα', 'u' || i FROM k"),
        {n}));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO ToBeDeleted (EntryID) VALUES ('u1')")));
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    for (int i = 1; i <= n; i += 2) {
        QFile f(dir.path() +
                (i % 4 == 1 ? QStringLiteral("/f%1.vcf") : QStringLiteral("/sub/f%1.vcf")).arg(i));
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int k = i; k < i + 2; ++k)
            f.write(
                QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u%1\r\nN:Παλιό %1;Όνομα;;;\r\n"
                               "FN:Όνομα Παλιό %1\r\nTEL;TYPE=CELL:69%2\r\nEND:VCARD\r\n")
                    .arg(k)
                    .arg(k, 8, 10, QLatin1Char('0'))
                    .toUtf8());
    }
    Settings::set(QStringLiteral("Contacts"), QStringLiteral("Folder"), dir.path());
    const auto files = filesOf(dir.path());
    const QByteArray data = bytesOf(m_data->mainFile());
    {
        // The first window of a test process loads the faces and icons, which the program has
        // long done when a job starts.
        frmPGB first;
        first.show();
        QCoreApplication::processEvents();
    }

    QPointer<frmImport> w = open();
    // The window is up and drawn when the user clicks.
    QCoreApplication::processEvents();
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    // Stopped in the step under test, once the progress window shows it.
    Support::cancelWhenProgressReads(w, step);
    const qint64 idle = Support::idleGapMs();
    const Support::EventGap gap;
    click(w, button.toLatin1().constData());
    const Support::Wait longest = gap.longest();

    QCOMPARE(m_home->ui().lastMessage().text, stopped);
    QString why;
    QVERIFY2(Support::liveAsIdle(longest, idle, &why), qPrintable(why));
    QVERIFY2(Support::rssAnonMb() < Support::memoryBoundMb(400),
             qPrintable(QString::number(Support::rssAnonMb())));
    // The window's own figure followed the run, and the window stays for another try.
    QVERIFY(w);
    QVERIFY(w->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value() > 0);
    // The transaction rolled back: the data file as it was, byte for byte.
    QVERIFY(bytesOf(m_data->mainFile()) == data);
    // Every contact as it was at once; the files the export had staged are removed after the
    // job has ended, on a thread of their own.
    QCOMPARE(visible(filesOf(dir.path())), visible(files));
    QTRY_VERIFY_WITH_TIMEOUT(filesOf(dir.path()) == files, 60000);

    // Run again at once, it meets nothing of the stopped run's and ends as a whole run does.
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    click(w, button.toLatin1().constData());
    QVERIFY2(m_home->ui().lastMessage().text.contains(QStringLiteral("τελείωσε επιτυχώς")),
             qPrintable(m_home->ui().lastMessage().text));
    QTRY_VERIFY_WITH_TIMEOUT(hidden(filesOf(dir.path())).isEmpty(), 60000);
}

// The import's end (the last twentieth of its files, its commit, the closing message with its
// counts) keeps the window turning as an idle loop does, with the reminders' minute check turning
// over and over meanwhile on the window's own connection.
void tst_frmImport::importsEndNeverStopsTheWindow()
{
    // A file a contact, so whatever the end costs a file shows.
    const int n = 3000;
    QTemporaryDir dir;
    for (int i = 1; i <= n; ++i) {
        QFile f(dir.filePath(QStringLiteral("c%1.vcf").arg(i)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u%1\r\nN:Επαφή %1;Όνομα;;;\r\n"
                               "FN:Όνομα Επαφή %1\r\nTEL;TYPE=CELL:69%2\r\nEND:VCARD\r\n")
                    .arg(i)
                    .arg(i, 8, 10, QLatin1Char('0'))
                    .toUtf8());
    }
    Settings::set(QStringLiteral("Contacts"), QStringLiteral("Folder"), dir.path());
    {
        frmPGB first;
        first.show();
        QCoreApplication::processEvents();
    }
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    ReminderClock clock;
    clock.check();
    QPointer<frmImport> w = open();
    QCoreApplication::processEvents();
    m_home->ui().pushAnswer(MsgAnswer::Yes);

    const qint64 idle = Support::idleGapMs();
    // From the last files read to the closing message.
    std::unique_ptr<Support::EventGap> gap;
    QTimer minutes;
    minutes.setInterval(5);
    int checks = 0;
    connect(&minutes, &QTimer::timeout, &minutes, [&] {
        m_home->ui().advance(60);
        clock.check();
        ++checks;
    });
    // The window's own figure reaches 95% with the last files read.
    auto *bar = w->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    Support::onceReady(
        w, [bar] { return bar->value() >= 95; },
        [&] {
            gap = std::make_unique<Support::EventGap>();
            minutes.start();
        });
    click(w, "Command1");
    QVERIFY2(gap, "the import never came to its last files");
    const Support::Wait longest = gap->longest();
    minutes.stop();

    QVERIFY2(m_home->ui().lastMessage().text.startsWith(
                 QStringLiteral("Η εισαγωγή των επαφών από το MS Outlook τελείωσε επιτυχώς")),
             qPrintable(m_home->ui().lastMessage().text));
    QCOMPARE(cards(), n);
    QVERIFY(checks > 0);
    QString why;
    QVERIFY2(Support::liveAsIdle(longest, idle, &why), qPrintable(why));
    qInfo("import's end: %s, %d minute checks", qPrintable(why), checks);
}

QTEST_MAIN(tst_frmImport)
#include "tst_frmImport.moc"
