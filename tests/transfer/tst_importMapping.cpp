// The import's rules: which destination columns the grid lists and under what caption, where
// the pointer falls, when the grid scrolls, the progress bar and the value conversions.
#include "transfer/ImportConvert.h"
#include "transfer/ImportMapping.h"
#include "transfer/ImportStore.h"

#include "data/CardFields.h"
#include "data/Cards.h"
#include "support/TestData.h"

#include <QHash>
#include <QSqlQuery>

#include <QDate>
#include <QDateTime>
#include <QTest>

// Data-driven checks of ImportMapping (grid rows, auto-scroll, progress bar) and ImportConvert
// (declared types, value conversion, number forms, two-digit years); only the last slot opens a
// database.
class tst_importMapping : public QObject
{
    Q_OBJECT

private slots:
    void captions_data();
    void captions();
    void rowsKeepOrderAndSkipUnlisted();
    void scrollBands_data();
    void scrollBands();
    void progress_data();
    void progress();
    void declaredTypes_data();
    void declaredTypes();
    void conversions_data();
    void conversions();
    void numbersByColumn_data();
    void numbersByColumn();
    void twoDigitYears_data();
    void twoDigitYears();
    void cardTextsCutToTheirColumns();
};

namespace {

// Shows three custom fields and captions two of them; the rows below read index n as field n+1, so
// charShown[2] is FieldChar3, numShown[0] is FieldNum1 and dateShown[3] is FieldDate4, while
// FieldChar1, FieldChar10, FieldNum6 and FieldDate1 are expected hidden.
CustomFields::Record fields()
{
    CustomFields::Record f;
    f.charShown[2] = true;
    f.charCaption[2] = QStringLiteral("Όνομα πατρός");
    f.numShown[0] = true; // caption left Null: empty
    f.dateShown[3] = true;
    f.dateCaption[3] = QStringLiteral("Λήξη");
    return f;
}

} // namespace

// Names are matched exactly, case included: the first seven columns are never listed whatever the
// record says, custom fields follow their shown flag and caption, and any other name is listed
// under itself.
void tst_importMapping::captions_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("caption");
    QTest::newRow("key") << "code" << false << "";
    QTest::newRow("codefull") << "codefull" << false << "";
    QTest::newRow("photo") << "photo" << false << "";
    QTest::newRow("category never") << "category" << false << "";
    QTest::newRow("outlook") << "outlookEntryId" << false << "";
    QTest::newRow("afm") << "afm" << false << "";
    QTest::newRow("doy") << "doy" << false << "";
    // total is listed under a fixed caption rather than its own name.
    QTest::newRow("total") << "total" << true << "ΥΠΟΛΟΙΠΟ";
    QTest::newRow("flag on") << "FieldChar3" << true << "Όνομα πατρός";
    QTest::newRow("flag off") << "FieldChar1" << false << "";
    QTest::newRow("tenth flag off") << "FieldChar10" << false << "";
    // A shown field whose caption was left Null is still listed, with an empty caption.
    QTest::newRow("null caption") << "FieldNum1" << true << "";
    QTest::newRow("number off") << "FieldNum6" << false << "";
    QTest::newRow("date on") << "FieldDate4" << true << "Λήξη";
    QTest::newRow("date off") << "FieldDate1" << false << "";
    // Combo and yes fields are listed under their own names, although fields() shows neither.
    QTest::newRow("list field") << "FieldCombo1" << true << "FieldCombo1";
    QTest::newRow("yes field") << "FieldYes8" << true << "FieldYes8";
    QTest::newRow("free text") << "ΚΕΙΜΕΝΟ1" << true << "ΚΕΙΜΕΝΟ1";
    // These differ only in case from the special columns, so they are ordinary columns: no fixed
    // caption, no exclusion and no custom-field lookup.
    QTest::newRow("Total case") << "Total" << true << "Total";
    QTest::newRow("Category case") << "Category" << true << "Category";
    QTest::newRow("fieldchar3 case") << "fieldchar3" << true << "fieldchar3";
    QTest::newRow("Photo case") << "Photo" << true << "Photo";
    QTest::newRow("plain") << "επωνυμο" << true << "επωνυμο";
}

// caption() answers with an optional, and no value means the column gets no grid row, so the
// caption is compared only for listed columns.
void tst_importMapping::captions()
{
    QFETCH(QString, column);
    QFETCH(bool, listed);
    QFETCH(QString, caption);
    const auto c = ImportMapping::caption(column, fields());
    QCOMPARE(c.has_value(), listed);
    if (listed)
        QCOMPARE(*c, caption);
}

// Of the five names only επωνυμο and total survive (code and category are never listed, FieldChar1
// is hidden), and they keep their input order, so total comes second with its fixed caption.
void tst_importMapping::rowsKeepOrderAndSkipUnlisted()
{
    const auto rows = ImportMapping::rows({QStringLiteral("code"), QStringLiteral("category"),
                                           QStringLiteral("επωνυμο"), QStringLiteral("FieldChar1"),
                                           QStringLiteral("total")},
                                          fields());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].column, QStringLiteral("επωνυμο"));
    QCOMPARE(rows[1].caption, QStringLiteral("ΥΠΟΛΟΙΠΟ"));
    QCOMPARE(rows[1].column, QStringLiteral("total"));
}

// autoScroll answers a step of -1, 0 or 1 in each direction for a pointer position in twips; the
// rows probe inside, each band's edge and outside the grid.
void tst_importMapping::scrollBands_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("columns");
    // The grid: left 120, top 240, 3735 x 3855; bands 300 twips inside its bottom and right.
    QTest::newRow("middle") << 1000.0 << 1000.0 << 0 << 0;
    // The bands are strict: the bottom edge is 240 + 3855 = 4095, so its band starts past 4095 -
    // 300 = 3795, and 3796 scrolls a line while 3795 does not; the right edge 120 + 3735 = 3855
    // gives 3555 the same way for x.
    QTest::newRow("bottom band") << 1000.0 << 3796.0 << 1 << 0;
    QTest::newRow("exactly 300 above the bottom") << 1000.0 << 3795.0 << 0 << 0;
    QTest::newRow("below the grid") << 1000.0 << 4400.0 << 1 << 0;
    // Above the top or left of the grid scrolls back one step with no inner band: 239 is one twip
    // over the top at 240, 119 one twip left of 120.
    QTest::newRow("above the top") << 1000.0 << 239.0 << -1 << 0;
    QTest::newRow("at the top") << 1000.0 << 240.0 << 0 << 0;
    QTest::newRow("right band") << 3556.0 << 1000.0 << 0 << 1;
    QTest::newRow("exactly 300 from the right") << 3555.0 << 1000.0 << 0 << 0;
    QTest::newRow("left of the grid") << 119.0 << 1000.0 << 0 << -1;
    // Below and right of the grid at once, both directions step together.
    QTest::newRow("corner") << 4000.0 << 5000.0 << 1 << 1;
}

void tst_importMapping::scrollBands()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, lines);
    QFETCH(int, columns);
    const auto s = ImportMapping::autoScroll(x, y);
    QCOMPARE(s.lines, lines);
    QCOMPARE(s.columns, columns);
}

// shown holds the bar after each of the first shown.size() records; for three and eight records
// that reaches the last record, while the thousand row stops after six.
void tst_importMapping::progress_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QList<int>>("shown"); // bar after each of the first records, then the last
    QTest::newRow("three") << 3 << QList<int>{33, 67, 100};
    // With 1000 records the first five percents are 0.1 to 0.5, which round to 0, and the row
    // expects the bar to creep up by one for each; at the sixth the percent is 1 and the bar drops
    // back to it.
    QTest::newRow("thousand") << 1000 << QList<int>{1, 2, 3, 4, 5, 1};
    // Halves round to even: 12.5 gives 12, 37.5 gives 38, 62.5 gives 62 and 87.5 gives 88.
    QTest::newRow("halves to even") << 8 << QList<int>{12, 25, 38, 50, 62, 75, 88, 100};
}

// The bar is fed back into each call, so progressValue works from where the bar stands as well as
// from the new percent.
void tst_importMapping::progress()
{
    QFETCH(int, records);
    QFETCH(QList<int>, shown);
    int bar = 0;
    QList<int> seen;
    for (int i = 1; i <= records; ++i) {
        bar = ImportMapping::progressValue(bar, ImportMapping::percentOf(i, records));
        if (seen.size() < shown.size())
            seen << bar;
    }
    QCOMPARE(seen, shown);
    // Whatever the count, the last record leaves the bar at 100.
    QCOMPARE(bar, 100);
    // A full bar fed a percent of 0 stays at 100, and 140 is held at 100.
    QCOMPARE(ImportMapping::progressValue(100, 0), 100);
    QCOMPARE(ImportMapping::progressValue(40, 140), 100);
}

// The declared SQL type sets the kind; only VARCHAR(n) gives a length, and 0 means the text is not
// cut, as the memo row of conversions shows.
void tst_importMapping::declaredTypes_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("length");
    using K = ImportConvert::Kind;
    QTest::newRow("varchar") << "VARCHAR(30)" << int(K::Text) << 30;
    QTest::newRow("memo") << "TEXT" << int(K::Text) << 0;
    QTest::newRow("date") << "DATE" << int(K::Date) << 0;
    QTest::newRow("double") << "DOUBLE" << int(K::Number) << 0;
    QTest::newRow("integer") << "INTEGER" << int(K::Number) << 0;
    QTest::newRow("boolean") << "BOOLEAN" << int(K::YesNo) << 0;
    QTest::newRow("blob") << "BLOB" << int(K::Binary) << 0;
}

void tst_importMapping::declaredTypes()
{
    QFETCH(QString, declared);
    QFETCH(int, kind);
    QFETCH(int, length);
    const auto c = ImportConvert::column(QStringLiteral("x"), declared);
    QCOMPARE(int(c.kind), kind);
    QCOMPARE(c.length, length);
}

// An invalid stored value means the result must be Null; refused means a non-empty error. Dates
// come out as ISO text with any time dropped, and an unreadable date gives Null without an error,
// unlike a number.
void tst_importMapping::conversions_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QVariant>("source");
    QTest::addColumn<QVariant>("stored"); // invalid: Null
    QTest::addColumn<bool>("refused");
    const QString text45 = QString(45, QChar(u'α'));
    QTest::newRow("date with time")
        << "DATE" << QVariant(QDateTime(QDate(2004, 3, 15), QTime(10, 30)))
        << QVariant(QStringLiteral("2004-03-15")) << false;
    QTest::newRow("date text with time") << "DATE" << QVariant(QStringLiteral("15/03/2004 10:30"))
                                         << QVariant(QStringLiteral("2004-03-15")) << false;
    QTest::newRow("iso date text") << "DATE" << QVariant(QStringLiteral("2004-03-15"))
                                   << QVariant(QStringLiteral("2004-03-15")) << false;
    QTest::newRow("date value") << "DATE" << QVariant(QDate(1999, 12, 31))
                                << QVariant(QStringLiteral("1999-12-31")) << false;
    // Empty, Null, unreadable and impossible dates (31 February) all give Null and no error.
    QTest::newRow("empty date") << "DATE" << QVariant(QString()) << QVariant() << false;
    QTest::newRow("null date") << "DATE" << QVariant(QMetaType(QMetaType::QDate)) << QVariant()
                               << false;
    QTest::newRow("garbage date") << "DATE" << QVariant(QStringLiteral("αύριο")) << QVariant()
                                  << false;
    QTest::newRow("impossible date")
        << "DATE" << QVariant(QStringLiteral("31/02/2004")) << QVariant() << false;
    // VARCHAR(30) keeps the first 30 of 45 letters; TEXT, with length 0, keeps all 45.
    QTest::newRow("45 into 30") << "VARCHAR(30)" << QVariant(text45)
                                << QVariant(QString(30, QChar(u'α'))) << false;
    QTest::newRow("short text") << "VARCHAR(30)" << QVariant(QStringLiteral("Παπάς"))
                                << QVariant(QStringLiteral("Παπάς")) << false;
    QTest::newRow("null text") << "VARCHAR(30)" << QVariant(QMetaType(QMetaType::QString))
                               << QVariant() << false;
    QTest::newRow("memo uncut") << "TEXT" << QVariant(text45) << QVariant(text45) << false;
    QTest::newRow("long number") << "DOUBLE" << QVariant(123456789012.25)
                                 << QVariant(123456789012.25) << false;
    // Spaces around a number are dropped, and with the column's default number form 1.234,5 is
    // read with dot thousands and a comma decimal.
    QTest::newRow("number text") << "DOUBLE" << QVariant(QStringLiteral(" 1234 "))
                                 << QVariant(1234.0) << false;
    QTest::newRow("greek number text")
        << "DOUBLE" << QVariant(QStringLiteral("1.234,5")) << QVariant(1234.5) << false;
    QTest::newRow("whole number") << "INTEGER" << QVariant(qint64(9876543210))
                                  << QVariant(qint64(9876543210)) << false;
    // Text that is not a number is the only refused case among these rows.
    QTest::newRow("text in a number")
        << "DOUBLE" << QVariant(QStringLiteral("πολλά")) << QVariant() << true;
    // A boolean true given as -1 is stored as 1.
    QTest::newRow("yes") << "BOOLEAN" << QVariant(-1) << QVariant(1) << false;
    QTest::newRow("no") << "BOOLEAN" << QVariant(0) << QVariant(0) << false;
}

void tst_importMapping::conversions()
{
    QFETCH(QString, declared);
    QFETCH(QVariant, source);
    QFETCH(QVariant, stored);
    QFETCH(bool, refused);
    // 2026 is the current year readDate uses for two-digit years; every date row here writes four
    // digits.
    const auto v =
        ImportConvert::convert(ImportConvert::column(QStringLiteral("c"), declared), source, 2026);
    QCOMPARE(!v.error.isEmpty(), refused);
    if (refused)
        return;
    // An invalid stored value asks for a Null result; the message shows what came out instead.
    if (!stored.isValid()) {
        QVERIFY2(v.value.isNull(), qPrintable(v.value.toString()));
        return;
    }
    // Doubles are compared as numbers and everything else as text, so qint64 9876543210 and the
    // boolean 1 are checked through toString.
    if (stored.typeId() == QMetaType::Double)
        QCOMPARE(v.value.toDouble(), stored.toDouble());
    else
        QCOMPARE(v.value.toString(), stored.toString());
}

// A field's text values vote on one number form for the whole column, dot thousands with a comma
// decimal or comma thousands with a dot decimal, and a value that cannot be read in the winning
// form is refused.
void tst_importMapping::numbersByColumn_data()
{
    // One source field's values, and what each becomes ("refused": the clear error).
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("stored");
    const QString refused = QStringLiteral("refused");
    QTest::newRow("Greek column") << QVariantList{"1.234", "1.234,56", "12,50", "-3,5", "7"}
                                  << QStringList{"1234", "1234.56", "12.5", "-3.5", "7"};
    // With 1.234 last instead of first, the column still reads the Greek way, since the vote sees
    // every value before any is converted.
    QTest::newRow("Greek column, thousands last")
        << QVariantList{"12,50", "1.234"} << QStringList{"12.5", "1234"};
    // Here 1,234.56 and 12.50 make the column C, so 1.234 stays one and a fraction, and 1e3 reads
    // as 1000.
    QTest::newRow("C column") << QVariantList{"1,234.56", "12.50", "1.234", "-3.5", "1e3"}
                              << QStringList{"1234.56", "12.5", "1.234", "-3.5", "1000"};
    // Values that fit either form alone fall to the Greek reading.
    QTest::newRow("only thousands: the Greek way")
        << QVariantList{"1.234", "2.000.000"} << QStringList{"1234", "2000000"};
    // The two comma-decimal values win, and 12.50, which the Greek form cannot read, is refused.
    QTest::newRow("mixed: the odd one is refused")
        << QVariantList{"1.234,56", "12,50", "12.50"} << QStringList{"1234.56", "12.5", refused};
    // Values already numeric and empty texts do not vote; the empty text comes out Null, shown as
    // an empty string.
    QTest::newRow("numbers and empty texts have no say")
        << QVariantList{QVariant(2.5), QVariant(qint64(3)), QString(), "1.234"}
        << QStringList{"2.5", "3", "", "1234"};
    QTest::newRow("text in a number column")
        << QVariantList{"12,50", "πολλά"} << QStringList{"12.5", refused};
    // 1.23,4 has a group of two digits and is refused, while 5 reads as 5.
    QTest::newRow("grouping that is not in threes")
        << QVariantList{"1.23,4", "5"} << QStringList{refused, "5"};
}

// The two passes must come in this order: every value goes to vote.see first, and only then is
// vote.form() stored in column.numbers for convert to use. A refused value must name the column in
// its error.
void tst_importMapping::numbersByColumn()
{
    QFETCH(QVariantList, values);
    QFETCH(QStringList, stored);
    auto column = ImportConvert::column(QStringLiteral("ΧΡΕΩΣΗ"), QStringLiteral("DOUBLE"));
    ImportConvert::NumberFormVote vote;
    for (const QVariant &v : values)
        vote.see(v);
    column.numbers = vote.form();
    QStringList got;
    for (const QVariant &v : values) {
        const auto c = ImportConvert::convert(column, v, 2026);
        if (!c.error.isEmpty()) {
            QVERIFY(c.error.contains(QStringLiteral("δεν είναι αριθμός (πεδίο ΧΡΕΩΣΗ)")));
            got << QStringLiteral("refused");
        } else {
            // Fifteen significant digits print 1234.56 and 2000000 in full, and a Null result
            // becomes an empty string.
            got << (c.value.isNull() ? QString() : QString::number(c.value.toDouble(), 'g', 15));
        }
    }
    QCOMPARE(got, stored);
}

// A two-digit year up to the last two digits of thisYear goes to this century and a larger one to
// the previous: with 2026, 26 is 2026 and 27 is 1927; with 2000, 01 is 1901.
void tst_importMapping::twoDigitYears_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("thisYear");
    QTest::addColumn<QDate>("date");
    QTest::newRow("29 is behind, last century") << "1/1/29" << 2026 << QDate(1929, 1, 1);
    QTest::newRow("99") << "31/12/99" << 2026 << QDate(1999, 12, 31);
    QTest::newRow("05 is this century") << "1/1/05" << 2026 << QDate(2005, 1, 1);
    QTest::newRow("this year's two digits") << "31/12/26" << 2026 << QDate(2026, 12, 31);
    QTest::newRow("next year's two digits") << "1/1/27" << 2026 << QDate(1927, 1, 1);
    QTest::newRow("dots") << "15.3.29" << 2026 << QDate(1929, 3, 15);
    QTest::newRow("at a century's turn") << "1/1/01" << 2000 << QDate(1901, 1, 1);
    // Under 2026, 00 falls in this century, and 2000 is a leap year, so 29 February is kept.
    QTest::newRow("leap day of 2000") << "29/2/00" << 2026 << QDate(2000, 2, 29);
    // Under 2024, 25 is past 24 and goes to 1925, which has no 29 February, so no date comes out.
    QTest::newRow("no 29 February in 1925") << "29/2/25" << 2024 << QDate();
    // Four-digit years are kept as written.
    QTest::newRow("four digits stay") << "1/1/2029" << 2026 << QDate(2029, 1, 1);
    // Both separators must be the same.
    QTest::newRow("mixed separators") << "1/1-29" << 2026 << QDate();
    // A four-digit year below 100, such as 0029, gives no date, while 0100 is read as year 100.
    QTest::newRow("a year no data file holds") << "1/1/0029" << 2026 << QDate();
    QTest::newRow("the first year held") << "1/1/0100" << 2026 << QDate(100, 1, 1);
}

// readDate answers with an optional; value_or(QDate()) turns no answer into the invalid QDate the
// failing rows expect.
void tst_importMapping::twoDigitYears()
{
    QFETCH(QString, text);
    QFETCH(int, thisYear);
    QFETCH(QDate, date);
    const auto d = ImportConvert::readDate(text, thisYear);
    QCOMPARE(d.value_or(QDate()), date);
}

// Each card text an import fills is cut at the length its column declares in a real data file,
// which is also what the card's box takes.
void tst_importMapping::cardTextsCutToTheirColumns()
{
    // TestData opens the data file; ok() and error() report whether that worked.
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    // destinationColumns gives the import's view of the Cards columns, each with a kind and a cut
    // length; both ok() and value are checked before use.
    const auto columns = ImportStore::destinationColumns(data.main(), Cards::Table);
    QVERIFY2(columns.ok() && columns.value, qPrintable(columns.error));
    QSqlQuery q(data.main());
    QVERIFY(q.exec(QStringLiteral("SELECT name, type FROM pragma_table_info('Cards')")));
    QHash<QString, QString> declared;
    while (q.next())
        declared.insert(q.value(0).toString(), q.value(1).toString());
    int texts = 0;
    // Only text columns are checked: the cut length from destinationColumns must equal both the
    // length in the declared type and the maxLength CardFields gives the box.
    for (const ImportConvert::Column &c : *columns.value) {
        if (c.kind != ImportConvert::Kind::Text)
            continue;
        ++texts;
        const int length = ImportConvert::column(c.name, declared.value(c.name)).length;
        QVERIFY2(c.length == length, qPrintable(QStringLiteral("%1 cut at %2, column takes %3")
                                                    .arg(c.name)
                                                    .arg(c.length)
                                                    .arg(length)));
        QCOMPARE(c.length, CardFields::byColumn(c.name)->maxLength);
    }
    // More than 30 text columns must have been checked, so the loop cannot pass by finding none.
    QVERIFY(texts > 30);
}

QTEST_MAIN(tst_importMapping)
#include "tst_importMapping.moc"
