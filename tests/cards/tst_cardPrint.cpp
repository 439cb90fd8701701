// The card window's printout: what the window shows reaches the paper.
#include "CardFixture.h"
#include "kit/OffThread.h"

#include "cards/CardPhoto.h"
#include "cards/frmAddress.h"
#include "platform/PrintSurface.h"
#include "platform/RecordingSurface.h"
#include "platform/Settings.h"
#include "session/MainMod.h"
#include "support/PrintServer.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QImage>
#include <QLabel>
#include <QTest>
#include <memory>

using Op = RecordingSurface::Op;

// Each test builds its own card window in m_window and takes the fixture's m_home (messages,
// clock) and m_data (the data file). m_log is set only when the window asks the print factory for
// a surface, so it stays null if printing never begins.
class tst_cardPrint : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    // Before any printer is asked for: the library keeps the first print system it finds.
    void initTestCase() { m_server = std::make_unique<PrintServer>(); }
    // Runs once after every test has finished, so the same print server serves all four tests.
    void cleanupTestCase() { m_server.reset(); }
    void init();
    void cleanup();

    void printLabelPrintsTheCardShown();
    void failedPrintShowsOnlyTheFailureBox();
    void pdfOfTheCardShown();
    void stoppedPrinterIsNeverPrinted();

private:
    // Adds category 5 and switches custom text field 1 and custom date field 1 on, each with a
    // caption, so the printout has a category name and a custom-fields section. The two-line note
    // and the stored photo give the second page and the single picture the first test expects.
    // Returns the new card's code.
    qint64 addSampleCard()
    {
        m_data->exec(QStringLiteral("INSERT INTO CardKategory (Code, Description, payable) "
                                    "VALUES (5, 'Προμηθευτής', 0)"));
        m_data->exec(QStringLiteral(
            "UPDATE CustomFields SET FIELdchar1 = 'ΑΦΜ', fc1 = 1, FIELddate1 = 'Λήξη', "
            "fd1 = 1 WHERE id = 1"));
        return CardFixture::addCardWith(
            *m_data, {{"επωνυμο", "Παπαδόπουλος"},
                      {"ονομα", "Γεώργιος"},
                      {"πολη", "Λάρισα"},
                      {"category", 5},
                      {"ΚΙΝΗΤΟ", "6944444444"},
                      {"FieldChar1", "123456789"},
                      {"σχολια", QStringLiteral("Πρώτη γραμμή σημειώσεων\nΔεύτερη γραμμή")},
                      {"photo", CardPhoto::toStored(CardFixture::pngBytes())}});
    }

    // lblClick_12 is the window's print label. The print runs off the GUI thread, so the helper
    // waits up to 60 seconds for no job to be running before the log or the messages are read.
    void clickPrint()
    {
        auto *print = Support::child<QLabel>(m_window, "lblClick_12");
        QVERIFY(print);
        QTest::mouseClick(print, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    }

    QPointer<frmAddress> m_window;
    // Shared with the surface the factory hands out, so the recorded log stays readable after the
    // print job has let go of the surface.
    std::shared_ptr<const RecordingSurface::Log> m_log;
    std::unique_ptr<PrintServer> m_server;
};

void tst_cardPrint::init()
{
    startFixture();
    // The clock is fixed so the printed date can be checked: 15 March 2026 falls on a Sunday (1
    // February 2026 is a Sunday, February has 28 days, so 1 and 15 March are Sundays too), hence
    // "Κυριακή, 15/03/2026".
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    CardFixture::startOn(*m_data);
    // The stored practice name is what the test expects at the top of page one.
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Name"),
                  QStringLiteral("Ιατρείο Παππά"));
}

void tst_cardPrint::cleanup()
{
    finishFixture();
}

void tst_cardPrint::printLabelPrintsTheCardShown()
{
    addSampleCard();
    m_window = new frmAddress;
    // The factory ignores its string argument and keeps a handle to the new surface's log before
    // handing the surface over.
    PrintJobs::setFactory([this](const QString &) {
        auto s = std::make_unique<RecordingSurface>();
        m_log = s->log();
        return s;
    });
    clickPrint();

    // ended is set only when the job reached its normal end; a null m_log means no surface was
    // ever asked for.
    QVERIFY(m_log && m_log->ended);
    QCOMPARE(m_home->ui().messageTexts(),
             QStringList{QStringLiteral("Η εκτύπωση της καρτέλας ολοκληρώθηκε !")});
    // A finished print gives one message and no icon; any other message would break the exact list
    // comparison.
    QVERIFY(m_home->ui().lastMessage().icon == MsgIcon::None);
    const QStringList page1 = m_log->textsOnPage(1);
    for (const QString &t :
         {QStringLiteral("Ιατρείο Παππά"), QStringLiteral("Κυριακή, 15/03/2026"),
          QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ"), QStringLiteral("Παπαδόπουλος"),
          QStringLiteral("Γεώργιος"), QStringLiteral("Λάρισα"), QStringLiteral("6944444444"),
          QStringLiteral("Προμηθευτής"), QStringLiteral("Ειδικά Στοιχεία"), QStringLiteral("ΑΦΜ"),
          QStringLiteral("123456789"), QStringLiteral("Λήξη")})
        QVERIFY2(page1.contains(t), qPrintable(t));
    // Each value follows its own label on the same line.
    QCOMPARE(m_log->find(QStringLiteral("Λάρισα"))->rect.y(),
             m_log->find(QStringLiteral("Πόλη:"))->rect.y());
    QCOMPARE(m_log->find(QStringLiteral("6944444444"))->rect.y(),
             m_log->find(QStringLiteral("Κινητό:"))->rect.y());
    // Only the card's photo is drawn as a picture, so exactly one Picture operation is recorded.
    QCOMPARE(m_log->ofKind(Op::Picture).size(), 1);

    // The notes section goes to a second page, with each of its two lines kept as its own text.
    QCOMPARE(m_log->pages, 2);
    const QStringList page2 = m_log->textsOnPage(2);
    QVERIFY(page2.contains(QStringLiteral("ΣΧΟΛΙΑ ΚΑΡΤΕΛΑΣ")));
    QVERIFY(page2.contains(QStringLiteral("Πρώτη γραμμή σημειώσεων")));
    QVERIFY(page2.contains(QStringLiteral("Δεύτερη γραμμή")));
}

void tst_cardPrint::failedPrintShowsOnlyTheFailureBox()
{
    addSampleCard();
    m_window = new frmAddress;
    PrintJobs::setFactory([this](const QString &) {
        auto s = std::make_unique<RecordingSurface>();
        // The surface fails at step 3. The job must end aborted and not ended, and the only
        // message must be the failure box, with no success message after it.
        s->failAtStep(3);
        m_log = s->log();
        return s;
    });
    clickPrint();
    QVERIFY(m_log->aborted && !m_log->ended);
    QCOMPARE(m_home->ui().messages().size(), 1);
    QVERIFY(m_home->ui().lastMessage().text.startsWith(
        QStringLiteral("gPrintListView() failed with the following error:-")));
}

void tst_cardPrint::pdfOfTheCardShown()
{
    addSampleCard();
    m_window = new frmAddress;
    const QString pdf = m_home->file(QStringLiteral("card.pdf"));
    PrintJobs::setFactory([&](const QString &) { return PrintJobs::openPdf(pdf); });
    // Called directly, so the print runs here and nothing has to be waited for; it returns true
    // once the PDF has been written.
    QVERIFY(m_window->gPrintKartela(QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ")));
    // The text taken from the whole PDF must hold the first page's heading and name lines as well
    // as the second page's notes heading and line.
    const QString text = Support::pdfText(pdf);
    for (const QString &t : {QStringLiteral("Ιατρείο Παππά"), QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ"),
                             QStringLiteral("Παπαδόπουλος"), QStringLiteral("Λάρισα"),
                             QStringLiteral("ΣΧΟΛΙΑ ΚΑΡΤΕΛΑΣ"), QStringLiteral("Δεύτερη γραμμή")})
        QVERIFY2(text.contains(t), qPrintable(t));
}

// On a printer its administrator stopped (`cupsdisable -r`), the card waits at the queue: the
// user is told so, with the reason, and never that it was printed.
void tst_cardPrint::stoppedPrinterIsNeverPrinted()
{
    const PrintServer &server = *m_server;
    // Without a usable print server the test is skipped, not failed, and gives the server's
    // reason.
    if (!server.skipReason().isEmpty())
        QSKIP(qPrintable(server.skipReason()));
    // admin returns an empty string when the command succeeds; any text is its error and fails the
    // comparison.
    QCOMPARE(server.admin(QStringLiteral("cupsdisable"),
                          {QStringLiteral("-r"), QStringLiteral("paper jam")}),
             QString());
    addSampleCard();
    m_window = new frmAddress;
    // No factory is set here, so the card goes to the server's queue, which the administrator has
    // stopped with the reason "paper jam".
    clickPrint();
    QCOMPARE(m_home->ui().messageTexts(),
             QStringList{QStringLiteral("Ο εκτυπωτής «%1» είναι σταματημένος: paper jam· η "
                                        "εργασία περιμένει.")
                             .arg(server.queue())});
    // The job waits at the queue.
    QCOMPARE(server.waiting(), 1);
}

// Creates the application object the windows need and runs each private slot in turn, with init
// and cleanup around each one.
QTEST_MAIN(tst_cardPrint)
#include "tst_cardPrint.moc"
