// Lines fitted to the room they print in: broken at blanks, cut with an ending, never between
// the halves of a character.
#include "platform/PrintSurface.h"

#include <QTest>

class tst_linefit : public QObject
{
    Q_OBJECT

private slots:
    void fittedToTheWidth_data();
    void fittedToTheWidth();
    void cutToTheWidth_data();
    void cutToTheWidth();
};

namespace {

// A room of ten characters: each character is one unit wide.
bool tenWide(const QString &t)
{
    // `QString::size()` counts UTF-16 units, so a character above U+FFFF takes two of the ten.
    return t.size() <= 10;
}

} // namespace

void tst_linefit::fittedToTheWidth_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fits") << QStringLiteral("αβγ δεζ") << QStringList{QStringLiteral("αβγ δεζ")};
    // "ένα δύο" is 7 units, and adding " τρία" would make 12, so the line breaks there and the
    // blank is dropped. "τρία τέσσερα" is 12 units, so "τρία" stands alone.
    QTest::newRow("at the last blank that fits")
        << QStringLiteral("ένα δύο τρία τέσσερα")
        << QStringList{QStringLiteral("ένα δύο"), QStringLiteral("τρία"),
                       QStringLiteral("τέσσερα")};
    // The first word fills the ten units exactly, and the blank after it is dropped rather than
    // starting the next line.
    QTest::newRow("a blank right after the room")
        << QStringLiteral("αααααααααα ββ")
        << QStringList{QStringLiteral("αααααααααα"), QStringLiteral("ββ")};
    // A word longer than the room is split into ten-unit pieces: 25 becomes 10, 10 and 5.
    QTest::newRow("a word wider than the room")
        << QString(25, u'Ω') << QStringList{QString(10, u'Ω'), QString(10, u'Ω'), QString(5, u'Ω')};
    // The long word starts its own line instead of filling the room left after "αβ".
    QTest::newRow("a long word after a short one")
        << QStringLiteral("αβ ") + QString(12, u'x')
        << QStringList{QStringLiteral("αβ"), QString(10, u'x'), QStringLiteral("xx")};
    // Nine units plus a two-unit character make 11, so the break comes before the character rather
    // than between its halves.
    QTest::newRow("never inside a character")
        << QString(9, u'a') + QStringLiteral("\U0001D11E") + QStringLiteral("b")
        << QStringList{QString(9, u'a'), QStringLiteral("\U0001D11E") + QStringLiteral("b")};
    // Seven two-unit characters make 14 units: five fill the first line and two are left.
    QTest::newRow("emoji all the way") << QStringLiteral("\U0001F600").repeated(7)
                                       << QStringList{QStringLiteral("\U0001F600").repeated(5),
                                                      QStringLiteral("\U0001F600").repeated(2)};
    // An empty line gives one empty line, not an empty list.
    QTest::newRow("an empty line") << QString() << QStringList{QString()};
}

void tst_linefit::fittedToTheWidth()
{
    QFETCH(QString, line);
    QFETCH(QStringList, lines);
    QCOMPARE(LineFit::fitted(line, tenWide), lines);
}

void tst_linefit::cutToTheWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("shown");
    const QString dots = QStringLiteral("…");
    QTest::newRow("fits") << QStringLiteral("αβγ") << dots << QStringLiteral("αβγ");
    // The ending counts toward the width: 9 letters plus "…" make 10.
    QTest::newRow("cut with the ending")
        << QStringLiteral("αβγδεζηθικλμ") << dots << QStringLiteral("αβγδεζηθι…");
    // A three-unit ending leaves room for only 7 letters.
    QTest::newRow("three dots") << QStringLiteral("αβγδεζηθικλμ") << QStringLiteral("...")
                                << QStringLiteral("αβγδεζη...");
    // Eight units plus the two-unit character leave no room for the ending, so the whole character
    // is dropped rather than half of it.
    QTest::newRow("never inside a character")
        << QString(8, u'a') + QStringLiteral("\U0001D11E") + QStringLiteral("bc") << dots
        << QString(8, u'a') + dots;
    // When the ending alone fills the room, only the ending is shown.
    QTest::newRow("the ending alone where nothing fits")
        << QStringLiteral("αβγδεζηθικλμ") << QString(10, u'.') << QString(10, u'.');
}

void tst_linefit::cutToTheWidth()
{
    QFETCH(QString, text);
    QFETCH(QString, ending);
    QFETCH(QString, shown);
    QCOMPARE(LineFit::cut(text, tenWide, ending), shown);
}

QTEST_MAIN(tst_linefit)
#include "tst_linefit.moc"
