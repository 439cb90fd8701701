/*
 * Checks CodePage's Greek conversions for Windows-1253 and CP737 in both directions. Each *_data
 * slot fills QTest columns that the matching test slot reads with QFETCH, so one test body runs
 * once per page or once per letter row. The round-trip test asks for exactly one high byte per
 * Greek letter, and knownBytes pins chosen letters to fixed bytes. The last two tests cover
 * characters a page lacks, and ASCII text with tabs and CR LF.
 */
#include "platform/CodePage.h"

#include <QTest>

class tst_codepage : public QObject
{
    Q_OBJECT

private slots:
    void everyGreekLetterRoundTrips_data();
    void everyGreekLetterRoundTrips();
    void knownBytes_data();
    void knownBytes();
    void missingCharactersBecomeQuestionMarks();
    void asciiAndLineEndsPassUnchanged();

private:
    static QString greekLetters();
};

// The monotonic Greek alphabet, both cases, with tonos and dialytika.
QString tst_codepage::greekLetters()
{
    QString s;
    // Capitals U+0391..U+03A9 skip U+03A2, which Unicode leaves unassigned, so 24 capitals are
    // added.
    for (char16_t c = 0x0391; c <= 0x03A9; ++c) {
        if (c != 0x03A2)
            s.append(QChar(c));
    }
    for (char16_t c = 0x03B1; c <= 0x03C9; ++c)
        s.append(QChar(c));
    // ΐ and ΰ are left out here because CP737 lacks them, which lets the whole-string round trip
    // run on both pages.
    s += QStringLiteral("ΆΈΉΊΌΎΏΪΫάέήίόύώϊϋ");
    return s;
}

void tst_codepage::everyGreekLetterRoundTrips_data()
{
    QTest::addColumn<bool>("cp737");
    QTest::newRow("Windows-1253") << false;
    QTest::newRow("CP737") << true;
}

void tst_codepage::everyGreekLetterRoundTrips()
{
    QFETCH(bool, cp737);
    // They are appended only for the per-letter loop, where the CP737 run skips them.
    const QString letters = greekLetters() + QStringLiteral("ΐΰ");
    for (const QChar c : letters) {
        const QString one(c);
        // CP737 has no letters with both dialytika and tonos.
        if (cp737 && (c == QChar(0x0390) || c == QChar(0x03B0)))
            continue;
        const QByteArray bytes = cp737 ? CodePage::toCp737(one) : CodePage::toWin1253(one);
        // Each letter must give one byte that is not the "?" fallback and is at least 0x80, so no
        // letter lands on an ASCII byte.
        QCOMPARE(bytes.size(), 1);
        QVERIFY2(bytes != "?", qPrintable(one));
        QVERIFY2(uchar(bytes.at(0)) >= 0x80, qPrintable(one));
        QCOMPARE(cp737 ? CodePage::fromCp737(bytes) : CodePage::fromWin1253(bytes), one);
    }
    // A whole-string conversion must round-trip as well, not only letters taken one at a time.
    const QByteArray all =
        cp737 ? CodePage::toCp737(greekLetters()) : CodePage::toWin1253(greekLetters());
    QCOMPARE(cp737 ? CodePage::fromCp737(all) : CodePage::fromWin1253(all), greekLetters());
}

void tst_codepage::knownBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("win1253");
    QTest::addColumn<QByteArray>("cp737");
    // Each row pairs one letter with the single byte expected on each page.
    QTest::newRow("Alpha") << QStringLiteral("Α") << QByteArray("\xC1") << QByteArray("\x80");
    QTest::newRow("omega") << QStringLiteral("ω") << QByteArray("\xF9") << QByteArray("\xE0");
    QTest::newRow("final sigma") << QStringLiteral("ς") << QByteArray("\xF2") << QByteArray("\xAA");
    QTest::newRow("Alpha tonos") << QStringLiteral("Ά") << QByteArray("\xA2") << QByteArray("\xEA");
    QTest::newRow("Omega tonos") << QStringLiteral("Ώ") << QByteArray("\xBF") << QByteArray("\xF0");
    QTest::newRow("iota dialytika")
        << QStringLiteral("ϊ") << QByteArray("\xFA") << QByteArray("\xE4");
}

void tst_codepage::knownBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, win1253);
    QFETCH(QByteArray, cp737);
    QCOMPARE(CodePage::toWin1253(text), win1253);
    QCOMPARE(CodePage::toCp737(text), cp737);
    // A ticket written in Windows-1253 becomes CP737 letter for letter.
    QCOMPARE(CodePage::toCp737(CodePage::fromWin1253(win1253)), cp737);
}

void tst_codepage::missingCharactersBecomeQuestionMarks()
{
    // ΐ and € have no CP737 byte, and the emoji, although it is two UTF-16 units, still gives a
    // single "?".
    QCOMPARE(CodePage::toCp737(QStringLiteral("ΐ€x😀")), QByteArray("??x?"));
    QCOMPARE(CodePage::toWin1253(QStringLiteral("Ж€")), QByteArray("?\x80"));
    // A character beyond the basic plane is one "?", and so is half of one left alone.
    const QString astral = QStringLiteral("Ω😀x") + QChar(0xD83D) + QStringLiteral("ω");
    // Traced: Ω and ω convert, the surrogate pair gives one "?", x passes, and the lone high
    // surrogate 0xD83D gives the second "?".
    QCOMPARE(CodePage::toWin1253(astral), QByteArray("\xD9?x?\xF9"));
    // Replaced characters are counted, so the pair and the lone half make 2, not 3.
    QCOMPARE(CodePage::missingInWin1253(astral), 2);
    // Bytes the page leaves undefined read back as "?".
    QCOMPARE(CodePage::fromWin1253(QByteArray("\xAA\xD2\xFF")), QStringLiteral("???"));
}

void tst_codepage::asciiAndLineEndsPassUnchanged()
{
    const QString text = QStringLiteral("Order 12: 2 x pizza\r\n\ttotal 10.50\r\n");
    // ASCII, tab, CR and LF convert to the same bytes that Latin-1 gives them, on both pages.
    QCOMPARE(CodePage::toCp737(text), text.toLatin1());
    QCOMPARE(CodePage::toWin1253(text), text.toLatin1());
    QCOMPARE(CodePage::fromCp737(text.toLatin1()), text);
    // An empty string gives an empty byte array.
    QCOMPARE(CodePage::toCp737(QString()), QByteArray());
}

QTEST_MAIN(tst_codepage)
#include "tst_codepage.moc"
