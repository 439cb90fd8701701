// The label window: its openers and modes, the layout checks, one print job with a page a
// sheet in postcode order, the lines of a label, and sheets printed to real PDFs.
#include "kit/OffThread.h"
#include "platform/RecordingSurface.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "printing/frmLabels.h"
#include "printing/frmList.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Each test drives the label window through its static openers and its widgets by object name.
// Printing is caught either by a recording factory, which keeps one log a job in m_jobs, or by a
// factory that writes a PDF. Messages and opened files are read from the fixture's home window.
class tst_frmLabels : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void setupModeStoresTheLayoutAndPrintsNothing();
    void framesStandApart();
    void checks_data();
    void checks();
    void onePageASheetInPostcodeOrder();
    void sheetsOnPaper_data();
    void sheetsOnPaper();
    void layoutThatDoesNotFitThePrinterIsRefused();
    void optionalLinesTakeNoPlace();
    void eachOpeningTakesTheFilterAnew();
    void unusableStoredLayoutGivesWayToDefaults();
    void sheetPrintedToPdf();
    void queryCardsWithBoundValues();

private:
    void card(int code, const QString &surname, const QVariant &postCode, const QString &city);
    void recordJobs();
    void print(const QString &city = {});
    [[nodiscard]] frmLabels *window() const;

    // One log a print job, appended by the factory recordJobs installs and held here so it stays
    // readable after the job has ended.
    QList<std::shared_ptr<const RecordingSurface::Log>> m_jobs;
};

void tst_frmLabels::init()
{
    startFixture();
    // Points the program's data path at the fixture's folder, where card() writes, so the label
    // window reads the cards each test inserts.
    MainMod::gDataPath = m_data->folder();
    // Without this, jobs from an earlier test would be counted by the size() checks.
    m_jobs.clear();
}

void tst_frmLabels::cleanup()
{
    // Drops the test's factory before the fixture is torn down, because its lambda holds either
    // this or a path inside a temporary folder that is already gone.
    PrintJobs::setFactory({});
    finishFixture();
}

// Every label line gets a value of its own, and the street carries the code so labels differ.
// postCode is a QVariant so a test can store a null.
void tst_frmLabels::card(int code, const QString &surname, const QVariant &postCode,
                         const QString &city)
{
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO Cards (code, επωνυμο, ονομα, εταιρια, επαγγελμα, διευθυνση, "
                       "περιοχη, ταχ_κωδ, πολη, τηλεφωνο1) VALUES (?,?,?,?,?,?,?,?,?,?)"),
        {code, surname, QStringLiteral("Όνομα"), QStringLiteral("Εταιρία"),
         QStringLiteral("Επάγγελμα"), QStringLiteral("Οδός %1").arg(code),
         QStringLiteral("Περιοχή"), postCode, city, QStringLiteral("210")}));
}

void tst_frmLabels::recordJobs()
{
    // Every job opened from here on records onto a new surface of 11906 by 16838, the same page
    // height sheetsOnPaper reckons with. Its log is kept before the surface is handed over.
    PrintJobs::setFactory([this](const QString &) {
        auto s = std::make_unique<RecordingSurface>(11906, 16838);
        m_jobs << s->log();
        return s;
    });
}

frmLabels *tst_frmLabels::window() const
{
    // Null once the window has closed, which the tests await with QTRY_VERIFY(!window()).
    return qobject_cast<frmLabels *>(WindowFixture::topLevel(QStringLiteral("frmLabels")));
}

void tst_frmLabels::print(const QString &city)
{
    // The contacts list's hand-over, as its labels button makes it; another copy's hand-over
    // in the shared settings file plays no part.
    Settings::set(QStringLiteral("PrintList"), QStringLiteral("SqlWhr3"), QStringLiteral("Βόλος"));
    // An empty city, the default, lets every card through in onePageASheetInPostcodeOrder. The
    // Βόλος stored above matches no card, so a label job that read it would print nothing.
    ContactsStore::Filter filter;
    filter.city = city;
    // Opens the window with this filter, or brings the open one forward with it;
    // eachOpeningTakesTheFilterAnew relies on the second.
    frmLabels::bringForwardForList(filter);
    QVERIFY(window());
    QTest::mouseClick(Support::child<QPushButton>(window(), QStringLiteral("cmdPrint")),
                      Qt::LeftButton);
    // Printing runs off the GUI thread, and 30 seconds leaves room for slow machines writing a
    // PDF.
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
}

void tst_frmLabels::setupModeStoresTheLayoutAndPrintsNothing()
{
    card(1, QStringLiteral("Άλφα"), QStringLiteral("11111"), QStringLiteral("Αθήνα"));
    recordJobs();
    // Setup mode turns the print button into an update that stores the layout.
    frmLabels *w = frmLabels::bringForward(frmLabels::Mode::Setup);
    auto *button = Support::child<QPushButton>(w, QStringLiteral("cmdPrint"));
    QCOMPARE(button->text().remove(u'&'), QStringLiteral("Ενημέρωση"));
    QCOMPARE(Support::child<QLineEdit>(w, QStringLiteral("txtFontName"))->text(),
             QStringLiteral("Arial Greek"));
    Support::child<QLineEdit>(w, QStringLiteral("txtCol"))->setText(QStringLiteral("2"));
    QTest::mouseClick(button, Qt::LeftButton);
    // After the update the window closes and no job opens. Only the changed column count differs
    // from the defaults, and the row count stays 8.
    QTRY_VERIFY(!window());
    QVERIFY(m_jobs.isEmpty());
    QCOMPARE(Settings::get(QStringLiteral("Labels"), QStringLiteral("Col"), {}),
             QStringLiteral("2"));
    QCOMPARE(Settings::get(QStringLiteral("Labels"), QStringLiteral("Row"), {}),
             QStringLiteral("8"));
}

// The frame of what is printed sits below the font's, whose "Επιλογή" stays clear of its
// caption, and its check boxes stay inside it.
void tst_frmLabels::framesStandApart()
{
    frmLabels *w = frmLabels::bringForward(frmLabels::Mode::Setup);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto *printed = Support::child<QGroupBox>(w, QStringLiteral("Frame_5"));
    auto *font = Support::child<QGroupBox>(w, QStringLiteral("Frame_4"));
    // Positions are given in twips. The font frame reaches 3840 + 1335 = 5175, 15 twips past the
    // printed frame's top at 5160, so it is the button, not the frames, that is checked against
    // the printed frame.
    QCOMPARE(printed->geometry(), Twips::rect(120, 5160, 2655, 1455));
    QCOMPARE(font->geometry(), Twips::rect(120, 3840, 2655, 1335));
    auto *choose = Support::child<QPushButton>(w, QStringLiteral("Command2"));
    // Command2 sits inside the font frame, so its corner is mapped into window coordinates, the
    // ones the frame geometries use.
    const QRect chooseInWindow(choose->mapTo(w, QPoint(0, 0)), choose->size());
    QVERIFY(!chooseInWindow.intersects(printed->geometry()));
    // A child's geometry is relative to the frame, hence rect(), whose corner is 0,0.
    for (QCheckBox *c : printed->findChildren<QCheckBox *>())
        QVERIFY2(printed->rect().contains(c->geometry()), qPrintable(c->objectName()));
}

void tst_frmLabels::checks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // its end; empty: it passes
    // The defaults are 3 columns by 8 rows, the counts quoted in the messages; a start column of 3
    // is the last allowed.
    QTest::newRow("start column equal to columns") << "txtColSt"
                                                   << "3" << QString();
    QTest::newRow("start column beyond") << "txtColSt"
                                         << "4" << QStringLiteral("αριθμός στηλών (3)");
    QTest::newRow("empty columns") << "txtCol"
                                   << "" << QStringLiteral("περισσότερες απο 0!");
    QTest::newRow("start row 0") << "txtRowSt"
                                 << "0" << QStringLiteral("αριθμός γραμμών (8)");
    QTest::newRow("no paper height") << "txtPaperHeight"
                                     << "0" << QStringLiteral("μεγαλύτερο απο 0!");
    // 11500 / 3 = 3833 twips a label: feeds that leave no room for text are refused.
    QTest::newRow("horizontal feed of half a label")
        << "txtFeedX"
        << "1917" << QStringLiteral("μισό πλάτος της ετικέτας (3833)!");
    // 3833 / 2 = 1916.5, so 1916 lies under half a label and 1917 over it.
    QTest::newRow("horizontal feed just inside") << "txtFeedX"
                                                 << "1916" << QString();
    // 16600 / 8 = 2075 twips of label height, and a feed of the whole height is refused.
    QTest::newRow("vertical feed of a whole label")
        << "txtFeedY"
        << "2075" << QStringLiteral("ύψος της ετικέτας (2075)!");
    // A number past what a box holds is refused with the limits, not read as 0.
    QTest::newRow("paper height at the most") << "txtPaperHeight"
                                              << "32767" << QString();
    // 32767 is the largest 16-bit signed value; one more is refused, as is 40000 in a count box.
    QTest::newRow("paper height past the most") << "txtPaperHeight"
                                                << "32768" << QStringLiteral("από 1 έως 32767!");
    QTest::newRow("40000 columns") << "txtCol"
                                   << "40000" << QStringLiteral("από 1 έως 32767!");
}

void tst_frmLabels::checks()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    frmLabels *w = frmLabels::bringForward(frmLabels::Mode::Setup);
    auto *edit = Support::child<QLineEdit>(w, box);
    edit->setText(text);
    // Command1 runs the layout checks against the edited box.
    QTest::mouseClick(Support::child<QPushButton>(w, QStringLiteral("Command1")), Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(m_home->ui().messages().isEmpty());
        return;
    }
    QCOMPARE(m_home->ui().messages().size(), 1);
    // Only the message's tail is compared.
    QVERIFY(m_home->ui().messages().first().text.endsWith(message));
    QCOMPARE(m_home->ui().messages().first().icon, MsgIcon::Critical);
    // A refused value is left selected, whole, in its box so the user can type over it.
    QCOMPARE(edit->selectedText(), text);
}

void tst_frmLabels::onePageASheetInPostcodeOrder()
{
    // Card i gets postcode 99000 - i, so card 30 has the lowest (98970) and card 1 the highest
    // (98999). Postcode order therefore reverses code order.
    for (int i = 1; i <= 30; ++i)
        card(i, QStringLiteral("Κάρτα %1").arg(i, 2, 10, QLatin1Char('0')),
             QStringLiteral("%1").arg(99000 - i), QStringLiteral("Αθήνα"));
    recordJobs();
    print();
    QTRY_VERIFY(!window());
    QCOMPARE(m_jobs.size(), 1);
    QVERIFY(m_jobs.at(0)->ended);
    // 30 labels at 24 a sheet (3 columns by 8 rows) fill two pages.
    QCOMPARE(m_jobs.at(0)->pages, 2);
    // The lowest postcode first, at the sheet's first label; 24 on the first sheet.
    const RecordingSurface::Op *first = m_jobs.at(0)->find(QStringLiteral("Κάρτα 30 Όνομα"));
    QVERIFY(first);
    QCOMPARE(first->page, 1);
    QCOMPARE(first->rect.topLeft(), QPointF(150, 150));
    // Cards 30 down to 7 are the 24 on page 1, so card 7 ends that page and card 6 opens page 2 at
    // the same corner as card 30.
    QCOMPARE(m_jobs.at(0)->find(QStringLiteral("Κάρτα 07 Όνομα"))->page, 1);
    const RecordingSurface::Op *next = m_jobs.at(0)->find(QStringLiteral("Κάρτα 06 Όνομα"));
    QVERIFY(next);
    QCOMPARE(next->page, 2);
    QCOMPARE(next->rect.topLeft(), QPointF(150, 150));
    // Card 1's postcode, the highest, still prints, on the last label.
    QVERIFY(m_jobs.at(0)->find(QStringLiteral("Τ.Κ. 98999")));
}

void tst_frmLabels::sheetsOnPaper_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("pages");
    // 24 cards fill exactly one sheet, and 100 take ceil(100 / 24) = 5.
    QTest::newRow("one full sheet") << 24 << 1;
    QTest::newRow("a hundred labels") << 100 << 5;
}

// The machine has no printer: the whole run is one PDF in the documents folder, opened once
// and named in the closing message; every label's lines lie inside the label.
void tst_frmLabels::sheetsOnPaper()
{
    QFETCH(int, cards);
    QFETCH(int, pages);
    // With a default printer the run goes to it rather than to a PDF, so there would be nothing
    // here to read.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    // Postcodes 10000 + i follow the codes, so card i is the i-th label and card 24 ends the first
    // sheet.
    for (int i = 1; i <= cards; ++i)
        card(i, QStringLiteral("Κάρτα%1").arg(i, 3, 10, QLatin1Char('0')),
             QStringLiteral("%1").arg(10000 + i), QStringLiteral("Αθήνα"));
    print();
    QTRY_VERIFY(!window());

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QStringList pdfs = QDir(documents).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    // Exactly one PDF: the whole run, however many pages it has, is one file.
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = QDir(documents).filePath(pdfs.first());
    QCOMPARE(m_home->ui().openedUrls().size(), 1);
    QCOMPARE(m_home->ui().openedUrls().first().toLocalFile(), pdf);
    QCOMPARE(m_home->ui().messages().size(), 1);
    QVERIFY(
        m_home->ui().messages().first().text.startsWith(QStringLiteral("Η εκτύπωση ολοκληρώθηκε")));
    // The message names the path with the platform's separators.
    QVERIFY(m_home->ui().messages().first().text.contains(QDir::toNativeSeparators(pdf)));
    QCOMPARE(Support::pdfPages(pdf), pages);

    // Labels in points from the page's corner: the printable area starts a quarter inch in;
    // a label is 11500 / 3 by 16600 / 8 twips.
    const double margin = 18, w = 3833 / 20.0, h = 2075 / 20.0;
    // A quarter inch is 360 twips, so (16838 - 360) / 20 = 823.9 points is the lowest a word may
    // reach.
    const double printableBottom = (16838 - 360) / 20.0;
    QSet<QString> names;
    int words = 0;
    for (const Support::PdfWord &word : Support::pdfWords(pdf)) {
        ++words;
        // The word's centre, measured from the printable corner, picks its label cell. For
        // example, a centre at (300, 200) gives (282, 182), which is cell 1 across (282 / 191.65)
        // and cell 1 down (182 / 103.75). That label starts at (209.65, 121.75), and the word's
        // box must fit inside it with half a point to spare.
        const QPointF c = word.box.center() - QPointF(margin, margin);
        const QRectF label(std::floor(c.x() / w) * w + margin, std::floor(c.y() / h) * h + margin,
                           w, h);
        QVERIFY2(
            label.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.box),
            qPrintable(
                QStringLiteral("%1 on page %2 leaves its label").arg(word.text).arg(word.page)));
        QVERIFY2(word.box.bottom() <= printableBottom + 0.5, qPrintable(word.text));
        // The page number is joined to the name, so Κάρτα0241 means card 24 on page 1, and a card
        // on the wrong sheet leaves the expected entry out.
        if (word.text.startsWith(QStringLiteral("Κάρτα")))
            names.insert(word.text + QString::number(word.page));
    }
    // One entry a card, each name on a single page.
    QCOMPARE(names.size(), cards);
    // Each label: surname and name, company, profession, street and number, area, "Τ.Κ."
    // and postcode, city, telephone.
    QCOMPARE(words, cards * 11);
    QVERIFY(names.contains(QStringLiteral("Κάρτα0241")));
    // Only checked with more than one sheet, where card 25 opens page 2.
    if (cards > 24)
        QVERIFY(names.contains(QStringLiteral("Κάρτα0252")));
}

void tst_frmLabels::layoutThatDoesNotFitThePrinterIsRefused()
{
    card(1, QStringLiteral("Άλφα"), QStringLiteral("11111"), QStringLiteral("Αθήνα"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("labels.pdf"));
    // Each job writes one PDF into a temporary folder, so a refused layout shows up as no file at
    // all.
    PrintJobs::setFactory([file](const QString &) { return PrintJobs::openPdf(file); });
    frmLabels *w = frmLabels::bringForward(frmLabels::Mode::ContactsList);
    // Eight lines of 30 points do not fit a label 2075 twips high.
    Support::child<QLineEdit>(w, QStringLiteral("txtFontSize"))->setText(QStringLiteral("30"));
    // Eight lines of 30 points make 240 points, or 4800 twips, more than twice the label's 2075.
    QTest::mouseClick(Support::child<QPushButton>(w, QStringLiteral("cmdPrint")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QCOMPARE(m_home->ui().messages().size(), 1);
    QVERIFY2(m_home->ui().messages().first().text.contains(QStringLiteral("δεν χωρούν")),
             qPrintable(m_home->ui().messages().first().text));
    QCOMPARE(m_home->ui().messages().first().icon, MsgIcon::Critical);
    // The layout is refused before any job opens: the file is never written, and the window stays
    // open for a correction.
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(window());

    // A sheet wider than the printer reaches: its last column is refused.
    Support::child<QLineEdit>(w, QStringLiteral("txtFontSize"))->setText(QStringLiteral("8"));
    // The font goes back to 8 so that only the width is at fault. At 30000 twips the last of 3
    // columns starts at 20000.
    Support::child<QLineEdit>(w, QStringLiteral("txtPaperWidth"))->setText(QStringLiteral("30000"));
    QTest::mouseClick(Support::child<QPushButton>(w, QStringLiteral("cmdPrint")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    // Messages add up over the window's life, and the second one is this refusal.
    QCOMPARE(m_home->ui().messages().size(), 2);
    QVERIFY(m_home->ui().messages().last().text.contains(QStringLiteral("τελευταία στήλη")));
    // The width box holds the fault and is left selected.
    QCOMPARE(Support::child<QLineEdit>(w, QStringLiteral("txtPaperWidth"))->selectedText(),
             QStringLiteral("30000"));
    QVERIFY(!QFileInfo::exists(file));
}

void tst_frmLabels::optionalLinesTakeNoPlace()
{
    // A null postcode, to show its line kept in place but empty.
    card(1, QStringLiteral("Άλφα"), QVariant(), QStringLiteral("Αθήνα"));
    recordJobs();
    frmLabels *w = frmLabels::bringForward(frmLabels::Mode::ContactsList);
    // With these two boxes unchecked, the company and telephone lines are gone from the expected
    // list and take no room.
    Support::child<QCheckBox>(w, QStringLiteral("Check2"))->setChecked(false);
    Support::child<QCheckBox>(w, QStringLiteral("Check4"))->setChecked(false);
    QTest::mouseClick(Support::child<QPushButton>(w, QStringLiteral("cmdPrint")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QCOMPARE(m_jobs.size(), 1);
    QStringList lines;
    // The lines as the job recorded them; the empty postcode line records no text.
    for (const RecordingSurface::Op &op : m_jobs.at(0)->texts())
        lines << op.text;
    QCOMPARE(lines, (QStringList{QStringLiteral("Άλφα Όνομα"), QStringLiteral("Επάγγελμα"),
                                 QStringLiteral("Οδός 1"), QStringLiteral("Περιοχή"),
                                 QStringLiteral("Αθήνα")}));
    // No postcode: its line stays in place, empty, so the city is the sixth line.
    const double line = m_jobs.at(0)->find(QStringLiteral("Επάγγελμα"))->rect.top() - 150;
    QCOMPARE(m_jobs.at(0)->find(QStringLiteral("Αθήνα"))->rect.top(), 150 + 5 * line);
}

void tst_frmLabels::eachOpeningTakesTheFilterAnew()
{
    card(1, QStringLiteral("Άλφα"), QStringLiteral("1"), QStringLiteral("Αθήνα"));
    card(2, QStringLiteral("Βήτα"), QStringLiteral("2"), QStringLiteral("Πάτρα"));
    recordJobs();
    // Opened for one city, then brought forward for another before printing.
    ContactsStore::Filter athens;
    athens.city = QStringLiteral("Αθήνα");
    // The first opening is for Athens. print() then brings the window forward again with Patras,
    // and only that later filter may count.
    frmLabels::bringForwardForList(athens);
    print(QStringLiteral("Πάτρα"));
    QCOMPARE(m_jobs.size(), 1);
    QVERIFY(m_jobs.at(0)->find(QStringLiteral("Βήτα Όνομα")));
    QVERIFY(!m_jobs.at(0)->find(QStringLiteral("Άλφα Όνομα")));
}

void tst_frmLabels::unusableStoredLayoutGivesWayToDefaults()
{
    // A zero column count and a width past 32767 are unusable, so the defaults 3 and 11500 show
    // instead.
    Settings::set(QStringLiteral("Labels"), QStringLiteral("Col"), QStringLiteral("0"));
    Settings::set(QStringLiteral("Labels"), QStringLiteral("PaperWidth"), QStringLiteral("99999"));
    frmLabels *w = frmLabels::bringForward(frmLabels::Mode::Setup);
    QCOMPARE(Support::child<QLineEdit>(w, QStringLiteral("txtCol"))->text(), QStringLiteral("3"));
    QCOMPARE(Support::child<QLineEdit>(w, QStringLiteral("txtPaperWidth"))->text(),
             QStringLiteral("11500"));
    // Refused at print as well, with the check's message, and nothing printed.
    card(1, QStringLiteral("Άλφα"), QStringLiteral("1"), QStringLiteral("Αθήνα"));
    recordJobs();
    frmLabels::bringForward(frmLabels::Mode::ContactsList);
    // An empty row count, refused like the empty-columns check.
    Support::child<QLineEdit>(w, QStringLiteral("txtRow"))->setText(QString());
    QTest::mouseClick(Support::child<QPushButton>(w, QStringLiteral("cmdPrint")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    // No job opens, one message appears, and the window stays open.
    QVERIFY(m_jobs.isEmpty());
    QCOMPARE(m_home->ui().messages().size(), 1);
    QVERIFY(window());
}

void tst_frmLabels::sheetPrintedToPdf()
{
    card(1, QStringLiteral("Άλφα"), QStringLiteral("11111"), QStringLiteral("Αθήνα"));
    card(2, QStringLiteral("Βήτα"), QStringLiteral("22222"), QStringLiteral("Πάτρα"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("labels.pdf"));
    // A real PDF this time, to check that the text reaches the file and can be read back.
    PrintJobs::setFactory([file](const QString &) { return PrintJobs::openPdf(file); });
    print();
    const QString text = Support::pdfText(file);
    QVERIFY2(text.contains(QStringLiteral("Άλφα Όνομα")), qPrintable(text));
    // Card 2's postcode line, from another city, shows that the empty filter prints both cards.
    QVERIFY(text.contains(QStringLiteral("Τ.Κ. 22222")));
}

void tst_frmLabels::queryCardsWithBoundValues()
{
    // Postcodes run against the codes, so postcode order prints Γάμμα before Βήτα. The city with
    // an apostrophe goes in as a bound value.
    card(1, QStringLiteral("Άλφα"), QStringLiteral("3"), QStringLiteral("Αθήνα"));
    card(2, QStringLiteral("Βήτα"), QStringLiteral("2"), QStringLiteral("Λ'Αρνακα"));
    card(3, QStringLiteral("Γάμμα"), QStringLiteral("1"), QStringLiteral("Πάτρα"));
    recordJobs();
    // A query as the query builder hands it over; the contacts list's hand-over plays no part.
    Settings::set(QStringLiteral("PrintList"), QStringLiteral("SqlWhr3"), QStringLiteral("Αθήνα"));
    frmLabels *w =
        frmLabels::bringForwardForQuery({QStringLiteral("πολη = ? OR πολη = ?"),
                                         {QStringLiteral("Λ'Αρνακα"), QStringLiteral("Πάτρα")}});
    QTest::mouseClick(Support::child<QPushButton>(w, QStringLiteral("cmdPrint")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QCOMPARE(m_jobs.size(), 1);
    QStringList names;
    for (const RecordingSurface::Op &op : m_jobs.at(0)->texts())
        if (op.text.endsWith(QStringLiteral(" Όνομα")))
            names << op.text;
    // Postcode 1 comes before postcode 2.
    QCOMPARE(names, (QStringList{QStringLiteral("Γάμμα Όνομα"), QStringLiteral("Βήτα Όνομα")}));

    // An empty condition: every card, in postcode order.
    m_jobs.clear();
    // An empty query, with no condition and no values.
    w = frmLabels::bringForwardForQuery({});
    QTest::mouseClick(Support::child<QPushButton>(w, QStringLiteral("cmdPrint")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QCOMPARE(m_jobs.size(), 1);
    // Postcode 1 comes first, and Άλφα, from the city the settings named, prints as well.
    QCOMPARE(m_jobs.at(0)->texts().first().text, QStringLiteral("Γάμμα Όνομα"));
    QVERIFY(m_jobs.at(0)->find(QStringLiteral("Άλφα Όνομα")));
}

// Expands to a main() that creates the application and runs each private slot as a test, calling
// init before and cleanup after each one.
QTEST_MAIN(tst_frmLabels)
#include "tst_frmLabels.moc"
