/*
 * Checks the Greek formatting helpers after `GreekLocale::install()` has run once for the whole
 * test object. Amounts are grouped with dots, use a decimal comma and keep two decimals, while
 * plain numbers stay ungrouped and drop trailing zeros. Text parsing is checked for amounts and
 * day-first dates. Rounding to cents goes away from zero on the decimal value as written. The file
 * also checks twip to pixel arithmetic and the mapping of old font names to installed faces. Each
 * data slot fills rows that its paired slot fetches one at a time.
 */
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/Twips.h"

#include <QFontInfo>
#include <QTest>

class tst_greeklocale : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every slot; `monthNamesAreGreek` checks that a default-constructed `QLocale` is
    // Greek, so it depends on this having run.
    void initTestCase() { GreekLocale::install(); }

    void amounts_data();
    void amounts();
    void plainNumbers_data();
    void plainNumbers();
    void parseAmount_data();
    void parseAmount();
    void round2_data();
    void round2();
    void dates_data();
    void dates();
    void monthNamesAreGreek();
    void twips();
    void fontsHaveGreekFaces_data();
    void fontsHaveGreekFaces();
};

void tst_greeklocale::amounts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("thousands") << 1234.5 << "1.234,50";
    QTest::newRow("zero") << 0.0 << "0,00";
    QTest::newRow("negative") << -1234567.891 << "-1.234.567,89";
    // 1.005 is stored in binary just below 1.005, so rounding the raw double would show 1,00; the
    // row expects the amount rounded as written.
    QTest::newRow("half up") << 1.005 << "1,01";
}

void tst_greeklocale::amounts()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(GreekLocale::amount(value), text);
}

void tst_greeklocale::plainNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("decimal comma, no grouping") << 1234.5 << "1234,5";
    QTest::newRow("whole") << 12.0 << "12";
    QTest::newRow("large stays plain") << 1000000.0 << "1000000";
    QTest::newRow("negative") << -0.75 << "-0,75";
}

void tst_greeklocale::plainNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(GreekLocale::plainNumber(value), text);
}

void tst_greeklocale::parseAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("grouped") << "1.234,5" << true << 1234.5;
    QTest::newRow("plain") << "1234,5" << true << 1234.5;
    // Blanks around the number are accepted.
    QTest::newRow("integer") << " 12 " << true << 12.0;
    QTest::newRow("negative") << "-0,75" << true << -0.75;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("letters") << "12a" << false << 0.0;
    // A second decimal comma makes the text invalid rather than being dropped or read up to the
    // first.
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
}

void tst_greeklocale::parseAmount()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const auto v = GreekLocale::parseAmount(text);
    QCOMPARE(v.has_value(), valid);
    if (valid)
        QCOMPARE(*v, value);
}

void tst_greeklocale::round2_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("1,005") << 1.005 << 1.01;
    QTest::newRow("2,675") << 2.675 << 2.68;
    QTest::newRow("-1,005") << -1.005 << -1.01;
    QTest::newRow("1,004") << 1.004 << 1.0;
    // 0.125 is an exact tie in binary; it goes up to 0.13, so ties are not rounded to even.
    QTest::newRow("0,125") << 0.125 << 0.13;
    // An exact tie on a value with eight integer digits still rounds at the cent.
    QTest::newRow("large") << 12345678.125 << 12345678.13;
    // A negative value that rounds to nothing compares equal to zero.
    QTest::newRow("-0,001") << -0.001 << 0.0;
}

void tst_greeklocale::round2()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(GreekLocale::round2(value), rounded);
}

void tst_greeklocale::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("full") << "05/03/2024" << QDate(2024, 3, 5);
    QTest::newRow("short") << "5/3/2024" << QDate(2024, 3, 5);
    QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
    QTest::newRow("no leap day") << "29/02/2023" << QDate();
    QTest::newRow("month 13") << "01/13/2024" << QDate();
    // An unfilled input mask reads as no date, the same as invalid day or month values.
    QTest::newRow("empty mask") << "__/__/____" << QDate();
    // Only four-digit years are accepted.
    QTest::newRow("two-digit year") << "01/01/24" << QDate();
}

void tst_greeklocale::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(GreekLocale::parseDate(text), date);
    // Every valid row must also survive formatting and parsing back.
    if (date.isValid())
        QCOMPARE(GreekLocale::parseDate(GreekLocale::date(date)), date);
    // Formatting pads day and month to two digits, and a null date formats as an empty string;
    // both checks repeat in every row.
    QCOMPARE(GreekLocale::date(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    QVERIFY(GreekLocale::date(QDate()).isEmpty());
}

void tst_greeklocale::monthNamesAreGreek()
{
    QCOMPARE(QLocale().language(), QLocale::Greek);
    QCOMPARE(QLocale().standaloneMonthName(3), QStringLiteral("Μάρτιος"));
    QCOMPARE(QLocale().dayName(1), QStringLiteral("Δευτέρα"));
}

void tst_greeklocale::twips()
{
    // 1440 twips give 96 pixels, so 15 twips make one pixel; 7 twips (0.47 px) round to 0, 8 (0.53
    // px) to 1, and -8 to -1.
    QCOMPARE(Twips::toPx(1440), 96);
    QCOMPARE(Twips::toPx(15), 1);
    QCOMPARE(Twips::toPx(7), 0);
    QCOMPARE(Twips::toPx(8), 1);
    QCOMPARE(Twips::toPx(-8), -1);
    QCOMPARE(Twips::fromPx(96), 1440);
    // Each of x, y, width and height is divided by 15 separately: 150, 300, 1500, 15 become 10,
    // 20, 100, 1.
    QCOMPARE(Twips::rect(150, 300, 1500, 15), QRect(10, 20, 100, 1));
}

void tst_greeklocale::fontsHaveGreekFaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    // The match on the old name ignores case, and a Greek variant maps to the same face as its
    // base name.
    QTest::newRow("Arial Greek") << "arial greek"
                                 << "Liberation Sans";
    QTest::newRow("Courier New") << "Courier New"
                                 << "Liberation Mono";
    QTest::newRow("Tahoma") << "Tahoma"
                            << "Liberation Sans";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << "Liberation Sans";
    // A family that is already installed comes back unchanged.
    QTest::newRow("installed name kept") << "DejaVu Serif"
                                         << "DejaVu Serif";
}

void tst_greeklocale::fontsHaveGreekFaces()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QCOMPARE(Fonts::family(name), family);
    // The size is in points, and the third argument asks for bold.
    const QFont f = Fonts::font(name, 10, true);
    QCOMPARE(f.family(), family);
    QCOMPARE(f.pointSizeF(), 10.0);
    QVERIFY(f.bold());
    // Widgets that still ask for the old name get the installed face.
    Fonts::installSubstitutions();
    QCOMPARE(QFontInfo(QFont(name)).family(), family);
}

QTEST_MAIN(tst_greeklocale)
#include "tst_greeklocale.moc"
