#include "platform/PrintSurface.h"
#include "printing/PrintGrid.h"
#include "support/PrintServer.h"
#include "support/ScriptedUi.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QTest>
#include <memory>

// Printing through a real print queue: a CUPS server of the test's own, on a private socket,
// with one queue that writes its jobs to a file. The queue is then told to refuse jobs, as an
// administrator's `cupsreject` does, and the program must say so rather than "printed".
namespace {

QString run(const QString &program, const QStringList &args)
{
    return PrintServer::run(program, args);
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
    QString jobs() const { return m_server->jobs(); }

    std::unique_ptr<PrintServer> m_server;
    QString m_queue;
    QString m_skip;
};

void tst_printqueue::initTestCase()
{
    m_server = std::make_unique<PrintServer>();
    m_queue = m_server->queue();
    m_skip = m_server->skipReason();
}

void tst_printqueue::cleanupTestCase()
{
    m_server.reset();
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
