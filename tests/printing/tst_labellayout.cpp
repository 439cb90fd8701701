// Where labels go on a sheet, which label ends a sheet, and the checks of a layout.
#include "printing/LabelLayout.h"

#include <QTest>

class tst_labellayout : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void sheetsOfARun();
    void farAlongARun_data();
    void farAlongARun();
    void checks_data();
    void checks();
    void boxNumbers();
};

void tst_labellayout::placement_data()
{
    QTest::addColumn<bool>("lastLine");
    QTest::addColumn<int>("rowSt");
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("endsSheet");
    // 3 x 8 on 11500 x 16600, feeds 150, the first card at column 2 of row 3.
    QTest::newRow("first card") << true << 3 << 1 << 2 << 3 << 3983 << 4300 << false;
    // The start cell is the 8th of 24 (two full rows of 3, then column 2), so 24 − 8 + 1 = 17
    // cards fill the sheet. x steps by 11500 / 3 = 3833 from the feed of 150, giving 150, 3983 and
    // 7816. y steps by 16600 / 8 = 2075, so row 8 sits at 150 + 7 × 2075 = 14675.
    QTest::newRow("card that ends the sheet") << true << 3 << 17 << 3 << 8 << 7816 << 14675 << true;
    QTest::newRow("next sheet's first label") << true << 3 << 18 << 1 << 1 << 150 << 150 << false;
    // With the bottom row left unused a sheet holds 21 cells, so from cell 8 only 14 cards fit,
    // and row 7 at 150 + 6 × 2075 = 12600 ends the sheet.
    QTest::newRow("last row unused ends at row 7")
        << false << 3 << 14 << 3 << 7 << 7816 << 12600 << true;
    QTest::newRow("last row unused, next sheet")
        << false << 3 << 15 << 1 << 1 << 150 << 150 << false;
    // Row 8 lies past the usable rows here, so the first card goes to row 1 of the same column.
    QTest::newRow("start on the unused row wraps to the top")
        << false << 8 << 1 << 2 << 1 << 3983 << 150 << false;
}

void tst_labellayout::placement()
{
    QFETCH(bool, lastLine);
    QFETCH(int, rowSt);
    QFETCH(int, card);
    LabelLayout::Layout l;
    l.colSt = 2;
    l.rowSt = rowSt;
    l.lastLine = lastLine;
    // check returns an empty optional for a valid layout, and every placement row needs one.
    QVERIFY(!LabelLayout::check(l));
    // The width expected for a label's text is 300 less than the column step of 3833.
    QCOMPARE(LabelLayout::textWidth(l), 3533);
    const LabelLayout::Place p = LabelLayout::place(l, card);
    QTEST(p.column, "column");
    QTEST(p.row, "row");
    QTEST(p.x, "x");
    QTEST(p.y, "y");
    QTEST(p.endsSheet, "endsSheet");
}

void tst_labellayout::sheetsOfARun()
{
    // 10,000 cards from the first cell, 24 a sheet: 417 sheets, the last one partly filled;
    // exactly a sheet's worth ends on its last label.
    LabelLayout::Layout l;
    int ends = 0;
    for (int n = 1; n <= 10000; ++n)
        ends += LabelLayout::place(l, n).endsSheet ? 1 : 0;
    QCOMPARE(ends, 416);
}

void tst_labellayout::farAlongARun_data()
{
    QTest::addColumn<bool>("lastLine");
    QTest::addColumn<qint64>("card");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("endsSheet");
    // 3 x 8 from the first cell: 24 a sheet, or 21 with the last row unused.
    QTest::newRow("a sheet's last label") << true << qint64(24) << 3 << 8 << true;
    QTest::newRow("the next sheet's first") << true << qint64(25) << 1 << 1 << false;
    // 32768 is 1365 full sheets of 24 plus 8, and the 8th cell is column 2 of row 3.
    QTest::newRow("past 16-bit cell numbers") << true << qint64(32768) << 2 << 3 << false;
    // 100000 leaves 16 after 4166 full sheets: past five rows of 3, so column 1 of row 6.
    QTest::newRow("a hundred thousand") << true << qint64(100000) << 1 << 6 << false;
    QTest::newRow("the 5000th sheet's end") << true << qint64(120000) << 3 << 8 << true;
    // At 21 a sheet, 100000 leaves 19 after 4761 sheets, which is column 1 of row 7, while 105000
    // is exactly 5000 × 21 and ends a sheet.
    QTest::newRow("last row unused, a hundred thousand")
        << false << qint64(100000) << 1 << 7 << false;
    QTest::newRow("last row unused, the 5000th sheet's end")
        << false << qint64(105000) << 3 << 7 << true;
}

void tst_labellayout::farAlongARun()
{
    QFETCH(bool, lastLine);
    QFETCH(qint64, card);
    LabelLayout::Layout l;
    l.lastLine = lastLine;
    const LabelLayout::Place p = LabelLayout::place(l, card);
    QTEST(p.column, "column");
    QTEST(p.row, "row");
    QTEST(p.endsSheet, "endsSheet");
}

void tst_labellayout::checks_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("colSt");
    QTest::addColumn<int>("rowSt");
    QTest::addColumn<bool>("lastLine");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("messageEnd");
    QTest::newRow("defaults") << 3 << 8 << 1 << 1 << true << QString() << QString();
    QTest::newRow("start column equal to columns")
        << 3 << 8 << 3 << 8 << true << QString() << QString();
    QTest::newRow("no columns") << 0 << 8 << 1 << 1 << true << "txtCol"
                                << QStringLiteral("περισσότερες απο 0!");
    QTest::newRow("no rows") << 3 << 0 << 1 << 1 << true << "txtRow"
                             << QStringLiteral("περισσότερες απο 0!");
    QTest::newRow("start column beyond")
        << 3 << 8 << 4 << 1 << true << "txtColSt"
        << QStringLiteral("\nκαι μικρότερη απο τον αριθμός στηλών (3)");
    // Start values count from 1, so 0 fails as a start past the count does.
    QTest::newRow("start row 0") << 3 << 8 << 1 << 0 << true << "txtRowSt"
                                 << QStringLiteral("αριθμός γραμμών (8)");
    // One row with its last row unused leaves nothing to print on.
    QTest::newRow("one unused row") << 3 << 1 << 1 << 1 << false << "txtRow"
                                    << QStringLiteral("περισσότερες απο 1, αφού η τελευταία "
                                                      "γραμμή ετικετών δεν τυπώνεται!");
}

void tst_labellayout::checks()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, colSt);
    QFETCH(int, rowSt);
    QFETCH(bool, lastLine);
    QFETCH(QString, box);
    QFETCH(QString, messageEnd);
    LabelLayout::Layout l;
    l.col = col;
    l.row = row;
    l.colSt = colSt;
    l.rowSt = rowSt;
    l.lastLine = lastLine;
    const auto failure = LabelLayout::check(l);
    // A failure names the input box to point at and carries a message; with none the box compares
    // as an empty string.
    QCOMPARE(failure ? failure->box : QString(), box);
    if (failure)
        QVERIFY(failure->message.endsWith(messageEnd));
}

void tst_labellayout::boxNumbers()
{
    // Empty text reads as 0, leading digits are taken with the rest ignored, and 32768 or more
    // gives no value.
    QCOMPARE(LabelLayout::boxNumber(QString()), std::optional<int>(0));
    QCOMPARE(LabelLayout::boxNumber(QStringLiteral("12ab")), std::optional<int>(12));
    QCOMPARE(LabelLayout::boxNumber(QStringLiteral("32767")), std::optional<int>(32767));
    QVERIFY(!LabelLayout::boxNumber(QStringLiteral("32768")));
}

QTEST_MAIN(tst_labellayout)
#include "tst_labellayout.moc"
