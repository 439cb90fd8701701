#include "accessories/frmWordPad.h"
#include "kit/OffThread.h"
#include "platform/FileWrite.h"
#include "platform/PrintSurface.h"
#include "platform/SystemMessage.h"
#include "printing/BandedReport.h"
#include "printing/frmPrint.h"
#include "support/ScriptedUi.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Every writer of the program on a disk that fills up: a child process may write only a few
// kilobytes (as a full disk or a quota allows), and each writer must say it failed, keep the
// old file as it was and leave no partial file behind.
namespace {

constexpr rlim_t kRoom = 4096;
const QByteArray kOld = QByteArray("the old file, kept whole\n").repeated(40);

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

PrintGrid::List bigList()
{
    PrintGrid::List list;
    list.columns = {{QStringLiteral("Επώνυμο"), 2500, PrintGrid::Align::Left},
                    {QStringLiteral("Τηλέφωνο"), 1500, PrintGrid::Align::Left}};
    for (int i = 0; i < 400; ++i)
        list.rows.push_back(
            {{QStringLiteral("Παπαδόπουλος %1").arg(i), QStringLiteral("210 1234567")}, {}});
    return list;
}

// Outcome codes of the child.
enum : int { Reported = 0, Silent = 1, NotRun = 2 };

} // namespace

class tst_filewriters : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { startFixture(Data::None); }
    void cleanup() { finishFixture(); }

    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void helperKeepsRightsOfTheReplacedFile();

private:
    // Runs the writer in a child with little room for files; its exit code tells whether the
    // user was told.
    int inChild(const std::function<bool()> &writer)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit room{kRoom, kRoom};
            ::setrlimit(RLIMIT_FSIZE, &room);
            const bool reported = writer();
            ::_exit(reported ? Reported : Silent);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : NotRun;
    }
    // The user was told, and told that the disk is full, in Greek.
    bool told() const
    {
        const QString full = SystemMessage::sentence(SystemMessage::Failure::DiskFull);
        return m_home->ui().messageTexts().join(u'\n').contains(full);
    }
    void click(const char *name)
    {
        // Run in the forked child, which has none of the painting threads Qt's raster engine
        // fills large areas on: the window greyed under its job must not be painted there.
        if (frmPrint::instance())
            frmPrint::instance()->hide();
        auto *b = Support::child<QPushButton>(frmPrint::instance(), QString::fromLatin1(name));
        if (b)
            b->click();
        // A printout is a job: over once it has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    }
};

void tst_filewriters::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("file"); // "" = a new file in the documents folder
    QTest::newRow("editor, rich text") << "editor"
                                       << "letter.rtf";
    QTest::newRow("editor, plain text") << "editor"
                                        << "letter.txt";
    QTest::newRow("print window, text copy") << "text"
                                             << "list.txt";
    QTest::newRow("print window, page as HTML") << "page"
                                                << "page.html";
    QTest::newRow("print window, page as PDF") << "page"
                                               << "page.pdf";
    QTest::newRow("report to PDF") << "report"
                                   << "report.pdf";
    QTest::newRow("job without a printer (labels, lists)") << "job"
                                                           << "";
}

void tst_filewriters::fullDiskKeepsTheOldFile()
{
    QFETCH(QString, writer);
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QString target = file.isEmpty() ? QString() : dir.filePath(file);
    if (!target.isEmpty()) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(kOld);
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    const QStringList documentsBefore = QDir(documents).entryList(QDir::Files | QDir::Hidden);

    ScriptedUi &ui = m_home->ui();
    std::function<bool()> run;
    if (writer == QLatin1String("editor")) {
        frmWordPad *w = frmWordPad::openNew();
        auto *box = Support::child<QTextEdit>(w, QStringLiteral("RichTextBox1"));
        QVERIFY(box);
        box->textCursor().insertText(QStringLiteral("Αγαπητέ κύριε Παπαδόπουλε, ").repeated(400));
        run = [this, w, target] {
            m_home->ui().pushFile(target);
            Support::child<QAction>(w, QStringLiteral("mnuFileSave"))->trigger();
            return told() && w->docChanged();
        };
    } else if (writer == QLatin1String("text") || writer == QLatin1String("page")) {
        frmPrint::PrintGrid(QStringLiteral("Λίστα επαφών"), bigList());
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        QVERIFY(frmPrint::instance());
        ui.clearRecords();
        run = [this, writer, target] {
            m_home->ui().pushFile(target);
            click(writer == QLatin1String("text") ? "cmdTotxt" : "cmdPrintToFile");
            return told();
        };
    } else if (writer == QLatin1String("report")) {
        BandedReport::Report report;
        report.title = QStringLiteral("Αναφορά");
        report.detail.height = 300;
        report.detail.items = {
            BandedReport::field(QStringLiteral("name"), 0, 0, 6000, 300, BandedReport::tahoma(10))};
        report.records = BandedReport::Records({QStringLiteral("name")});
        for (int i = 0; i < 600; ++i)
            report.records.append({QStringLiteral("Γραμμή %1").arg(i)});
        run = [this, report, target] {
            return !Support::jobEnded([&](QObject *owner, auto then) {
                BandedReport::toPdf(owner, report, target, std::move(then));
            }) && told();
        };
    } else {
        PrintJobs::setFactory({});
        run = [] {
            try {
                const auto job = PrintJobs::openDefault(QStringLiteral("Ετικέτες"));
                if (job->pdfInstead().isEmpty())
                    return true; // a real printer: nothing of this test's to check
                for (int i = 0; i < 2000; ++i)
                    job->print(QStringLiteral("Ετικέτα %1 Παπαδόπουλος Αθήνα").arg(i));
                job->endDocument();
            } catch (const PrintError &) {
                return true;
            }
            return false;
        };
    }

    QCOMPARE(inChild(run), int(Reported));
    if (!target.isEmpty()) {
        QCOMPARE(bytesOf(target), kOld);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
    }
    QCOMPARE(QDir(documents).entryList(QDir::Files | QDir::Hidden), documentsBefore);
}

void tst_filewriters::helperKeepsRightsOfTheReplacedFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.txt"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kOld);
    }
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QCOMPARE(FileWrite::write(path, "νέο"), QString());
    QCOMPARE(bytesOf(path), QByteArray("νέο"));
    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"shared.txt"});
    // A folder that does not exist: the reason, in Greek, and nothing made.
    const QString error = FileWrite::write(dir.filePath(QStringLiteral("no/such.txt")), "x");
    QVERIFY2(error.contains(QStringLiteral("δεν βρέθηκε")), qPrintable(error));
}

QTEST_MAIN(tst_filewriters)
#include "tst_filewriters.moc"
