#include "platform/PrintSurface.h"
#include "printing/PrintGrid.h"
#include "support/ScriptedUi.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Printing through a real print queue: a CUPS server of the test's own, on a private socket,
// with one queue that writes its jobs to a file. The queue is then told to refuse jobs, as an
// administrator's `cupsreject` does, and the program must say so rather than "printed".
namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(20000))
        return QStringLiteral("timed out");
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll()).trimmed() + u'!';
}

PrintGrid::List smallList()
{
    PrintGrid::List list;
    list.columns = {{QStringLiteral("Επώνυμο"), 2500, PrintGrid::Align::Left}};
    for (int i = 0; i < 30; ++i)
        list.rows.push_back({{QStringLiteral("Παπαδόπουλος %1").arg(i)}, {}});
    return list;
}

} // namespace

class tst_printqueue : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { startFixture(Data::None); }
    void cleanup() { finishFixture(); }

    void refusedJobIsAFailure();

private:
    // The jobs the queue holds, as `lpstat` lists them with their titles.
    QString jobs() const
    {
        QProcess p;
        p.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                           QStringLiteral("-l"), QStringLiteral("-o"), m_queue});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_queue = QStringLiteral("kordalin-test");
    QString m_skip;
};

void tst_printqueue::initTestCase()
{
    const QString cupsd =
        QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    if (cupsd.isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")})
            .isEmpty()) {
        m_skip = QStringLiteral("cupsd or lpadmin is not installed (packages cups-daemon, "
                                "cups-client)");
        return;
    }
    const QDir d(m_dir.path());
    for (const char *sub : {"spool", "tmp", "cache", "state", "log", "root"})
        d.mkpath(QString::fromLatin1(sub));
    const QString socket = d.filePath(QStringLiteral("cups.sock"));
    const auto write = [&](const QString &name, const QString &text) {
        QFile f(d.filePath(QStringLiteral("root/") + name));
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) > 0;
    };
    QVERIFY(write(QStringLiteral("cupsd.conf"),
                  QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                 "  </Limit>\n</Policy>\n")
                      .arg(socket)));
    QVERIFY(write(QStringLiteral("cups-files.conf"),
                  QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                                 "CacheDir %1/cache\nStateDir %1/state\n"
                                 "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                 "PageLog %1/log/page_log\nFileDevice Yes\n"
                                 "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                      .arg(d.path())));
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                          d.filePath(QStringLiteral("root/cupsd.conf")), QStringLiteral("-s"),
                          d.filePath(QStringLiteral("root/cups-files.conf"))});
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(socket) && clock.elapsed() < 10000 &&
           m_cupsd.state() != QProcess::NotRunning)
        QTest::qWait(50);
    if (!QFile::exists(socket)) {
        m_skip = QStringLiteral("the test's own cupsd did not start: ") +
                 QString::fromUtf8(m_cupsd.readAllStandardError());
        return;
    }
    // Before anything asks for a printer: the library keeps the first server it was told.
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    const QString made =
        run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), m_queue, QStringLiteral("-v"),
                                        QStringLiteral("file:///dev/null"), QStringLiteral("-m"),
                                        QStringLiteral("raw"), QStringLiteral("-E")});
    if (!made.isEmpty() && !made.contains(QLatin1String("deprecated"))) {
        m_skip = QStringLiteral("lpadmin could not make a queue: ") + made;
        return;
    }
    QCOMPARE(run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), m_queue}), QString());
}

void tst_printqueue::cleanupTestCase()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        m_cupsd.waitForFinished(5000);
    }
}

void tst_printqueue::refusedJobIsAFailure()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    PrintJobs::setFactory({});
    ScriptedUi &ui = m_home->ui();

    // A queue that takes jobs: printed, under the list's title.
    QVERIFY(PrintGrid::gPrintListViewPlain(smallList(), QStringLiteral("Λίστα Πελατών")));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messageTexts().join(u'\n')));
    QVERIFY2(jobs().contains(m_queue), qPrintable(jobs()));

    // Refused: a failure, said in Greek and naming the printer; nothing new in the queue.
    QCOMPARE(run(QStringLiteral("cupsreject"), {m_queue}), QString());
    const QString before = jobs();
    QVERIFY(!PrintGrid::gPrintListViewPlain(smallList(), QStringLiteral("Λίστα Πελατών")));
    const QString said = ui.messageTexts().join(u'\n');
    QVERIFY2(said.contains(QStringLiteral("Ο εκτυπωτής «%1» δεν δέχεται εργασίες").arg(m_queue)),
             qPrintable(said));
    QCOMPARE(jobs(), before);
    QCOMPARE(run(QStringLiteral("cupsaccept"), {m_queue}), QString());

    // Refused while the pages were being drawn: the queue never took the job, and that too is
    // a failure rather than "printed".
    ui.clearRecords();
    QVERIFY(!PrintGrid::runJob(QStringLiteral("Ετικέτες"), [&](PrintSurface &p) {
        p.print(QStringLiteral("Παπαδόπουλος"));
        QCOMPARE(run(QStringLiteral("cupsreject"), {m_queue}), QString());
    }));
    const QString lost = ui.messageTexts().join(u'\n');
    QVERIFY2(lost.contains(QStringLiteral("Ο εκτυπωτής «%1» δεν δέχτηκε την εργασία").arg(m_queue)),
             qPrintable(lost));
    QCOMPARE(run(QStringLiteral("cupsaccept"), {m_queue}), QString());
}

QTEST_MAIN(tst_printqueue)
#include "tst_printqueue.moc"
