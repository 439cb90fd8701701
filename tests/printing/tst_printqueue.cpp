#include "platform/PrintSurface.h"
#include "printing/LabelSheets.h"
#include "printing/PrintGrid.h"
#include "support/PrintServer.h"
#include "support/ScriptedUi.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <memory>

// Printing through a real print queue: a print system of the test's own (PrintServer). The
// administrator then stops the printer, tells the queue to refuse jobs, or the print system
// goes away, as `cupsdisable`, `cupsreject` and a stopped cupsd do; the program must say so in
// Greek, whole, rather than "printed", and a long job must break off at once.
namespace {

PrintGrid::List smallList()
{
    PrintGrid::List list;
    list.columns = {{QStringLiteral("Επώνυμο"), 2500, PrintGrid::Align::Left}};
    for (int i = 0; i < 30; ++i)
        list.rows.push_back({{QStringLiteral("Παπαδόπουλος %1").arg(i)}, {}});
    return list;
}

// Enough labels for a couple of hundred sheets.
QList<LabelsStore::LabelCard> manyCards()
{
    QList<LabelsStore::LabelCard> cards;
    for (int i = 0; i < 24 * 200; ++i) {
        LabelsStore::LabelCard c;
        c.surname = QStringLiteral("Παπαδόπουλος %1").arg(i);
        c.firstName = QStringLiteral("Γιώργος");
        c.address = QStringLiteral("Ερμού %1").arg(i);
        c.city = QStringLiteral("Αθήνα");
        cards << c;
    }
    return cards;
}

// The page the progress window shows ("Σελίδα 7 από 200"); 0 while none shows.
int pageShown()
{
    static const QRegularExpression page(QStringLiteral("^Σελίδα (\\d+)"));
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPGB") && w->isVisible())
            if (auto *l = w->findChild<QLabel *>(QStringLiteral("lblHeader")))
                if (const auto m = page.match(l->text()); m.hasMatch())
                    return m.captured(1).toInt();
    return 0;
}

// What the failure box says of the failure itself: the text after "Description:".
QString described(const QString &message)
{
    const qsizetype at = message.indexOf(QLatin1String("Description:"));
    return at < 0 ? message : message.mid(at + 12);
}

} // namespace

class tst_printqueue : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { m_server = std::make_unique<PrintServer>(); }
    void cleanupTestCase() { m_server.reset(); }
    void init()
    {
        startFixture(Data::None);
        PrintJobs::setFactory({});
        if (!m_server->skipReason().isEmpty())
            QSKIP(qPrintable(m_server->skipReason()));
        // Whatever a failed test before left: a queue that takes jobs and prints them.
        QCOMPARE(m_server->admin(QStringLiteral("cupsaccept")), QString());
        QCOMPARE(m_server->admin(QStringLiteral("cupsenable")), QString());
    }
    void cleanup() { finishFixture(); }

    void refusedJobIsAFailure();
    void stoppedPrinterIsSaidNotPrinted();
    void refusalBreaksOffALongJob();
    // Last: the print system goes away.
    void unreachablePrintSystemIsNamed();

private:
    // Runs `job` and does `act` once its progress window shows page 3; gives the page shown
    // just after `act` and the last page shown before the job ended.
    std::pair<int, int> atPageThree(const std::function<bool()> &job,
                                    const std::function<void()> &act, bool &done);

    std::unique_ptr<PrintServer> m_server;
};

std::pair<int, int> tst_printqueue::atPageThree(const std::function<bool()> &job,
                                                const std::function<void()> &act, bool &done)
{
    int acted = 0;
    int last = 0;
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        const int page = pageShown();
        last = std::max(last, page);
        if (acted == 0 && page >= 3) {
            act();
            acted = std::max(page, pageShown());
            last = std::max(last, acted);
        }
    });
    watch.start();
    done = job();
    watch.stop();
    return {acted, last};
}

void tst_printqueue::refusedJobIsAFailure()
{
    ScriptedUi &ui = m_home->ui();
    const QString queue = m_server->queue();

    // A queue that takes jobs: printed, under the list's title.
    QVERIFY(PrintGrid::gPrintListViewPlain(smallList(), QStringLiteral("Λίστα Πελατών")));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messageTexts().join(u'\n')));
    QVERIFY2(m_server->jobs().contains(queue), qPrintable(m_server->jobs()));

    // Refused: a failure, said in Greek with the administrator's reason, and nothing after it;
    // nothing new in the queue.
    QCOMPARE(m_server->admin(QStringLiteral("cupsreject"),
                             {QStringLiteral("-r"), QStringLiteral("χωρίς χαρτί")}),
             QString());
    const QString before = m_server->jobs();
    QVERIFY(!PrintGrid::gPrintListViewPlain(smallList(), QStringLiteral("Λίστα Πελατών")));
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(described(ui.messageTexts().first()),
             QStringLiteral("Ο εκτυπωτής «%1» δεν δέχεται εργασίες: χωρίς χαρτί.").arg(queue));
    QCOMPARE(m_server->jobs(), before);
    QCOMPARE(m_server->admin(QStringLiteral("cupsaccept")), QString());

    // Refused while the page was being drawn: the queue never took the job, and that too is a
    // failure rather than "printed", said whole (no status word of the print system after it).
    // Whether the watch between pages or the look after the hand-over saw it first, the sentence
    // is the queue's.
    ui.clearRecords();
    QVERIFY(!PrintGrid::runJob(QStringLiteral("Ετικέτες"), [&](PrintSurface &p) {
        p.print(QStringLiteral("Παπαδόπουλος"));
        QCOMPARE(m_server->admin(QStringLiteral("cupsreject")), QString());
    }));
    QCOMPARE(ui.messages().size(), 1);
    const QString said = described(ui.messageTexts().first());
    QVERIFY2(said == QStringLiteral("Ο εκτυπωτής «%1» δεν δέχτηκε την εργασία.").arg(queue) ||
                 said == QStringLiteral("Ο εκτυπωτής «%1» δεν δέχεται εργασίες.").arg(queue),
             qPrintable(said));
    QCOMPARE(m_server->jobs(), before);
}

// A stopped printer takes the job and keeps it waiting: the user is told so, with the
// administrator's reason, never "printed".
void tst_printqueue::stoppedPrinterIsSaidNotPrinted()
{
    ScriptedUi &ui = m_home->ui();
    const QString queue = m_server->queue();
    QCOMPARE(m_server->admin(QStringLiteral("cupsdisable"),
                             {QStringLiteral("-r"), QStringLiteral("paper jam")}),
             QString());
    const QString stopped =
        QStringLiteral("Ο εκτυπωτής «%1» είναι σταματημένος: paper jam· η εργασία περιμένει.")
            .arg(queue);
    const QString printed = QStringLiteral("Η εκτύπωση ολοκληρώθηκε");
    const int before = m_server->waiting();

    QVERIFY(PrintGrid::gPrintListViewPlain(smallList(), QStringLiteral("Λίστα Πελατών")));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messageTexts().join(u'\n')));
    QCOMPARE(PrintGrid::doneMessage(printed), stopped);
    QCOMPARE(m_server->waiting(), before + 1);

    // The labels too: the queue holds them, and they are said to wait.
    const QList<LabelsStore::LabelCard> cards = manyCards().mid(0, 30);
    QVERIFY(LabelSheets::print(LabelLayout::Layout{}, LabelSheets::Options{}, cards).printed);
    QCOMPARE(PrintGrid::doneMessage(printed), stopped);
    QCOMPARE(m_server->waiting(), before + 2);

    // Started again: printed.
    QCOMPARE(m_server->admin(QStringLiteral("cupsenable")), QString());
    QVERIFY(PrintGrid::gPrintListViewPlain(smallList(), QStringLiteral("Λίστα Πελατών")));
    QCOMPARE(PrintGrid::doneMessage(printed), printed);
}

// The queue told to refuse jobs while a long labels job draws its pages: the job breaks off
// within a few pages, says why, and leaves no job at the queue.
void tst_printqueue::refusalBreaksOffALongJob()
{
    ScriptedUi &ui = m_home->ui();
    const QString queue = m_server->queue();
    const QString before = m_server->jobs();
    const QList<LabelsStore::LabelCard> cards = manyCards();
    bool printed = true;
    const auto [refusedAt, stoppedAt] = atPageThree(
        [&] {
            return LabelSheets::print(LabelLayout::Layout{}, LabelSheets::Options{}, cards).printed;
        },
        [&] {
            QCOMPARE(m_server->admin(QStringLiteral("cupsreject"),
                                     {QStringLiteral("-r"), QStringLiteral("συντήρηση")}),
                     QString());
        },
        printed);
    QCOMPARE(m_server->admin(QStringLiteral("cupsaccept")), QString());
    QVERIFY(!printed);
    QVERIFY(refusedAt >= 3);
    // Of 200 pages: a few more are drawn while the queue's answer comes (more on a busy
    // machine), and the job ends long before its end.
    QVERIFY2(
        stoppedAt - refusedAt <= 50 && stoppedAt < 100,
        qPrintable(
            QStringLiteral("refused at page %1, stopped at %2").arg(refusedAt).arg(stoppedAt)));
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(described(ui.messageTexts().first()),
             QStringLiteral("Ο εκτυπωτής «%1» δεν δέχεται εργασίες: συντήρηση.").arg(queue));
    QCOMPARE(m_server->jobs(), before);
}

// The print system gone in the middle of a job: named as such, at once, in Greek alone.
void tst_printqueue::unreachablePrintSystemIsNamed()
{
    ScriptedUi &ui = m_home->ui();
    const QString queue = m_server->queue();
    PrintGrid::List list = smallList();
    for (int i = 0; i < 3000; ++i)
        list.rows.push_back({{QStringLiteral("Νικολάου %1").arg(i)}, {}});
    bool printed = true;
    const auto [goneAt, stoppedAt] = atPageThree(
        [&] { return PrintGrid::gPrintListViewPlain(list, QStringLiteral("Λίστα Πελατών")); },
        [&] { m_server->stop(); }, printed);
    QVERIFY(!printed);
    QVERIFY2(
        stoppedAt - goneAt <= 20,
        qPrintable(QStringLiteral("gone at page %1, stopped at %2").arg(goneAt).arg(stoppedAt)));
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(described(ui.messageTexts().first()),
             QStringLiteral("Το σύστημα εκτύπωσης δεν απαντά: η εργασία δεν μπορεί να φτάσει στον "
                            "εκτυπωτή «%1». Ελέγξτε ότι η υπηρεσία εκτύπωσης (CUPS) λειτουργεί.")
                 .arg(queue));
}

QTEST_MAIN(tst_printqueue)
#include "tst_printqueue.moc"
