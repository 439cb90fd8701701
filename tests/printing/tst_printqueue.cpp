#include "platform/PrintQueue.h"
#include "platform/PrintSurface.h"
#include "printing/LabelSheets.h"
#include "printing/PrintGrid.h"
#include "support/PrintServer.h"
#include "support/PrintedList.h"
#include "support/ScriptedUi.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

// Printing through a real print queue: a print system of the test's own (PrintServer). The
// administrator then stops the printer, tells the queue to refuse jobs, or the print system
// goes away, as `cupsdisable`, `cupsreject` and a stopped cupsd do; the program must say so in
// Greek, whole, rather than "printed", and a long job must break off at once.

// The labels printed as the window prints them, the events turned until the job's end.
bool printLabels(const QList<LabelsStore::LabelCard> &cards)
{
    auto out = std::make_shared<std::optional<bool>>();
    LabelSheets::print(nullptr, LabelLayout::Layout{}, LabelSheets::Options{}, cards,
                       [out](const LabelSheets::Outcome &o) { *out = o.printed; });
    (void)QTest::qWaitFor([out] { return out->has_value(); }, 600000);
    return out->value_or(false);
}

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

// Where the progress window says the job is: the page drawn ("Σελίδα 7 από 200") or sent to
// the printer ("Στον εκτυπωτή: σελίδα 7 από 200"), of how many; nothing while none shows.
struct Shown
{
    bool toPrinter = false;
    int page = 0;
    int pages = 0;
};

Shown shown()
{
    static const QRegularExpression heading(
        QStringLiteral("^(Στον εκτυπωτή: σ|Σ)ελίδα (\\d+)(?: από (\\d+))?"));
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPGB") && w->isVisible())
            if (auto *l = w->findChild<QLabel *>(QStringLiteral("lblHeader")))
                if (const auto m = heading.match(l->text()); m.hasMatch())
                    return {m.captured(1).size() > 1, m.captured(2).toInt(), m.captured(3).toInt()};
    return {};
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
        QCOMPARE(m_server->makeQueue(), QString());
    }
    void cleanup() { finishFixture(); }

    void refusedJobIsAFailure();
    void jobTheQueueNeverTookIsNotPrinted();
    void stoppedPrinterIsSaidNotPrinted();
    void refusalBreaksOffALongJob_data();
    void refusalBreaksOffALongJob();
    // Last: the print system goes away.
    void unreachablePrintSystemIsNamed();

private:
    // Runs `job` and does `act` once its progress window shows the third page drawn; gives
    // whether it acted, and whether the job went on to its last page at the printer.
    struct Run
    {
        bool acted = false;
        bool ranToItsEnd = false;
    };
    Run atPageThree(const std::function<bool()> &job, const std::function<void()> &act, bool &done);

    std::unique_ptr<PrintServer> m_server;
};

tst_printqueue::Run tst_printqueue::atPageThree(const std::function<bool()> &job,
                                                const std::function<void()> &act, bool &done)
{
    Run run;
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        const Shown now = shown();
        if (now.toPrinter && now.pages > 0 && now.page >= now.pages)
            run.ranToItsEnd = true;
        if (!run.acted && !now.toPrinter && now.page >= 3) {
            act();
            run.acted = true;
        }
    });
    watch.start();
    done = job();
    watch.stop();
    return run;
}

void tst_printqueue::refusedJobIsAFailure()
{
    ScriptedUi &ui = m_home->ui();
    const QString queue = m_server->queue();

    // A queue that takes jobs: printed, under the list's title.
    QVERIFY(Support::printedList(smallList(), QStringLiteral("Λίστα Πελατών"),
                                 PrintGrid::Heading::Plain));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messageTexts().join(u'\n')));
    QVERIFY2(m_server->jobs().contains(queue), qPrintable(m_server->jobs()));

    // Refused: a failure, said in Greek with the administrator's reason, and nothing after it;
    // nothing new in the queue.
    QCOMPARE(m_server->admin(QStringLiteral("cupsreject"),
                             {QStringLiteral("-r"), QStringLiteral("χωρίς χαρτί")}),
             QString());
    const QString before = m_server->jobs();
    QVERIFY(!Support::printedList(smallList(), QStringLiteral("Λίστα Πελατών"),
                                  PrintGrid::Heading::Plain));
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

// After a hand-over the queue is asked for the job itself: one it does not hold is never taken
// for printed, whatever else the queue says of itself.
void tst_printqueue::jobTheQueueNeverTookIsNotPrinted()
{
    const QString queue = m_server->queue();
    const int before = PrintQueue::lastJob(queue);
    const PrintQueue::Handed handed =
        PrintQueue::handedOver(queue, QStringLiteral("Λίστα που δεν στάλθηκε"), before);
    QCOMPARE(handed.failure,
             QStringLiteral("Ο εκτυπωτής «%1» δεν δέχτηκε την εργασία.").arg(queue));
    QCOMPARE(handed.waiting, QString());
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

    QVERIFY(Support::printedList(smallList(), QStringLiteral("Λίστα Πελατών"),
                                 PrintGrid::Heading::Plain));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messageTexts().join(u'\n')));
    QCOMPARE(PrintGrid::doneMessage(printed), stopped);
    QCOMPARE(m_server->waiting(), before + 1);

    // The labels too: the queue holds them, and they are said to wait.
    const QList<LabelsStore::LabelCard> cards = manyCards().mid(0, 30);
    QVERIFY(printLabels(cards));
    QCOMPARE(PrintGrid::doneMessage(printed), stopped);
    QCOMPARE(m_server->waiting(), before + 2);

    // Started again: printed.
    QCOMPARE(m_server->admin(QStringLiteral("cupsenable")), QString());
    QVERIFY(Support::printedList(smallList(), QStringLiteral("Λίστα Πελατών"),
                                 PrintGrid::Heading::Plain));
    QCOMPARE(PrintGrid::doneMessage(printed), printed);
}

// The queue told to refuse jobs while a long labels job draws its pages: the job breaks off
// within a few pages, says why, and leaves no job at the queue.
void tst_printqueue::refusalBreaksOffALongJob_data()
{
    QTest::addColumn<QStringList>("command"); // the administrator's, the queue's name last
    QTest::addColumn<QString>("said");
    QTest::newRow("refused") << QStringList{QStringLiteral("cupsreject"), QStringLiteral("-r"),
                                            QStringLiteral("συντήρηση")}
                             << QStringLiteral("Ο εκτυπωτής «%1» δεν δέχεται εργασίες: συντήρηση.");
    // A queue removed meanwhile is broken off as a refusal is.
    QTest::newRow("removed") << QStringList{QStringLiteral("lpadmin"), QStringLiteral("-x")}
                             << QStringLiteral(
                                    "Ο εκτυπωτής «%1» δεν υπάρχει πια στο σύστημα εκτύπωσης.");
}

void tst_printqueue::refusalBreaksOffALongJob()
{
    QFETCH(QStringList, command);
    QFETCH(QString, said);
    ScriptedUi &ui = m_home->ui();
    const QString queue = m_server->queue();
    const QString before = m_server->jobs();
    const QList<LabelsStore::LabelCard> cards = manyCards();
    bool printed = true;
    const Run run = atPageThree(
        [&] { return printLabels(cards); },
        [&] { QCOMPARE(m_server->admin(command.first(), command.mid(1)), QString()); }, printed);
    // Judged by what happened, not by how many pages a busy machine drew meanwhile: refused
    // while the pages were drawn, the job ended unprinted before its last page went out.
    QVERIFY(run.acted);
    QVERIFY(!printed);
    QVERIFY(!run.ranToItsEnd);
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(ui.messageTexts().first(), said.arg(queue));
    // Nothing new at the queue (a removed one has no jobs left to list).
    QCOMPARE(m_server->jobs(), command.first() == QLatin1String("lpadmin") ? QString() : before);
    QCOMPARE(m_server->makeQueue(), QString());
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
    const Run run = atPageThree(
        [&] {
            return Support::printedList(list, QStringLiteral("Λίστα Πελατών"),
                                        PrintGrid::Heading::Plain);
        },
        [&] { m_server->stop(); }, printed);
    QVERIFY(run.acted);
    QVERIFY(!printed);
    QVERIFY(!run.ranToItsEnd);
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(described(ui.messageTexts().first()),
             QStringLiteral("Το σύστημα εκτύπωσης δεν απαντά: η εργασία δεν μπορεί να φτάσει στον "
                            "εκτυπωτή «%1». Ελέγξτε ότι η υπηρεσία εκτύπωσης (CUPS) λειτουργεί.")
                 .arg(queue));
}

QTEST_MAIN(tst_printqueue)
#include "tst_printqueue.moc"
