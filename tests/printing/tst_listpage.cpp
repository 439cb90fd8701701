/*
 * Tests the export pass that turns a column list into three outputs: HTML page bytes, a quoted
 * comma-separated text, and a preview. It also tests the letterhead HTML and the text saved as a
 * file. listOf builds a List, and pass drives a ListPass row by row, collecting the page in pieces
 * before taking the text and the preview. The tests compare the text exactly and look for
 * fragments in the page. One test reads every row back from the text to show that it round-trips.
 * Each test starts the window fixture with no data and finishes it in cleanup.
 */
#include "platform/CodePage.h"
#include "platform/FileWrite.h"
#include "platform/Settings.h"
#include "printing/ListPage.h"
#include "support/WindowFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

using PrintGrid::List;

namespace {

// Every column is 1000 wide and left-aligned, and every row has no icon. Nothing checks that a row
// has as many texts as there are headers, so tests can pass rows that are shorter or longer.
List listOf(const QStringList &headers, const QList<QStringList> &rows)
{
    List list;
    for (const QString &h : headers)
        list.columns.append({h, 1000, PrintGrid::Align::Left});
    for (const QStringList &r : rows)
        list.rows.append({r, {}});
    return list;
}

// The page and the text both break lines with CR LF, so fragments are matched with this.
const QString crlf = QStringLiteral("\r\n");

// One pass over the whole list: the page's file bytes, the text and the preview.
struct Made
{
    QByteArray page;
    PrintGrid::ListCsv csv;
    QString preview;
};

// Streams the list as a caller would. takePage is drained after every add, so the page comes out
// in pieces, and drained once more after finish to collect whatever finish added. takeCsv is
// called only after finish. Joining the pieces gives the whole page the tests inspect.
Made pass(const List &list, const QString &title)
{
    PrintGrid::ListPass pass(list.columns, title, QString());
    Made made;
    for (const PrintGrid::Row &row : list.rows) {
        pass.add(row.texts);
        made.page += pass.takePage();
    }
    pass.finish();
    made.page += pass.takePage();
    made.csv = pass.takeCsv();
    made.preview = pass.preview();
    return made;
}

} // namespace

class tst_listpage : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { startFixture(Data::None); }
    void cleanup() { finishFixture(); }

    void texts_data();
    void texts();
    void letterheadWithoutOwnerKeepsItsTags();
    void letterheadIsEscaped();
    void secondPassKeepsOnlyTheSecondList();
    void textFile_data();
    void textFile();
    void previewStopsAtItsRowsAndSaysSo();
    void textGivesBackItsRows_data();
    void textGivesBackItsRows();
};

// Each row gives the headers, the rows, the exact text expected, and fragments the table part of
// the page must contain.
void tst_listpage::texts_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QStringList>("pageHas"); // in the table part of the page

    const QStringList ab{QStringLiteral("Α"), QStringLiteral("Β")};
    // An empty list still writes the header line followed by an extra CR LF in the text, and the
    // grey header row in the page.
    QTest::newRow("no rows") << ab << QList<QStringList>{} << QStringLiteral("\"Α\",\"Β\"\r\n\r\n")
                             << QStringList{QStringLiteral("<TR bgcolor='#c0c0c0'>")};
    // A second cell made only of whitespace (space, tab, CR, LF, no-break space) becomes one space
    // in the text and a dot in the page. The first cell also gets an extra smaller font tag that
    // later cells do not.
    QTest::newRow("blank second cell")
        << ab << QList<QStringList>{{QStringLiteral("Παππάς"), QStringLiteral(" \t\r\n\u00a0")}}
        << QStringLiteral("\"Α\",\"Β\"\r\n\"Παππάς\",\" \"\r\n\r\n")
        << QStringList{QStringLiteral("<TD><FONT SIZE = -1><FONT SIZE = -2>Παππάς</TD>"),
                       QStringLiteral("<TD><FONT SIZE = -1>.</TD>")};
    // A blank first cell is not replaced: it stays empty in both the text and the page, unlike
    // later cells.
    QTest::newRow("blank first cell")
        << ab << QList<QStringList>{{QString(), QStringLiteral("x")}}
        << QStringLiteral("\"Α\",\"Β\"\r\n\"\",\"x\"\r\n\r\n")
        << QStringList{QStringLiteral("<TD><FONT SIZE = -1><FONT SIZE = -2></TD>")};
    // Captions follow the same rule: the blank second caption becomes a space in the text and a
    // bold dot in the page.
    QTest::newRow("blank header") << QStringList{QStringLiteral("Α"), QStringLiteral("   ")}
                                  << QList<QStringList>{{QStringLiteral("1"), QStringLiteral("2")}}
                                  << QStringLiteral("\"Α\",\" \"\r\n\"1\",\"2\"\r\n\r\n")
                                  << QStringList{QStringLiteral("<TD><FONT SIZE = -1><B>.<B></TD>"),
                                                 QStringLiteral("<B><FONT SIZE = -1>Α<B></TD>")};
    // Markup, ampersand and quotes are HTML-escaped only in the page. The text keeps them as
    // typed, doubles the embedded quotes, and leaves the comma and the bare LF inside the quoted
    // field.
    QTest::newRow("markup, quotes, comma, line break")
        << ab
        << QList<QStringList>{{QStringLiteral("<b>Α&Ω</b>"),
                               QStringLiteral("Οδός \"Ελπίδος\", 5\nΑθήνα")}}
        << QStringLiteral("\"Α\",\"Β\"\r\n\"<b>Α&Ω</b>\",\"Οδός \"\"Ελπίδος\"\", "
                          "5\nΑθήνα\"\r\n\r\n")
        << QStringList{QStringLiteral("&lt;b&gt;Α&amp;Ω&lt;/b&gt;</TD>"),
                       QStringLiteral("Οδός &quot;Ελπίδος&quot;, 5\nΑθήνα</TD>")};
    // Cells starting with = or @ come out exactly as typed, with nothing added in front.
    QTest::newRow("formula-like cells kept as typed")
        << ab << QList<QStringList>{{QStringLiteral("=1+2"), QStringLiteral("@SUM(A1)")}}
        << QStringLiteral("\"Α\",\"Β\"\r\n\"=1+2\",\"@SUM(A1)\"\r\n\r\n")
        << QStringList{QStringLiteral("=1+2</TD>")};
}

// The title holds angle brackets, so the page must show it escaped on the line after the meta tag.
// The page must open with the UTF-8 meta tag and end with the table's closing tags and a rule.
void tst_listpage::texts()
{
    QFETCH(QStringList, headers);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, csv);
    QFETCH(QStringList, pageHas);

    const Made made = pass(listOf(headers, rows), QStringLiteral("Τίτλος <1>"));
    QCOMPARE(made.csv.text(), csv);
    const QString page = QString::fromUtf8(made.page);
    for (const QString &piece : pageHas)
        QVERIFY2(page.contains(piece), qPrintable(piece));
    QVERIFY(page.startsWith(
        QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">")));
    QVERIFY(page.contains(crlf + QStringLiteral("Τίτλος &lt;1&gt;</FONT>")));
    QVERIFY(page.endsWith(QStringLiteral("</TABLE></FONT>\r\n<br><hr>\r\n")));
    // One table row per list row, the header included.
    QCOMPARE(page.count(QStringLiteral("\r\n</TR>")), rows.size() + 1);
}

// With no owner settings the letterhead keeps every tag, leaving the name and contact slots empty.
void tst_listpage::letterheadWithoutOwnerKeepsItsTags()
{
    QCOMPARE(PrintGrid::HtmlLetterhead(),
             QStringLiteral("\r\n<TABLE BORDER=0 WIDTH=100% bgcolor='#c0c0c0'><TR><TD>"
                            "<FONT SIZE = +2 color='16744576'><center>\r\n</FONT>"
                            "<FONT SIZE = +1 color='#000000'></br></br></br></FONT></center>"
                            "</FONT></TD></TR>\r\n</TABLE>\r\n"));
}

// The owner's name and email are read from the Settings group. The name's ampersand and angle
// brackets must arrive escaped.
void tst_listpage::letterheadIsEscaped()
{
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Name"),
                  QStringLiteral("Παππάς & Υιοί <ΟΕ>"));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Email"), QStringLiteral("a@b.gr"));
    const QString head = PrintGrid::HtmlLetterhead();
    QVERIFY(head.contains(QStringLiteral("\r\nΠαππάς &amp; Υιοί &lt;ΟΕ&gt;</FONT>")));
    QVERIFY(head.contains(QStringLiteral("</br></br></br>a@b.gr</FONT>")));
}

void tst_listpage::secondPassKeepsOnlyTheSecondList()
{
    const List first = listOf({QStringLiteral("Α")}, {{QStringLiteral("πρώτη")}});
    // When ListViewToHtml returns true, the result comes later through the callback, so the lambda
    // waits up to 30 seconds for the optional to be filled. The shared_ptr keeps the optional
    // alive for a callback that runs after the lambda has returned. If nothing arrived, a default
    // Pass is returned.
    const auto pass = [](const List &list, const QString &title) {
        auto made = std::make_shared<std::optional<PrintGrid::Pass>>();
        if (PrintGrid::ListViewToHtml(nullptr, list.columns, PrintGrid::rowsOf(list), title, {},
                                      [made](PrintGrid::Pass &&m) { *made = std::move(m); }))
            (void)QTest::qWaitFor([&] { return made->has_value(); }, 30000);
        return made->value_or(PrintGrid::Pass{});
    };
    QVERIFY(pass(first, QStringLiteral("1")).done);
    // gListCsv holds the text of the latest list. After the second pass it must hold only that
    // list, and that pass's preview must carry none of the first list's rows.
    QVERIFY(PrintGrid::gListCsv.text().contains(QStringLiteral("πρώτη")));
    const List second = listOf({QStringLiteral("Β")}, {{QStringLiteral("δεύτερη")}});
    const PrintGrid::Pass made = pass(second, QStringLiteral("2"));
    QCOMPARE(PrintGrid::gListCsv.text(), QStringLiteral("\"Β\"\r\n\"δεύτερη\"\r\n\r\n"));
    QVERIFY(made.preview.contains(QStringLiteral("δεύτερη")));
    QVERIFY(!made.preview.contains(QStringLiteral("πρώτη")));
}

// The text as a file in either encoding, whichever the text is kept in: a text long enough to
// change encoding in several parts comes out as the whole text would.
void tst_listpage::textFile_data()
{
    // missing counts characters the text cannot hold in code page 1253, and it does not depend on
    // the encoding chosen. The foreign cell has Ł plus four Cyrillic letters, 5 characters, and it
    // appears in every 20th of 40000 rows, 2000 times. That gives 5 × 2000 = 10000. Every
    // character of the Greek cell fits, giving 0.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("missing");
    const QString greek = QStringLiteral("Ωρολογάς, \"Γ\" ΐΰ €");
    const QString foreign = QStringLiteral("Łukasiewicz Иван");
    QTest::newRow("Greek in 1253") << greek << int(PrintGrid::TextEncoding::Win1253) << 0;
    QTest::newRow("Greek in UTF-8") << greek << int(PrintGrid::TextEncoding::Utf8) << 0;
    QTest::newRow("foreign in UTF-8") << foreign << int(PrintGrid::TextEncoding::Utf8) << 10000;
    QTest::newRow("foreign with ?") << foreign << int(PrintGrid::TextEncoding::Win1253) << 10000;
}

void tst_listpage::textFile()
{
    QFETCH(QString, cell);
    QFETCH(int, encoding);
    QFETCH(int, missing);
    QList<QStringList> rows;
    // 40000 rows push the text past one mebibyte, so appendTo converts it in several parts. Every
    // 20th row carries the cell under test, and every second cell holds a bare LF.
    for (int i = 0; i < 40000; ++i)
        rows.append(
            {QStringLiteral("%1 %2").arg(i).arg(i % 20 == 0 ? cell : QStringLiteral("Άλφα")),
             QStringLiteral("γραμμή\nδεύτερη")});
    const Made made = pass(listOf({QStringLiteral("Α"), QStringLiteral("Β")}, rows), QString());
    QCOMPARE(made.csv.missingInWin1253(), qsizetype(missing));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    FileWrite::Staged file(path);
    // appendTo and commit each return an empty string on success. The staged write is committed
    // before the file is opened for reading.
    QCOMPARE(made.csv.appendTo(file, PrintGrid::TextEncoding(encoding)), QString());
    QCOMPARE(file.commit(), QString());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = made.csv.text();
    // Changed in more than one part.
    QVERIFY(text.size() > 1024 * 1024);
    // Expected bytes come from converting the whole text at once. UTF-8 adds a byte order mark,
    // 1253 goes through CodePage, and both end with one more CR LF. Writing in parts must give
    // exactly these bytes.
    const QByteArray expected = PrintGrid::TextEncoding(encoding) == PrintGrid::TextEncoding::Utf8
                                    ? "\xEF\xBB\xBF" + text.toUtf8() + "\r\n"
                                    : CodePage::toWin1253(text) + "\r\n";
    QVERIFY(written.readAll() == expected);
}

void tst_listpage::previewStopsAtItsRowsAndSaysSo()
{
    QList<QStringList> rows;
    // Five rows more than previewRowLimit. Each row number is matched with the following '<', so
    // that a row like 1 does not match inside row 10.
    for (int i = 1; i <= PrintGrid::previewRowLimit + 5; ++i)
        rows.append({QStringLiteral("γραμμή %1").arg(i)});
    const Made made = pass(listOf({QStringLiteral("Α")}, rows), QStringLiteral("Τ"));
    const QString &preview = made.preview;
    QVERIFY(preview.contains(QStringLiteral("γραμμή %1<").arg(PrintGrid::previewRowLimit)));
    QVERIFY(!preview.contains(QStringLiteral("γραμμή %1<").arg(PrintGrid::previewRowLimit + 1)));
    QVERIFY2(preview.contains(QStringLiteral("πρώτες %1 από %2 γραμμές")
                                  .arg(PrintGrid::previewRowLimit)
                                  .arg(rows.size())),
             qPrintable(preview.right(200)));
    QVERIFY(preview.endsWith(QStringLiteral("λίστα.</i></p>")));
    // The preview is cut, but the page bytes still hold the very last row.
    QVERIFY(QString::fromUtf8(made.page).contains(QStringLiteral("γραμμή %1<").arg(rows.size())));
    // A short list is previewed whole, the page as it is written.
    const Made whole = pass(listOf({QStringLiteral("Α")}, rows.mid(0, 3)), QStringLiteral("Τ"));
    // A short list's preview equals the page after its first CR LF-ended line (the meta tag), with
    // </br> turned into <br>. The preview lacks only the page's final CR LF.
    QCOMPARE(whole.preview + crlf, QString::fromUtf8(whole.page)
                                       .section(crlf, 1)
                                       .replace(QStringLiteral("</br>"), QStringLiteral("<br>")));
}

QTEST_MAIN(tst_listpage)
#include "tst_listpage.moc"

void tst_listpage::textGivesBackItsRows_data()
{
    // columns is how many headers the pass gets. late is put in the third cell of generated row
    // 2000, after the text already holds many rows.
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("late"); // a text added after many rows
    QTest::newRow("old code page") << 3 << QStringLiteral("Ωμέγα");
    QTest::newRow("UTF-8 from a later row") << 3 << QStringLiteral("😀 ℃");
    // With no columns every row reads back as an empty list, yet the row count still matches.
    QTest::newRow("no columns") << 0 << QString();
}

// The print window keeps the list only as its text: every row read back from it has the texts
// it was given (a blank later cell as the text holds it), whatever the text's encoding and parts.
void tst_listpage::textGivesBackItsRows()
{
    QFETCH(int, columns);
    QFETCH(QString, late);
    // Only the second row carries this icon, and read.at must give back the same image for it.
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The fixed rows cover a cell holding quotes, a comma and CR LF, and an empty first cell
    // followed by whitespace and a lone quote. They also include a cell of 1 << 20 = 1048576
    // characters. Each row has three texts, even when fewer columns are set.
    QVector<PrintGrid::Row> rows{
        {{QStringLiteral("Παπαδόπουλος"), QStringLiteral("a,\"b\"\r\nc"), QString()}, {}},
        {{QString(), QStringLiteral("   "), QStringLiteral("\"")}, red},
        {{QString(1 << 20, QChar(u'λ'))}, {}},
    };
    // 3000 more rows, whose second cells hold 0 to 299 omegas (i % 300). The late text lands at
    // list index 2003, behind the three fixed rows.
    for (int i = 0; i < 3000; ++i)
        rows.append(
            {{QString::number(i), QString(i % 300, QChar(u'ω')), i == 2000 ? late : QString()},
             {}});
    QVector<PrintGrid::Column> heads;
    for (int c = 0; c < columns; ++c)
        heads.append({QStringLiteral("Στήλη %1").arg(c), 1000, PrintGrid::Align::Left});

    PrintGrid::ListPass pass(heads, QString(), QString());
    for (const PrintGrid::Row &row : std::as_const(rows))
        pass.add(row.texts, row.icon);
    pass.finish();
    // rowsOf reads the rows from the text through a shared const pointer, after the pass has
    // finished.
    const auto text = std::make_shared<const PrintGrid::ListCsv>(pass.takeCsv());
    const PrintGrid::Rows read = PrintGrid::rowsOf(text);
    QCOMPARE(read.count, rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The expected row is the given texts cut or padded to the column count. Every blank cell
        // after the first is replaced by one space, as the text stores it. The first cell stays as
        // given, even when empty.
        QStringList expected = rows.at(i).texts.mid(0, columns);
        while (expected.size() < columns)
            expected.append(QString());
        for (qsizetype c = 1; c < expected.size(); ++c)
            if (expected.at(c).trimmed().isEmpty())
                expected[c] = QStringLiteral(" ");
        const PrintGrid::Row row = read.at(i);
        QCOMPARE(row.texts, expected);
        QCOMPARE(row.icon, rows.at(i).icon);
    }
}
