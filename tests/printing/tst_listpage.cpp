#include "platform/CodePage.h"
#include "platform/Settings.h"
#include "printing/ListPage.h"
#include "support/WindowFixture.h"

#include <QTest>

using PrintGrid::List;

namespace {

List listOf(const QStringList &headers, const QList<QStringList> &rows)
{
    List list;
    for (const QString &h : headers)
        list.columns.append({h, 1000, PrintGrid::Align::Left});
    for (const QStringList &r : rows)
        list.rows.append({r, {}});
    return list;
}

const QString crlf = QStringLiteral("\r\n");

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
    void csvFileIsGreekCodePageWithCrLf();
    void previewStopsAtItsRowsAndSaysSo();
};

void tst_listpage::texts_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QStringList>("pageHas"); // in the table part of the page

    const QStringList ab{QStringLiteral("Α"), QStringLiteral("Β")};
    QTest::newRow("no rows") << ab << QList<QStringList>{} << QStringLiteral("\"Α\",\"Β\"\r\n\r\n")
                             << QStringList{QStringLiteral("<TR bgcolor='#c0c0c0'>")};
    QTest::newRow("blank second cell")
        << ab << QList<QStringList>{{QStringLiteral("Παππάς"), QStringLiteral("  ")}}
        << QStringLiteral("\"Α\",\"Β\"\r\n\"Παππάς\",\" \"\r\n\r\n")
        << QStringList{QStringLiteral("<TD><FONT SIZE = -1><FONT SIZE = -2>Παππάς</TD>"),
                       QStringLiteral("<TD><FONT SIZE = -1>.</TD>")};
    QTest::newRow("blank first cell")
        << ab << QList<QStringList>{{QString(), QStringLiteral("x")}}
        << QStringLiteral("\"Α\",\"Β\"\r\n\"\",\"x\"\r\n\r\n")
        << QStringList{QStringLiteral("<TD><FONT SIZE = -1><FONT SIZE = -2></TD>")};
    QTest::newRow("blank header") << QStringList{QStringLiteral("Α"), QStringLiteral("   ")}
                                  << QList<QStringList>{{QStringLiteral("1"), QStringLiteral("2")}}
                                  << QStringLiteral("\"Α\",\" \"\r\n\"1\",\"2\"\r\n\r\n")
                                  << QStringList{QStringLiteral("<TD><FONT SIZE = -1><B>.<B></TD>"),
                                                 QStringLiteral("<B><FONT SIZE = -1>Α<B></TD>")};
    QTest::newRow("markup, quotes, comma, line break")
        << ab
        << QList<QStringList>{{QStringLiteral("<b>Α&Ω</b>"),
                               QStringLiteral("Οδός \"Ελπίδος\", 5\nΑθήνα")}}
        << QStringLiteral("\"Α\",\"Β\"\r\n\"<b>Α&Ω</b>\",\"Οδός \"\"Ελπίδος\"\", "
                          "5\nΑθήνα\"\r\n\r\n")
        << QStringList{QStringLiteral("&lt;b&gt;Α&amp;Ω&lt;/b&gt;</TD>"),
                       QStringLiteral("Οδός &quot;Ελπίδος&quot;, 5\nΑθήνα</TD>")};
    QTest::newRow("formula-like cells kept as typed")
        << ab << QList<QStringList>{{QStringLiteral("=1+2"), QStringLiteral("@SUM(A1)")}}
        << QStringLiteral("\"Α\",\"Β\"\r\n\"=1+2\",\"@SUM(A1)\"\r\n\r\n")
        << QStringList{QStringLiteral("=1+2</TD>")};
}

void tst_listpage::texts()
{
    QFETCH(QStringList, headers);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, csv);
    QFETCH(QStringList, pageHas);

    const List list = listOf(headers, rows);
    const auto texts = PrintGrid::listTexts(list, QStringLiteral("Τίτλος <1>"), QString());
    QCOMPARE(texts.csv, csv);
    const QString page = QString::fromUtf8(texts.page);
    for (const QString &piece : pageHas)
        QVERIFY2(page.contains(piece), qPrintable(piece));
    QVERIFY(page.contains(crlf + QStringLiteral("Τίτλος &lt;1&gt;</FONT>")));
    QVERIFY(page.endsWith(QStringLiteral("</TABLE></FONT>\r\n<br><hr>")));
    // One table row per list row, the header included.
    QCOMPARE(page.count(QStringLiteral("\r\n</TR>")), rows.size() + 1);
}

void tst_listpage::letterheadWithoutOwnerKeepsItsTags()
{
    QCOMPARE(PrintGrid::HtmlLetterhead(),
             QStringLiteral("\r\n<TABLE BORDER=0 WIDTH=100% bgcolor='#c0c0c0'><TR><TD>"
                            "<FONT SIZE = +2 color='16744576'><center>\r\n</FONT>"
                            "<FONT SIZE = +1 color='#000000'></br></br></br></FONT></center>"
                            "</FONT></TD></TR>\r\n</TABLE>\r\n"));
}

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
    const auto first = PrintGrid::ListViewToHtml(
        listOf({QStringLiteral("Α")}, {{QStringLiteral("πρώτη")}}), QStringLiteral("1"));
    QVERIFY(PrintGrid::gListCsv.contains(QStringLiteral("πρώτη")));
    const auto second = PrintGrid::ListViewToHtml(
        listOf({QStringLiteral("Β")}, {{QStringLiteral("δεύτερη")}}), QStringLiteral("2"));
    QCOMPARE(PrintGrid::gListCsv, QStringLiteral("\"Β\"\r\n\"δεύτερη\"\r\n\r\n"));
    QVERIFY(QString::fromUtf8(second.page).contains(QStringLiteral("δεύτερη")));
    QVERIFY(!QString::fromUtf8(second.page).contains(QStringLiteral("πρώτη")));
}

void tst_listpage::csvFileIsGreekCodePageWithCrLf()
{
    const QByteArray bytes = PrintGrid::csvFileBytes(QStringLiteral("\"Ωμέγα\"\r\n\r\n"));
    // Ω, μ, έ, γ, α in Windows-1253; no byte-order mark; the text's empty line and one more.
    QCOMPARE(bytes, QByteArray("\"\xD9\xEC\xDD\xE3\xE1\"\r\n\r\n\r\n"));
}

void tst_listpage::previewStopsAtItsRowsAndSaysSo()
{
    QList<QStringList> rows;
    for (int i = 1; i <= PrintGrid::previewRowLimit + 5; ++i)
        rows.append({QStringLiteral("γραμμή %1").arg(i)});
    const List list = listOf({QStringLiteral("Α")}, rows);
    const auto texts = PrintGrid::listTexts(list, QStringLiteral("Τ"), QString());
    const QString preview = PrintGrid::previewPage(texts, int(rows.size()));
    QVERIFY(preview.contains(QStringLiteral("γραμμή %1<").arg(PrintGrid::previewRowLimit)));
    QVERIFY(!preview.contains(QStringLiteral("γραμμή %1<").arg(PrintGrid::previewRowLimit + 1)));
    QVERIFY2(preview.contains(QStringLiteral("πρώτες %1 από %2 γραμμές")
                                  .arg(PrintGrid::previewRowLimit)
                                  .arg(rows.size())),
             qPrintable(preview.right(200)));
    QVERIFY(QString::fromUtf8(texts.page).contains(QStringLiteral("γραμμή %1<").arg(rows.size())));
    // A short list is previewed whole.
    const auto shortTexts = PrintGrid::listTexts(listOf({QStringLiteral("Α")}, rows.mid(0, 3)),
                                                 QStringLiteral("Τ"), QString());
    QCOMPARE(PrintGrid::previewPage(shortTexts, 3), QString::fromUtf8(shortTexts.page));
}

QTEST_MAIN(tst_listpage)
#include "tst_listpage.moc"
