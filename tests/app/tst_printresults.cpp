// Every printout ends with one of the print path's results, whatever window it starts from, on a
// print system of the test's own (PrintServer): a printer its administrator stopped keeps the
// job and says why; a queue that refuses jobs takes none; a queue removed while the job is on
// its way is named as gone; a print system down before printing is said, with the PDF offered in
// its place. Never "printed" for any of them.
#include "accessories/frmWordPad.h"
#include "callerid/OrderTicket.h"
#include "data/Database.h"
#include "kit/OffThread.h"
#include "platform/PrintSurface.h"
#include "printing/BandedReport.h"
#include "printing/CardPrintout.h"
#include "printing/LabelSheets.h"
#include "printing/PrintGrid.h"
#include "printing/ReportPreview.h"
#include "printing/frmPrint.h"
#include "queries/MergeLetters.h"
#include "session/ErrorBox.h"
#include "support/PrintServer.h"
#include "support/PrintedList.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <memory>

namespace {

const QString Jam = QStringLiteral("χαρτί μπλοκαρισμένο");
const QString Maintenance = QStringLiteral("συντήρηση");

PrintGrid::List someRows(int n)
{
    PrintGrid::List list;
    list.columns = {{QStringLiteral("Επώνυμο"), 2500, PrintGrid::Align::Left}};
    for (int i = 0; i < n; ++i)
        list.rows.push_back({{QStringLiteral("Παπαδόπουλος %1").arg(i)}, {}});
    return list;
}

QList<LabelsStore::LabelCard> someCards(int n)
{
    QList<LabelsStore::LabelCard> cards;
    for (int i = 0; i < n; ++i) {
        LabelsStore::LabelCard c;
        c.surname = QStringLiteral("Παπαδόπουλος %1").arg(i);
        c.city = QStringLiteral("Αθήνα");
        cards << c;
    }
    return cards;
}

BandedReport::Report someReport()
{
    BandedReport::Report report;
    report.title = QStringLiteral("Εργασίες");
    report.detail.height = 300;
    report.detail.items = {
        BandedReport::field(QStringLiteral("name"), 0, 0, 6000, 300, BandedReport::tahoma(10))};
    report.records = BandedReport::Records({QStringLiteral("name")});
    for (int i = 0; i < 40; ++i)
        report.records.append({QStringLiteral("Γραμμή %1").arg(i)});
    return report;
}

QStringList documentsPdfs()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

} // namespace

class tst_printresults : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    // Before any printer is asked for: the library keeps the first print system it is told.
    void initTestCase() { m_server = std::make_unique<PrintServer>(); }
    void cleanupTestCase() { m_server.reset(); }
    void init();
    void cleanup();

    void everyPrintoutSaysHowItEnded_data();
    void everyPrintoutSaysHowItEnded();

private:
    // Prints as the window named does, on the default printer, or through its print dialog
    // on the printer the dialog offers; `onPrinter` runs once the job has its printer.
    void print(const QString &printout, const std::function<void()> &onPrinter);

    std::unique_ptr<PrintServer> m_server;
    std::unique_ptr<QPrinter> m_kept;
};

void tst_printresults::init()
{
    startFixture();
    PrintJobs::setFactory({});
    if (!m_server->skipReason().isEmpty())
        QSKIP(qPrintable(m_server->skipReason()));
}

void tst_printresults::cleanup()
{
    PrintJobs::setFactory({});
    m_kept.reset();
    finishFixture();
}

void tst_printresults::print(const QString &printout, const std::function<void()> &onPrinter)
{
    ScriptedUi &ui = m_home->ui();
    if (onPrinter) {
        // The printouts without a dialog open the default printer: here the same queue, opened
        // as the program opens it, with the fault planted once it is open.
        PrintJobs::setFactory([this, onPrinter](const QString &job) {
            m_kept = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(),
                                                QPrinter::HighResolution);
            m_kept->setDocName(job);
            auto surface = PrintJobs::openOn(m_kept.get());
            onPrinter();
            return surface;
        });
        ui.onPrintDialog([onPrinter](QPrinter &) { onPrinter(); });
    }
    // The windows that print through a print dialog: their printer is the one it offers.
    if (onPrinter && (printout == QLatin1String("contacts list") ||
                      printout == QLatin1String("report") || printout == QLatin1String("editor")))
        ui.pushPrintToPrinter();

    if (printout == QLatin1String("card")) {
        CardPrintout::Card card;
        card.mainValues = {QStringLiteral("Παπαδόπουλος"), QStringLiteral("Νίκος")};
        if (CardPrintout::gPrintKartela(QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ"), card))
            PrintGrid::tellDone(QStringLiteral("Η εκτύπωση της καρτέλας ολοκληρώθηκε !"));
    } else if (printout == QLatin1String("list")) {
        if (Support::printedList(someRows(120), QStringLiteral("Κατάσταση τηλεφωνικών κλήσεων"),
                                 PrintGrid::Heading::Plain))
            PrintGrid::tellDone(QStringLiteral("Η εκτύπωση ολοκληρώθηκε"));
    } else if (printout == QLatin1String("contacts list")) {
        frmPrint::PrintGrid(QStringLiteral("Λίστα επαφών"), someRows(120));
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        auto *b = Support::child<QPushButton>(frmPrint::instance(), QStringLiteral("cmdPrint"));
        QVERIFY(b);
        b->click();
    } else if (printout == QLatin1String("labels")) {
        bool over = false;
        LabelSheets::print(nullptr, LabelLayout::Layout{}, LabelSheets::Options{}, someCards(60),
                           [&over](const LabelSheets::Outcome &out) {
                               if (out.printed)
                                   PrintGrid::tellDone(QStringLiteral("Η εκτύπωση ολοκληρώθηκε"),
                                                       PrintGrid::OnPaper::SpeaksForItself);
                               over = true;
                           });
        QTRY_VERIFY_WITH_TIMEOUT(over, 60000);
    } else if (printout == QLatin1String("report")) {
        ReportPreview *preview = ReportPreview::open(someReport());
        QVERIFY(preview);
        preview->print();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
        preview->close();
    } else if (printout == QLatin1String("letters")) {
        m_data->exec(QStringLiteral("INSERT INTO Cards (%1, %2) VALUES (?, ?)")
                         .arg(Database::quoted(QStringLiteral("επωνυμο")),
                              Database::quoted(QStringLiteral("ονομα"))),
                     {QStringLiteral("Νικολάου"), QStringLiteral("Μαρία")});
        const qint64 code =
            m_data->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        bool over = false;
        MergeLetters::run(nullptr, {code}, QStringLiteral("Αγαπητή κυρία, σας ευχαριστούμε."),
                          [&over](const MergeLetters::Outcome &outcome) {
                              Ui::msg(MergeLetters::closingText(outcome));
                              over = true;
                          });
        QTRY_VERIFY_WITH_TIMEOUT(over, 60000);
    } else if (printout == QLatin1String("ticket")) {
        m_data->exec(QStringLiteral("INSERT INTO Cards (%1) VALUES (?)")
                         .arg(Database::quoted(QStringLiteral("επωνυμο"))),
                     {QStringLiteral("Παπαδόπουλος")});
        const qint64 code =
            m_data->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        (void)OrderTicket::printTicket(code, QStringLiteral("2101234567"), true, false,
                                       QStringLiteral("Παραγγελία"));
    } else if (printout == QLatin1String("editor")) {
        frmWordPad *w = frmWordPad::openNew();
        Support::child<QTextEdit>(w, QStringLiteral("RichTextBox1"))
            ->textCursor()
            .insertText(QStringLiteral("Αγαπητέ κύριε Παπαδόπουλε,"));
        Support::child<QAction>(w, QStringLiteral("mnuFilePrint"))->trigger();
    } else {
        QFAIL("no such printout");
    }
    // A printout that runs as a job has said how it ended once the job is over.
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
}

void tst_printresults::everyPrintoutSaysHowItEnded_data()
{
    QTest::addColumn<QString>("printout");
    QTest::addColumn<QString>("fault");
    // What one of the messages says, the queue's name in place of %1.
    QTest::addColumn<QString>("said");
    // Whether a job is left at the queue.
    QTest::addColumn<bool>("jobLeft");

    const QString stopped = QStringLiteral("Ο εκτυπωτής «%1» είναι σταματημένος: ") + Jam +
                            QStringLiteral("· η εργασία περιμένει.");
    const QString refused =
        QStringLiteral("Ο εκτυπωτής «%1» δεν δέχεται εργασίες: ") + Maintenance + u'.';
    const QString gone = QStringLiteral("Ο εκτυπωτής «%1» δεν υπάρχει πια στο σύστημα εκτύπωσης.");
    const QString down = QStringLiteral("Το σύστημα εκτύπωσης δεν απαντά: δεν τυπώνεται τίποτα.");
    const QStringList printouts = {QStringLiteral("card"),          QStringLiteral("list"),
                                   QStringLiteral("contacts list"), QStringLiteral("labels"),
                                   QStringLiteral("report"),        QStringLiteral("letters"),
                                   QStringLiteral("ticket"),        QStringLiteral("editor")};
    for (const QString &p : printouts) {
        QTest::addRow("%s, stopped", qPrintable(p)) << p << "stopped" << stopped << true;
        QTest::addRow("%s, refused", qPrintable(p)) << p << "refused" << refused << false;
        QTest::addRow("%s, removed", qPrintable(p)) << p << "removed" << gone << false;
    }
    // Last: the print system is not started again. A print dialog offers no printer then, so
    // only the printouts without one are asked.
    for (const char *p : {"card", "list", "labels", "letters", "ticket"})
        QTest::addRow("%s, service down", p) << QString::fromLatin1(p) << "down" << down << false;
}

void tst_printresults::everyPrintoutSaysHowItEnded()
{
    QFETCH(QString, printout);
    QFETCH(QString, fault);
    QFETCH(QString, said);
    QFETCH(bool, jobLeft);
    PrintServer &server = *m_server;
    ScriptedUi &ui = m_home->ui();
    const QString queue = server.queue();
    if (fault != QLatin1String("down")) {
        // Whatever the row before left: the queue there, taking jobs, holding none.
        QCOMPARE(server.makeQueue(), QString());
        QCOMPARE(server.admin(QStringLiteral("cancel"), {QStringLiteral("-a")}), QString());
    }
    const QStringList pdfsBefore = documentsPdfs();

    std::function<void()> onPrinter = [] {};
    if (fault == QLatin1String("stopped")) {
        QCOMPARE(server.admin(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), Jam}),
                 QString());
    } else if (fault == QLatin1String("refused")) {
        QCOMPARE(server.admin(QStringLiteral("cupsreject"), {QStringLiteral("-r"), Maintenance}),
                 QString());
    } else if (fault == QLatin1String("removed")) {
        onPrinter = [&server] {
            QCOMPARE(server.admin(QStringLiteral("lpadmin"), {QStringLiteral("-x")}), QString());
        };
    } else {
        server.stop();
        // The program's own way to the default printer; the PDF it offers is declined.
        onPrinter = {};
        ui.pushAnswer(MsgAnswer::No);
    }
    print(printout, onPrinter);

    const QStringList told = ui.messageTexts();
    const QString sentence = said.contains(QLatin1String("%1")) ? said.arg(queue) : said;
    QVERIFY2(std::any_of(told.begin(), told.end(),
                         [&](const QString &m) { return m.contains(sentence); }),
             qPrintable(told.join(QStringLiteral("\n--\n"))));
    // A report's window catches its failures as the data's processing, in the data error box.
    if (printout == QLatin1String("report") && !jobLeft)
        QVERIFY2(std::any_of(told.begin(), told.end(),
                             [&](const QString &m) {
                                 return m.startsWith(ErrorBox::situationText(
                                            ErrorBox::Situation::Process)) &&
                                        m.contains(sentence);
                             }),
                 qPrintable(told.join(QStringLiteral("\n--\n"))));
    for (const QString &m : told)
        QVERIFY2(!m.contains(QStringLiteral("ολοκληρώθηκε")) &&
                     !m.contains(QStringLiteral("που εκτυπώθηκαν: 1")),
                 qPrintable(m));
    if (fault == QLatin1String("down")) {
        QCOMPARE(documentsPdfs(), pdfsBefore);
        return;
    }
    QCOMPARE(server.waiting(), jobLeft ? 1 : 0);
}

QTEST_MAIN(tst_printresults)
#include "tst_printresults.moc"
