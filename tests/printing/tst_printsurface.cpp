/*
 * Checks the print surfaces. A PDF job from PrintJobs::openPdf is checked for the text on each
 * page, its A4 size in twips, its font measures, and that it leaves no file once aborted.
 * PrintJobs::openDefault is checked, on a machine with no default printer, for writing a PDF into
 * the documents folder and opening it. RecordingSurface, which logs each drawing step, carries the
 * checks on the pen's position, page breaks, the left scale and refusal after the document has
 * ended. Each test gets a fresh TestHome, and the job factory is cleared before that home is
 * dropped.
 */
#include "platform/PrintSurface.h"
#include "platform/RecordingSurface.h"
#include "support/Support.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTest>

class tst_printsurface : public QObject
{
    Q_OBJECT

private slots:
    // The file paths and the record of opened URLs that the checks read all come from this
    // per-test TestHome.
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup()
    {
        // Cleared before the home is reset, so no job factory set by a test outlives it.
        PrintJobs::setFactory({});
        m_home.reset();
    }

    void pdfHoldsTextOfEveryPage();
    void pdfPageIsTheWholeSheet();
    void abortedPdfLeavesNoFile();
    void noPrinterWritesPdfInDocumentsAndOpensIt();
    void printEndsOrKeepsTheLine();
    void textPastTheBottomGoesOnANewPage();
    void scaleLeftMovesTheOrigin();
    void endedSurfaceRefusesDrawing();

private:
    std::unique_ptr<TestHome> m_home;
};

void tst_printsurface::pdfHoldsTextOfEveryPage()
{
    const QString pdf = m_home->file(QStringLiteral("out.pdf"));
    auto p = PrintJobs::openPdf(pdf);
    p->setFontName(QStringLiteral("Tahoma"));
    p->setFontSize(12);
    // Greek text checks that non-Latin characters reach the PDF's text layer intact.
    p->print(QStringLiteral("Καλημέρα κόσμε"));
    p->box(100, 1000, 3000, 1500, Qt::black, false);
    p->newPage();
    p->setBold(true);
    p->print(QStringLiteral("Δεύτερη σελίδα"));
    p->endDocument();

    const QString text = Support::pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Καλημέρα κόσμε")), qPrintable(text));
    // Pages are split on the form feed between them, so element 1 is the second page's text.
    const QStringList pages = text.split(u'\f');
    QVERIFY(pages.size() >= 2);
    QVERIFY(pages.at(1).contains(QStringLiteral("Δεύτερη σελίδα")));
    // Writing to a named PDF opens nothing, unlike openDefault below, which opens the file it
    // writes.
    QVERIFY(m_home->ui().openedUrls().isEmpty());
}

void tst_printsurface::pdfPageIsTheWholeSheet()
{
    auto p = PrintJobs::openPdf(m_home->file(QStringLiteral("a4.pdf")));
    // A4 is 210 × 297 mm; a quarter inch stays unprintable at top and bottom.
    QCOMPARE(p->pageWidth(), 11906);
    // 11906 and 16838 twips are 210 and 297 mm at 1440 twips per 25.4 mm, rounded: 210 / 25.4 ×
    // 1440 = 11905.5.
    QCOMPARE(p->pageHeight(), 16838);
    // 720 twips is twice 360, a quarter inch each; the ±2 allows for rounding.
    QVERIFY(qAbs(p->printableHeight() - (16838 - 720)) <= 2);
    QVERIFY(p->textWidth(QStringLiteral("WWWW")) > p->textWidth(QStringLiteral("ii")));
    // A text measured again in another font takes that font's width, and its own again after.
    const QString city = QStringLiteral("Θεσσαλονίκη");
    p->setFontSize(10);
    const double small = p->textWidth(city);
    p->setFontSize(20);
    // Taken at 20 pt and compared with 10 pt below; the 1.8 factor asks for roughly double without
    // exact proportion.
    const double big = p->textHeight();
    QVERIFY(p->textWidth(city) > 1.8 * small);
    p->setFontSize(10);
    QVERIFY(big > 1.8 * p->textHeight());
    // Compared exactly, with no tolerance: the same font and text must measure the same after the
    // switch.
    QCOMPARE(p->textWidth(city), small);
    // Aborted so the probe leaves no file in the home.
    p->abort();
}

void tst_printsurface::abortedPdfLeavesNoFile()
{
    const QString pdf = m_home->file(QStringLiteral("dropped.pdf"));
    auto p = PrintJobs::openPdf(pdf);
    p->print(QStringLiteral("half a job"));
    p->abort();
    // The surface is also destroyed before the check, so neither abort nor the destructor may
    // leave the partial file.
    p.reset();
    QVERIFY(!QFileInfo::exists(pdf));
}

void tst_printsurface::noPrinterWritesPdfInDocumentsAndOpensIt()
{
    // The PDF fallback checked here is taken only when no default printer exists.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    // Slashes cannot stand in a file name; the expected file name has them as dashes.
    auto p = PrintJobs::openDefault(QStringLiteral("ΙΣΤΟΡΙΚΟ 01/03/2024"));
    p->print(QStringLiteral("Σελίδα 1"));
    p->endDocument();

    QCOMPARE(m_home->ui().openedUrls().size(), 1);
    const QString file = m_home->ui().openedUrls().first().toLocalFile();
    QCOMPARE(QFileInfo(file).absolutePath(),
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QVERIFY2(QFileInfo(file).fileName().startsWith(QStringLiteral("ΙΣΤΟΡΙΚΟ 01-03-2024")),
             qPrintable(file));
    // Together with the check above, this requires the documents location to lie inside the test
    // home.
    QVERIFY(file.startsWith(m_home->path()));
    QVERIFY(Support::pdfText(file).contains(QStringLiteral("Σελίδα 1")));

    // A second job of the same name and minute gets a file of its own.
    auto again = PrintJobs::openDefault(QStringLiteral("ΙΣΤΟΡΙΚΟ 01/03/2024"));
    again->print(QStringLiteral("x"));
    again->endDocument();
    // A second, different URL: a name and minute clash must not overwrite the earlier PDF.
    QCOMPARE(m_home->ui().openedUrls().size(), 2);
    QVERIFY(m_home->ui().openedUrls().at(1) != m_home->ui().openedUrls().at(0));
}

void tst_printsurface::printEndsOrKeepsTheLine()
{
    RecordingSurface p;
    p.setFontSize(10); // 100 twips a character, 240 a line
    p.setX(500);
    p.setY(1000);
    // printKeep advances x by the text's width, 3 × 100 = 300, from 500 to 800, and leaves y
    // alone.
    p.printKeep(QStringLiteral("abc"));
    QCOMPARE(p.x(), 800.0);
    QCOMPARE(p.y(), 1000.0);
    // print ends the line: x returns to 0 and y gains one line, 1000 + 240.
    p.print(QStringLiteral("de"));
    QCOMPARE(p.x(), 0.0);
    QCOMPARE(p.y(), 1240.0);
    // An empty print still moves down a line, 1240 + 240 = 1480, and logs no text, so the log
    // holds two texts.
    p.print();
    QCOMPARE(p.y(), 1480.0);

    const auto texts = p.log()->texts();
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.at(0).rect.topLeft(), QPointF(500, 1000));
    QCOMPARE(texts.at(1).rect.topLeft(), QPointF(800, 1000));
}

void tst_printsurface::textPastTheBottomGoesOnANewPage()
{
    // Built with its bottom at 1000 twips, which is what "past 1000" below refers to.
    RecordingSurface p(11906, 16838, 1000);
    p.setFontSize(10);
    p.setY(700);
    p.print(QStringLiteral("fits")); // 700..940
    p.setX(300);
    // Starting at 940 with x kept at 300, it would end at 1180, so it goes to page 2 at y = 0, and
    // ending the line leaves y at 240.
    p.print(QStringLiteral("does not")); // 940..1180 is past 1000
    const auto texts = p.log()->texts();
    QCOMPARE(texts.at(0).page, 1);
    QCOMPARE(texts.at(1).page, 2);
    QCOMPARE(texts.at(1).rect.topLeft(), QPointF(300, 0));
    QCOMPARE(p.y(), 240.0);
}

void tst_printsurface::scaleLeftMovesTheOrigin()
{
    RecordingSurface p;
    // A scale left of -300 shifts every drawn x by +300: text set at 300 lands at 600, and a box
    // at 0 lands at 300. Ending the line returns x to the left edge, now -300.
    p.setScaleLeft(-300);
    p.setX(300);
    p.print(QStringLiteral("indented"));
    QCOMPARE(p.x(), -300.0);
    p.box(0, 0, 100, 100, Qt::black, true);
    QCOMPARE(p.log()->texts().at(0).rect.x(), 600.0);
    QCOMPARE(p.log()->ofKind(RecordingSurface::Op::FilledBox).at(0).rect.x(), 300.0);
}

void tst_printsurface::endedSurfaceRefusesDrawing()
{
    RecordingSurface p;
    // After endDocument, drawing throws PrintError, while abort is accepted and leaves the log
    // marked ended, not aborted.
    p.endDocument();
    QVERIFY_THROWS_EXCEPTION(PrintError, p.print(QStringLiteral("late")));
    p.abort(); // nothing to drop any more
    QVERIFY(p.log()->ended);
    QVERIFY(!p.log()->aborted);
}

QTEST_MAIN(tst_printsurface)
#include "tst_printsurface.moc"
