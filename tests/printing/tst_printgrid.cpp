/*
 * Tests the grid printer that lays a column list out on a page surface: table geometry in twips,
 * cutting long cells with dots, icons, page breaks, the heading variants, failure handling and PDF
 * output. Most tests print onto a RecordingSurface and inspect its log of boxes, texts and
 * pictures, with their rectangles, fonts and pages. printRecorded instead installs a PrintJobs
 * factory that hands out a recording surface, which can be set to fail at a step, so the whole
 * print entry point runs with its message boxes. The PDF tests write real files and read words
 * back, checking layout in real font widths.
 */
#include "kit/OffThread.h"
#include "platform/PrintSurface.h"
#include "platform/RecordingSurface.h"
#include "platform/Settings.h"
#include "printing/PrintGrid.h"
#include "support/PrintedList.h"
#include "support/Support.h"
#include "support/TestHome.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

using Op = RecordingSurface::Op;
using PrintGrid::Align;

namespace {

// Each row's only text is prefix plus its 1-based number, so pageBreaks can pick its rows out of
// the log and check their order.
PrintGrid::List listOf(const QVector<PrintGrid::Column> &columns, int rows,
                       const QString &prefix = QStringLiteral("row "))
{
    PrintGrid::List list;
    list.columns = columns;
    for (int i = 1; i <= rows; ++i)
        list.rows.append({{prefix + QString::number(i)}, {}});
    return list;
}

} // namespace

class tst_printgrid : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a fresh TestHome. The owner settings it sets are the ones the letterhead
    // tests look for on the page.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        Settings::set(QStringLiteral("Settings"), QStringLiteral("Name"),
                      QStringLiteral("Ιατρείο Παππά"));
        Settings::set(QStringLiteral("Settings"), QStringLiteral("Address"),
                      QStringLiteral("Ερμού 10, Αθήνα"));
        Settings::set(QStringLiteral("Settings"), QStringLiteral("Phone"),
                      QStringLiteral("210 1234567"));
        Settings::set(QStringLiteral("Settings"), QStringLiteral("Email"),
                      QStringLiteral("info@pappas.gr"));
    }
    // Clearing the factory matters because printRecorded's factory captures its locals by
    // reference. A later print must not reach a surface bound to a finished test.
    void cleanup()
    {
        PrintJobs::setFactory({});
        m_home.reset();
    }

    void tableGeometry();
    void fittingShortensWithDots_data();
    void fittingShortensWithDots();
    void zeroWidthColumnPrintsDots();
    void iconMovesTheFirstCell();
    void pageBreaks_data();
    void pageBreaks();
    void laterPagesStartAtTheHeaderRow();
    void emptyListPrintsOnePage();
    void headingPerEntryPoint_data();
    void headingPerEntryPoint();
    void letterheadDateStandsRightOfTheMiddle();
    void failuresDropTheJobAndShowTheBox_data();
    void failuresDropTheJobAndShowTheBox();
    void successShowsNothing();
    void listOfTreeView();
    void pdfOfATwoPageList();
    void pdfCellsStayInTheirColumns();
    void completionNamesThePdfWithoutAPrinter_data();
    void completionNamesThePdfWithoutAPrinter();

private:
    // The factory captures log, failAt and height by reference, so it is usable only while this
    // call runs. job's result goes to m_result. log is the log of the surface the job opened, or
    // null if it opened none.
    std::shared_ptr<const RecordingSurface::Log> printRecorded(const std::function<bool()> &job,
                                                               int failAt = 0, int height = 16838)
    {
        std::shared_ptr<const RecordingSurface::Log> log;
        PrintJobs::setFactory([&](const QString &) {
            auto s = std::make_unique<RecordingSurface>(11906, height);
            s->failAtStep(failAt);
            log = s->log();
            return s;
        });
        m_result = job();
        return log;
    }

    std::unique_ptr<TestHome> m_home;
    bool m_result = false;
};

// The printable width is 0.9 × 11906 = 10715.4, and the margin is 298. With widths summing to
// 4000, each width unit is 2.67885 twips on paper.
void tst_printgrid::tableGeometry()
{
    PrintGrid::List list;
    list.columns = {{QStringLiteral("Α"), 1000, Align::Left},
                    {QStringLiteral("Ποσό"), 2000, Align::Right},
                    {QStringLiteral("Πολύ μεγάλη επικεφαλίδα στήλης"), 1000, Align::Centre}};
    list.rows = {{{QStringLiteral("ab"), QStringLiteral("12,50"), QStringLiteral("x")}, {}}};
    RecordingSurface p; // A4: W = 11906, so m = 298 and k = 10715.4 / 4000
    PrintGrid::printList(p, list, QString(), PrintGrid::Heading::Plain);
    const auto &log = *p.log();

    // Header row: four filled boxes per column give a raised cell.
    const auto filled = log.ofKind(Op::FilledBox);
    // Three columns of four boxes each. Column 1 runs from 298 to 298 + 1000 × 2.67885 = 2976.85,
    // rounded to 2977. The second box stops 15 short on the right, and the fourth is inset 15 all
    // round, which gives the raised look. Column 3 starts at 2977 + 5357.7, rounded to 8335.
    QCOMPARE(filled.size(), 12);
    QCOMPARE(filled.at(0).rect, QRectF(QPointF(298, 0), QPointF(2977, 255)));
    QCOMPARE(filled.at(1).rect, QRectF(QPointF(298, 0), QPointF(2962, 255)));
    QCOMPARE(filled.at(1).colour, QColor(245, 245, 245));
    QCOMPARE(filled.at(3).rect, QRectF(QPointF(313, 15), QPointF(2962, 240)));
    QCOMPARE(filled.at(4).rect.left(), 2977.0);
    QCOMPARE(filled.at(8).rect, QRectF(QPointF(8335, 0), QPointF(11014, 255)));

    // Row cells: outlined in colour 1, from the header's bottom down one row.
    const auto cells = log.ofKind(Op::Box);
    QCOMPARE(cells.size(), 3);
    // Each data cell spans its column from y 255, the header's bottom, to 510, one 255-twip row
    // lower.
    QCOMPARE(cells.at(0).rect, QRectF(QPointF(298, 255), QPointF(2977, 510)));
    QCOMPARE(cells.at(1).rect, QRectF(QPointF(2977, 255), QPointF(8335, 510)));
    QCOMPARE(cells.at(2).rect, QRectF(QPointF(8335, 255), QPointF(11014, 510)));
    QCOMPARE(cells.at(0).colour, QColor(1, 0, 0));

    // Texts in the printer's own font (no heading): 100 twips a character, 240 a line.
    const Op *caption = log.find(QStringLiteral("Α"));
    QVERIFY(caption);
    QVERIFY(caption->font.bold);
    // x is 298 + 75, five pixels at 15 twips each inside the column. y sits 22.5 below the row
    // top, as the data row at 277.5 shows too.
    QCOMPARE(caption->rect.topLeft(), QPointF(373, 22.5));
    const Op *wide = log.find(QStringLiteral("Πολύ μεγάλη επικεφαλίδα στήλης"));
    QVERIFY2(wide, "captions are never shortened");
    QCOMPARE(log.find(QStringLiteral("ab"))->rect.topLeft(), QPointF(373, 277.5));
    // Right-aligned: from the right edge 2977 + 5357.7, less five characters at 100 each (500),
    // less the 75 margin.
    QCOMPARE(log.find(QStringLiteral("12,50"))->rect.x(), 2977 + 5357.7 - 500 - 75);
    // Centred: the column's left edge plus half of what remains after the one-character width,
    // (2678.85 − 100) / 2.
    QCOMPARE(log.find(QStringLiteral("x"))->rect.x(), 8335 + (2678.85 - 100) / 2);
    QVERIFY(!log.find(QStringLiteral("12,50"))->font.bold);

    const Op *footer = log.find(QStringLiteral("Σελίδα 1"));
    QVERIFY(footer);
    // The eight-character footer is 800 wide, so it starts 400 left of the page middle 5953. Its y
    // is 16838 − 6 × 255 = 15308.
    QCOMPARE(footer->rect.topLeft(), QPointF(5953 - 400, 16838 - 5 * 255 - 255));
}

void tst_printgrid::fittingShortensWithDots_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");

    // The first column is 1075 twips on paper: 1000 twips of room, ten characters.
    QTest::newRow("fits") << "abcdefghi"
                          << "abcdefghi";
    // Ten characters fill the 1000 twips exactly and are still cut. The cut keeps six letters and
    // adds three dots, nine characters in all.
    QTest::newRow("exactly the room") << "abcdefghij"
                                      << "abcdef...";
    QTest::newRow("long") << "abcdefghijklmnopqrstuvwxyz"
                          << "abcdef...";
    // A 5000-character text is cut to the same six characters plus dots.
    QTest::newRow("memo") << QString(5000, u'μ') << QString(6, u'μ') + QStringLiteral("...");
    // An empty cell prints no text at all, so the third logged text is the second column's z.
    QTest::newRow("empty") << ""
                           << "";
}

void tst_printgrid::fittingShortensWithDots()
{
    QFETCH(QString, text);
    QFETCH(QString, printed);
    PrintGrid::List list;
    list.columns = {{QStringLiteral("A"), 1075, Align::Left}, {QStringLiteral("B"), 9640, {}}};
    list.rows = {{{text, QStringLiteral("z")}, {}}};
    RecordingSurface p;
    PrintGrid::printList(p, list, QString(), PrintGrid::Heading::Plain);

    const auto texts = p.log()->texts();
    // Captions A and B, then the cell (when not empty), then "z" and the footer.
    const QString cell = texts.at(2).text;
    if (printed.isEmpty())
        QCOMPARE(cell, QStringLiteral("z"));
    else
        QCOMPARE(cell, printed);
}

void tst_printgrid::zeroWidthColumnPrintsDots()
{
    PrintGrid::List list;
    list.columns = {{QStringLiteral("A"), 1000, {}},
                    {QStringLiteral("B"), 0, {}},
                    {QStringLiteral("C"), 1000, {}}};
    list.rows = {{{QStringLiteral("a"), QStringLiteral("hidden"), QStringLiteral("c")}, {}}};
    RecordingSurface p;
    PrintGrid::printList(p, list, QString(), PrintGrid::Heading::Plain);
    // The widths sum to 2000, so A is 1000 × 10715.4 / 2000 = 5357.7 wide, and B starts at 298 +
    // 5357.7, rounded to 298 + 5358. B has no room, so only the dots print.
    const Op *dots = p.log()->find(QStringLiteral("..."));
    QVERIFY(dots);
    // 5 pixels right of its own (empty) column, which starts where the first one ends.
    QCOMPARE(dots->rect.x(), 298 + 5358 + 75.0);
}

// A 16-pixel icon is drawn 240 twips square, 15 in from the cell's left and 7.5 below the row top.
// The first cell's text then moves right by 240 before its usual 75.
void tst_printgrid::iconMovesTheFirstCell()
{
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::red);
    PrintGrid::List list;
    list.columns = {{QStringLiteral("A"), 1000, {}}};
    list.rows = {{{QStringLiteral("a")}, icon}};
    RecordingSurface p;
    PrintGrid::printList(p, list, QString(), PrintGrid::Heading::Plain);
    const auto pictures = p.log()->ofKind(Op::Picture);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.at(0).rect, QRectF(298 + 15, 255 + 7.5, 240, 240));
    QCOMPARE(p.log()->find(QStringLiteral("a"))->rect.x(), 298 + 240 + 75.0);
}

void tst_printgrid::pageBreaks_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("onFirstPage");

    // Bottom limit L = H - 5 rows; a row stays while its bottom is at most L - one row.
    QTest::newRow("A4, full first page") << 16838 << 59 << 1 << 59;
    QTest::newRow("A4, one row over") << 16838 << 60 << 2 << 59;
    // Page 2 repeats no header row, so its rows start at 0 and 15308 / 255 gives 60 more: 59 + 60
    // = 119.
    QTest::newRow("A4, second page holds one more") << 16838 << 119 << 2 << 59;
    QTest::newRow("A4, third page") << 16838 << 120 << 3 << 59;
    // 17850 − 1530 = 16320 = 255 × 64, so row 63 ends exactly on the limit and stays. At 17849 it
    // no longer fits.
    QTest::newRow("bottom exactly on the footer") << 17850 << 63 << 1 << 63;
    QTest::newRow("one twip lower") << 17849 << 63 << 2 << 62;
}

void tst_printgrid::pageBreaks()
{
    QFETCH(int, height);
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(int, onFirstPage);

    RecordingSurface p(11906, height);
    PrintGrid::printList(p, listOf({{QStringLiteral("Α"), 1000, {}}}, rows), QString(),
                         PrintGrid::Heading::Plain);
    const auto &log = *p.log();
    QCOMPARE(log.pages, pages);

    QStringList printed;
    int first = 0;
    for (const Op &op : log.texts()) {
        if (!op.text.startsWith(QStringLiteral("row ")))
            continue;
        printed.append(op.text);
        if (op.page == 1)
            ++first;
    }
    // Box ops are the data cells, and none may reach below H − 6 × 255, where the footer line
    // starts.
    for (const Op &op : log.ofKind(Op::Box))
        QVERIFY2(op.rect.bottom() <= height - 6 * 255, "a row ran into the footer");
    QCOMPARE(first, onFirstPage);
    QStringList expected;
    for (int i = 1; i <= rows; ++i)
        expected.append(QStringLiteral("row ") + QString::number(i));
    QCOMPARE(printed, expected);

    // One footer a page, each at the same height.
    for (int page = 1; page <= pages; ++page) {
        const QStringList texts = log.textsOnPage(page);
        QCOMPARE(texts.filter(QStringLiteral("Σελίδα")),
                 QStringList{QStringLiteral("Σελίδα ") + QString::number(page)});
    }
    // Every footer stands on the same line, H − 6 × 255, which is also the bottom limit checked
    // for the cells.
    for (const Op &op : log.texts())
        if (op.text.startsWith(QStringLiteral("Σελίδα")))
            QCOMPARE(op.rect.y(), double(height - 6 * 255));
}

// The header row's filled boxes appear only on page 1, and the title is not repeated. The first
// cell on page 2 starts at the y where the header row started on page 1, which lies below the
// title and so above 0.
void tst_printgrid::laterPagesStartAtTheHeaderRow()
{
    RecordingSurface p;
    PrintGrid::printList(p, listOf({{QStringLiteral("Α"), 1000, {}}}, 80),
                         QStringLiteral("Κατάσταση"), PrintGrid::Heading::Plain);
    const auto &log = *p.log();
    QCOMPARE(log.pages, 2);
    const auto filled = log.ofKind(Op::FilledBox);
    QVERIFY(!filled.isEmpty());
    const double topY = filled.first().rect.top();
    QVERIFY(topY > 0);
    for (const Op &op : filled)
        QCOMPARE(op.page, 1);
    QVERIFY(!log.textsOnPage(2).contains(QStringLiteral("Κατάσταση")));
    for (const Op &op : log.ofKind(Op::Box)) {
        if (op.page == 2) {
            QCOMPARE(op.rect.top(), topY);
            break;
        }
    }
}

// With no rows the title, the caption and the footer still print, on one page, with no cell boxes.
void tst_printgrid::emptyListPrintsOnePage()
{
    RecordingSurface p;
    PrintGrid::printList(p, listOf({{QStringLiteral("Α"), 1000, {}}}, 0),
                         QStringLiteral("Κατάσταση"), PrintGrid::Heading::Plain);
    QCOMPARE(p.log()->pages, 1);
    QVERIFY(p.log()->find(QStringLiteral("Κατάσταση")));
    QVERIFY(p.log()->find(QStringLiteral("Α")));
    QVERIFY(p.log()->find(QStringLiteral("Σελίδα 1")));
    QVERIFY(p.log()->ofKind(Op::Box).isEmpty());
}

// entry picks the heading passed to printedList. letterhead and contact say whether the owner
// lines and the contact block must appear on page 1.
void tst_printgrid::headingPerEntryPoint_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("letterhead");
    QTest::addColumn<bool>("contact");
    QTest::newRow("gPrintListView") << 0 << true << true;
    QTest::newRow("gPrintListViewWithLetterhead") << 1 << true << false;
    QTest::newRow("gPrintListViewPlain") << 2 << false << false;
}

void tst_printgrid::headingPerEntryPoint()
{
    QFETCH(int, entry);
    QFETCH(bool, letterhead);
    QFETCH(bool, contact);
    const auto list = listOf({{QStringLiteral("Α"), 1000, {}}}, 2);
    const QString title = QStringLiteral("ΙΣΤΟΡΙΚΟ ΕΠΑΦΗΣ από 01/03/2024 έως 15/03/2024");
    const auto log = printRecorded([&] {
        switch (entry) {
        case 0:
            return Support::printedList(list, title, PrintGrid::Heading::Contact,
                                        {QStringLiteral("Παππάς"), QStringLiteral("Γιώργος"),
                                         QStringLiteral("2101111111"),
                                         QStringLiteral("6971234567")});
        case 1:
            return Support::printedList(list, title, PrintGrid::Heading::Letterhead);
        default:
            return Support::printedList(list, title, PrintGrid::Heading::Plain);
        }
    });
    QVERIFY(m_result);
    QVERIFY(log->ended);
    const QStringList texts = log->textsOnPage(1);
    QCOMPARE(texts.contains(QStringLiteral("Ιατρείο Παππά")), letterhead);
    QCOMPARE(texts.contains(QStringLiteral("info@pappas.gr")), letterhead);
    // Every heading prints the weekday date line and the title, whatever else it adds.
    QVERIFY(texts.contains(QStringLiteral("Παρασκευή, 15/03/2024")));
    QVERIFY(texts.contains(title));
    const QStringList block{QStringLiteral("EΠΩΝΥΜΟ: "),  QStringLiteral("Παππάς"),
                            QStringLiteral("ΤΗΛΕΦΩΝΟ: "), QStringLiteral("2101111111"),
                            QStringLiteral("ONOMA: "),    QStringLiteral("Γιώργος"),
                            QStringLiteral("ΚΙΝΗΤΟ: "),   QStringLiteral("6971234567")};
    for (const QString &t : block)
        QCOMPARE(texts.contains(t), contact);

    const Op *date = log->find(QStringLiteral("Παρασκευή, 15/03/2024"));
    const Op *heading = log->find(title);
    // The title is 14 pt, bold and underlined, and centred on half of the 11906-twip page width.
    QVERIFY(heading->font.underline && heading->font.bold && heading->font.size == 14);
    QCOMPARE(heading->rect.x(), 11906 / 2.0 - heading->rect.width() / 2);
    // Without a letterhead the date line goes to the page's top-left corner.
    if (!letterhead)
        QCOMPARE(date->rect.topLeft(), QPointF(0, 0));
    // The table starts below the heading, in the grid font.
    const Op *caption = log->find(QStringLiteral("Α"));
    // Table captions use the grid font at 7.8 pt, not the printer's own font used by printList
    // alone.
    QCOMPARE(caption->font.name, QStringLiteral("MS Sans Serif"));
    QCOMPARE(caption->font.size, 7.8);
    QVERIFY(caption->rect.y() > heading->rect.bottom());
    if (contact) {
        const Op *value = log->find(QStringLiteral("Παππάς"));
        QVERIFY(value->font.bold && value->font.size == 10);
        // Values start one label width (Tahoma 10, regular) right of the margin.
        QCOMPARE(value->rect.x(), 298 + 13 * 100.0);
        // The telephone value stands 2 × 1300 right of the page middle 5953.
        QCOMPARE(log->find(QStringLiteral("2101111111"))->rect.x(), 5953 + 2 * 1300.0);
    }
}

void tst_printgrid::letterheadDateStandsRightOfTheMiddle()
{
    // Clearing the phone shows that its line still takes up space.
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Phone"), QString());
    const auto log = printRecorded([] {
        return Support::printedList(listOf({{QStringLiteral("Α"), 1000, {}}}, 1),
                                    QStringLiteral("Ημερολόγιο"), PrintGrid::Heading::Letterhead);
    });
    const Op *mail = log->find(QStringLiteral("info@pappas.gr"));
    const Op *date = log->find(QStringLiteral("Παρασκευή, 15/03/2024"));
    // An empty telephone still takes its line: name 14 pt, address and telephone 12 pt.
    QCOMPARE(mail->rect.y(), 14 * 24.0 + 2 * 12 * 24.0);
    QCOMPARE(date->rect.y(), mail->rect.y());
    // The date starts at the page middle plus the bold label's width, 13 × 110 = 1430, so at 7383.
    QCOMPARE(date->rect.x(), 5953 + 13 * 110.0); // "EΠΩΝΥΜΟ:     " in Tahoma 10 bold
    QVERIFY(date->font.bold);
    QCOMPARE(mail->rect.x(), 298.0);
}

// With no columns, the print fails reporting error 11. A surface set to fail at step 20 gives
// error 482. Both come in the same message layout.
void tst_printgrid::failuresDropTheJobAndShowTheBox_data()
{
    QTest::addColumn<bool>("columns");
    QTest::addColumn<int>("failAt");
    QTest::addColumn<QString>("message");
    QTest::newRow("no columns") << false << 0
                                << "gPrintListView() failed with the following error:-\r\n\r\n"
                                   "Error Number: 11\r\nDescription:Διαίρεση με το μηδέν: οι "
                                   "στήλες της λίστας δεν έχουν πλάτος.";
    QTest::newRow("printer fails")
        << true << 20
        << "gPrintListView() failed with the following error:-\r\n\r\n"
           "Error Number: 482\r\nDescription:Ο εκτυπωτής δεν δέχτηκε τη σελίδα ή το έγγραφο.";
}

// A failure must abort the job instead of ending it, and show exactly one OK box with an
// exclamation icon and no title. It must leave no override cursor behind.
void tst_printgrid::failuresDropTheJobAndShowTheBox()
{
    QFETCH(bool, columns);
    QFETCH(int, failAt);
    QFETCH(QString, message);
    PrintGrid::List list = listOf({{QStringLiteral("Α"), 1000, {}}}, 100);
    if (!columns)
        list.columns.clear();
    const auto log = printRecorded(
        [&] {
            return Support::printedList(list, QStringLiteral("Κλήσεις"), PrintGrid::Heading::Plain);
        },
        failAt);
    QVERIFY(!m_result);
    QVERIFY(log->aborted);
    QVERIFY(!log->ended);
    QCOMPARE(m_home->ui().messages().size(), 1);
    const auto box = m_home->ui().lastMessage();
    QCOMPARE(box.text, message);
    QVERIFY(box.icon == MsgIcon::Exclamation);
    QVERIFY(box.buttons == MsgButtons::Ok);
    QVERIFY(box.title.isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
}

// A good print ends the job, aborts nothing, shows no box and restores the cursor.
void tst_printgrid::successShowsNothing()
{
    const auto log = printRecorded([] {
        return Support::printedList(listOf({{QStringLiteral("Α"), 1000, {}}}, 3),
                                    QStringLiteral("Κλήσεις"), PrintGrid::Heading::Plain);
    });
    QVERIFY(m_result);
    QVERIFY(log->ended);
    QVERIFY(!log->aborted);
    QVERIFY(m_home->ui().messages().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Pixel widths become twips at 15 per pixel (100 → 1500, 80 → 1200), and the hidden section
// reports 0. Column 1 is right-aligned by its header item. Column 2's header has no alignment set,
// and it comes out centred as the first item's cell is.
void tst_printgrid::listOfTreeView()
{
    QTreeWidget tree;
    tree.setHeaderLabels(
        {QStringLiteral("Ημερομηνία"), QStringLiteral("Χρέωση"), QStringLiteral("Κωδ.")});
    tree.setColumnWidth(0, 100);
    tree.setColumnWidth(1, 80);
    tree.headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    QPixmap pix(16, 16);
    pix.fill(Qt::blue);
    auto *a = new QTreeWidgetItem(
        &tree, {QStringLiteral("01/03/2024"), QStringLiteral("10,00"), QStringLiteral("7")});
    a->setIcon(0, QIcon(pix));
    a->setTextAlignment(2, Qt::AlignHCenter);
    auto *hidden = new QTreeWidgetItem(&tree, {QStringLiteral("κρυφή")});
    new QTreeWidgetItem(&tree, {QStringLiteral("02/03/2024"), QStringLiteral("5,50")});
    hidden->setHidden(true);
    tree.header()->hideSection(2);

    const QVector<PrintGrid::Column> columns = PrintGrid::columnsOf(tree);
    QCOMPARE(columns.size(), 3);
    QCOMPARE(columns.at(0).text, QStringLiteral("Ημερομηνία"));
    QCOMPARE(columns.at(0).width, 1500.0);
    QCOMPARE(columns.at(1).width, 1200.0);
    QCOMPARE(columns.at(2).width, 0.0);
    QCOMPARE(columns.at(0).alignment, Align::Left);
    QCOMPARE(columns.at(1).alignment, Align::Right);
    QCOMPARE(columns.at(2).alignment, Align::Centre);
    // The hidden item is skipped, so two rows remain, but the hidden section's text is still in
    // row 0. Only the first item has an icon.
    const PrintGrid::Rows rows = PrintGrid::rowsOf(tree);
    QCOMPARE(rows.count, 2);
    QCOMPARE(rows.at(0).texts, (QStringList{QStringLiteral("01/03/2024"), QStringLiteral("10,00"),
                                            QStringLiteral("7")}));
    QVERIFY(!rows.at(0).icon.isNull());
    QCOMPARE(rows.at(1).texts.at(0), QStringLiteral("02/03/2024"));
    QVERIFY(rows.at(1).icon.isNull());
}

void tst_printgrid::completionNamesThePdfWithoutAPrinter_data()
{
    QTest::addColumn<bool>("printer");
    QTest::newRow("no printer") << false;
    QTest::newRow("printer") << true;
}

void tst_printgrid::completionNamesThePdfWithoutAPrinter()
{
    QFETCH(bool, printer);
    const QString pdf = m_home->file(QStringLiteral("Documents/Καρτέλα.pdf"));
    QVERIFY(QDir().mkpath(QFileInfo(pdf).absolutePath()));
    // Both cases write the PDF. Only when setPdfInstead is called does doneMessage add the
    // no-printer note with the file's path.
    PrintJobs::setFactory([&](const QString &) {
        auto surface = PrintJobs::openPdf(pdf);
        if (!printer)
            surface->setPdfInstead(pdf);
        return surface;
    });
    PrintGrid::List list;
    list.columns = {{QStringLiteral("Α"), 1000, Align::Left}};
    // A list with columns but no rows is enough to produce the file.
    QVERIFY(Support::printedList(list, QStringLiteral("Λίστα"), PrintGrid::Heading::Plain));
    const QString done = QStringLiteral("Η εκτύπωση ολοκληρώθηκε");
    if (printer)
        QCOMPARE(PrintGrid::doneMessage(done), done);
    else
        QCOMPARE(PrintGrid::doneMessage(done),
                 done +
                     QStringLiteral("\r\n\r\nΔεν υπάρχει εκτυπωτής: το έγγραφο γράφτηκε στο "
                                    "αρχείο\r\n") +
                     pdf);
    QVERIFY(QFileInfo::exists(pdf));
}

// 90 rows under a letterhead run onto a second page. The extracted text is split into pages at
// form feeds, and the letterhead must appear only on page 1.
void tst_printgrid::pdfOfATwoPageList()
{
    const QString pdf = m_home->file(QStringLiteral("journal.pdf"));
    PrintJobs::setFactory([&](const QString &) { return PrintJobs::openPdf(pdf); });
    PrintGrid::List list;
    list.columns = {{QStringLiteral("Ημερομηνία"), 1500, Align::Left},
                    {QStringLiteral("Αιτιολογία"), 3000, Align::Left},
                    {QStringLiteral("Χρέωση"), 1200, Align::Right}};
    for (int i = 1; i <= 90; ++i)
        list.rows.append({{QStringLiteral("15/03/2024"),
                           QStringLiteral("Επίσκεψη %1").arg(i, 3, 10, QLatin1Char('0')),
                           QStringLiteral("40,00")},
                          {}});
    QVERIFY(Support::printedList(list, QStringLiteral("Ημερολόγιο Κινήσεων"),
                                 PrintGrid::Heading::Letterhead));
    QVERIFY(m_home->ui().messages().isEmpty());

    const QString text = Support::pdfText(pdf);
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QVERIFY2(pages.at(0).contains(QStringLiteral("Ιατρείο Παππά")), qPrintable(pages.at(0)));
    QVERIFY(pages.at(0).contains(QStringLiteral("Ημερολόγιο Κινήσεων")));
    QVERIFY(pages.at(0).contains(QStringLiteral("Αιτιολογία")));
    QVERIFY(pages.at(0).contains(QStringLiteral("Σελίδα 1")));
    QVERIFY(pages.at(1).contains(QStringLiteral("Σελίδα 2")));
    QVERIFY(!pages.at(1).contains(QStringLiteral("Ιατρείο Παππά")));
    // The three-digit padding keeps one row's text from being a prefix of another, so a count of
    // exactly one proves that no row is lost or repeated at the break.
    for (int i = 1; i <= 90; ++i) {
        const QString row = QStringLiteral("Επίσκεψη %1").arg(i, 3, 10, QLatin1Char('0'));
        QVERIFY2(text.count(row) == 1, qPrintable(row));
    }
}

// A list printed through the real print path, read back from the PDF: in the real font's
// widths, every cell stays inside its column and the page's printable border, and a text too
// long for its column is cut with dots instead of running into the next one.
void tst_printgrid::pdfCellsStayInTheirColumns()
{
    const QString pdf = m_home->file(QStringLiteral("columns.pdf"));
    PrintJobs::setFactory([&](const QString &) { return PrintJobs::openPdf(pdf); });
    QTreeWidget tree;
    tree.setHeaderLabels({QStringLiteral("Κωδ."), QStringLiteral("Επωνυμία"),
                          QStringLiteral("Πόλη"), QStringLiteral("Υπόλοιπο")});
    const int widths[] = {40, 120, 60, 70}; // pixels, as the user left them
    for (int i = 0; i < 4; ++i)
        tree.setColumnWidth(i, widths[i]);
    tree.headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // Wide capitals and long words: a cut computed on other widths than the font's would
    // cross into the next column.
    const QStringList rows[] = {
        {QStringLiteral("WWWWWWWWWW"),
         QStringLiteral("ΜΕΓΑΛΗΕΠΩΝΥΜΙΑΕΤΑΙΡΙΑΣΜΕΜΑΚΡΥΟΝΟΜΑΚΑΙΑΛΛΟΜΑΚΡΥΤΕΡΟ"),
         QStringLiteral("Θεσσαλονίκη"), QStringLiteral("-9.999.999,99")},
        {QStringLiteral("7"), QStringLiteral("Παππάς"), QStringLiteral("Άρτα"),
         QStringLiteral("12,50")},
        {QStringLiteral("ΩΩΩΩΩΩΩΩ"), QStringLiteral("mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm"),
         QStringLiteral("ΑλεξανδρούποληΚαβάλαΚομοτηνήΞάνθη"), QStringLiteral("1.234.567.890,00")}};
    for (const QStringList &row : rows) {
        auto *item = new QTreeWidgetItem(&tree, row);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    bool printed = false;
    // The print runs as an off-thread job, and the callback sets the flag. The test waits up to 60
    // seconds for the job to end before reading the file.
    PrintGrid::gPrintListViewPlain(tree, QStringLiteral("Υπόλοιπα πελατών"),
                                   [&printed] { printed = true; });
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    QVERIFY(printed);
    QVERIFY(m_home->ui().messages().isEmpty());

    // In points from the page's corner: A4, the printable area a quarter inch in; the table
    // takes nine tenths of the page's width from a twentieth of its margin, in the columns'
    // proportions.
    const double pageWidth = 11906 / 20.0, pageHeight = 16838 / 20.0, border = 18;
    const QRectF printable(border, border, pageWidth - 2 * border, pageHeight - 2 * border);
    double total = 0;
    for (int w : widths)
        total += w;
    QList<QPair<double, double>> columns;
    // The table starts at 18 + 0.025 × 595.3 = 32.88 pt. The widths sum to 290, so the first
    // column is 0.9 × 595.3 × 40 / 290, about 73.9 pt wide.
    double left = border + pageWidth * 0.025;
    for (int w : widths) {
        const double right = left + pageWidth * 0.9 * w / total;
        columns.append({left, right});
        left = right;
    }

    const QList<Support::PdfWord> words = Support::pdfWords(pdf);
    QVERIFY(!words.isEmpty());
    // Every word must be on the single page and inside the quarter-inch border.
    for (const Support::PdfWord &w : words) {
        QCOMPARE(w.page, 1);
        QVERIFY2(printable.contains(w.box),
                 qPrintable(w.text + QStringLiteral(" leaves the page")));
    }
    int cut = 0;
    for (const QStringList &row : rows) {
        for (int i = 0; i < row.size(); ++i) {
            // A cell's word: the whole text, or a head of it with dots; a cell that runs into
            // the next one is read as one word with it, and not found.
            const Support::PdfWord *found = nullptr;
            // The last matching word wins. A head match needs something before the dots, and that
            // head must begin the cell's text.
            for (const Support::PdfWord &w : words) {
                const bool head = w.text.endsWith(QStringLiteral("...")) && w.text.size() > 3 &&
                                  row.at(i).startsWith(w.text.chopped(3));
                if (w.text == row.at(i) || head)
                    found = &w;
            }
            QVERIFY2(found, qPrintable(row.at(i)));
            if (found->text != row.at(i))
                ++cut;
            const auto [from, to] = columns.at(i);
            // Half a point of slack allows for rounding in the extracted word boxes.
            QVERIFY2(found->box.left() >= from - 0.5 && found->box.right() <= to + 0.5,
                     qPrintable(QStringLiteral("%1 at %2..%3 leaves its column %4..%5")
                                    .arg(found->text)
                                    .arg(found->box.left())
                                    .arg(found->box.right())
                                    .arg(from)
                                    .arg(to)));
        }
    }
    // The short cells show whole; the long ones of the first and last rows are cut.
    QVERIFY(words.end() != std::find_if(words.begin(), words.end(), [](const auto &w) {
                return w.text == QStringLiteral("Παππάς");
            }));
    // At least four cells across the first and last rows must have come out cut with dots.
    QVERIFY2(cut >= 4, qPrintable(QString::number(cut)));
}

QTEST_MAIN(tst_printgrid)
#include "tst_printgrid.moc"
