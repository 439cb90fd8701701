#include "accessories/RtfReader.h"
#include "accessories/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

// Rich text written and read by our own codec, and files shaped as word processors write them.
class tst_rtf : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void wordProcessorFile();
    void unicodeAndCodePage();
    void unknownGroupsAndFlatFontTable();
    void malformedNeverCrashes_data();
    void malformedNeverCrashes();
    void shortFuzzRun();
    void plainText();
};

namespace {

using Build = std::function<void(QTextCursor &)>;

// Each run of text with its format, and each paragraph with its alignment.
QStringList describe(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        out << QStringLiteral("¶%1").arg(int(a == Qt::AlignLeft ? Qt::AlignLeft : a));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList fam = f.fontFamilies().toStringList();
            out << QStringLiteral("%1|%2%3%4%5|%6|%7|%8")
                       .arg(it.fragment().text())
                       .arg(f.fontWeight() >= QFont::DemiBold ? QLatin1Char('b') : QLatin1Char('-'))
                       .arg(f.fontItalic() ? QLatin1Char('i') : QLatin1Char('-'))
                       .arg(f.fontUnderline() ? QLatin1Char('u') : QLatin1Char('-'))
                       .arg(f.fontStrikeOut() ? QLatin1Char('s') : QLatin1Char('-'))
                       .arg(fam.value(0))
                       .arg(f.fontPointSize())
                       .arg(f.foreground().style() == Qt::NoBrush ? QString()
                                                                  : f.foreground().color().name());
        }
    }
    return out;
}

QTextCharFormat plain()
{
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(10);
    return f;
}

QByteArray fileBytes(const QString &name)
{
    QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/rtf/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QTextDocument *readInto(QTextDocument &doc, const QByteArray &rtf)
{
    RtfReader reader;
    if (!reader.read(rtf, doc))
        qWarning("not read: %s", qPrintable(reader.error()));
    return &doc;
}

} // namespace

void tst_rtf::roundTrip_data()
{
    QTest::addColumn<Build>("build");
    const auto with = [](const std::function<void(QTextCharFormat &)> &set) -> Build {
        return [set](QTextCursor &c) {
            c.insertText(QStringLiteral("πριν "), plain());
            QTextCharFormat f = plain();
            set(f);
            c.insertText(QStringLiteral("μέσα"), f);
            c.insertText(QStringLiteral(" μετά"), plain());
        };
    };
    QTest::newRow("bold") << with([](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); });
    QTest::newRow("italic") << with([](QTextCharFormat &f) { f.setFontItalic(true); });
    QTest::newRow("underline") << with([](QTextCharFormat &f) { f.setFontUnderline(true); });
    QTest::newRow("strike") << with([](QTextCharFormat &f) { f.setFontStrikeOut(true); });
    QTest::newRow("font and size") << with([](QTextCharFormat &f) {
        f.setFontFamilies({QStringLiteral("Courier New")});
        f.setFontPointSize(14.5);
    });
    QTest::newRow("colour") << with(
        [](QTextCharFormat &f) { f.setForeground(QColor(200, 10, 30)); });
    QTest::newRow("all at once") << with([](QTextCharFormat &f) {
        f.setFontWeight(QFont::Bold);
        f.setFontItalic(true);
        f.setFontUnderline(true);
        f.setForeground(QColor(0, 0, 128));
    });
    QTest::newRow("greek, symbols and escapes") << Build([](QTextCursor &c) {
        c.insertText(QStringLiteral("ΑΒΓ άέήίόύώ ϊΐ ς € «» {a\\b} \ttab ñ 中"), plain());
    });
    const auto paragraphs = [](const QList<Qt::Alignment> &aligns) -> Build {
        return [aligns](QTextCursor &c) {
            bool first = true;
            int n = 0;
            for (const Qt::Alignment a : aligns) {
                QTextBlockFormat bf;
                bf.setAlignment(a);
                if (first)
                    c.setBlockFormat(bf);
                else
                    c.insertBlock(bf);
                first = false;
                if (++n != 3)
                    c.insertText(QStringLiteral("Παράγραφος %1").arg(n), plain());
            }
        };
    };
    QTest::newRow("paragraphs and alignment") << paragraphs(
        QList<Qt::Alignment>{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify});
    QTest::newRow("trailing empty paragraph")
        << paragraphs(QList<Qt::Alignment>{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft});
    QTest::newRow("line break in a paragraph") << Build([](QTextCursor &c) {
        c.insertText(QStringLiteral("α") + QChar(QChar::LineSeparator) + QStringLiteral("β"),
                     plain());
    });
}

void tst_rtf::roundTrip()
{
    QFETCH(Build, build);
    QTextDocument doc;
    QTextCursor c(&doc);
    build(c);
    const QByteArray rtf = RtfWriter::write(doc);
    QVERIFY(RtfReader::looksLikeRtf(rtf));
    // Written in 7-bit text: every other character is escaped.
    for (const char ch : rtf)
        QVERIFY2(static_cast<unsigned char>(ch) < 0x80, rtf.constData());
    QTextDocument back;
    RtfReader reader;
    QVERIFY2(reader.read(rtf, back), qPrintable(reader.error()));
    QCOMPARE(describe(back), describe(doc));
}

void tst_rtf::wordProcessorFile()
{
    QTextDocument doc;
    readInto(doc, fileBytes(QStringLiteral("wordlike.rtf")));
    const QStringList blocks = doc.toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(blocks,
             (QStringList{QStringLiteral("Αθήνα, 1 Μαρτίου"), QStringLiteral("Αγαπητέ κύριε,"),
                          QStringLiteral("Signed off"), QStringLiteral("old new")}));
    // Stylesheet, info, header, bookmarks, generator and picture leave nothing behind.
    QVERIFY(!doc.toPlainText().contains(QStringLiteral("Normal")));
    QVERIFY(!doc.toPlainText().contains(QStringLiteral("header")));

    const QStringList d = describe(doc);
    QCOMPARE(d.value(0), QStringLiteral("¶%1").arg(int(Qt::AlignHCenter)));
    QVERIFY2(d.value(1).startsWith(QStringLiteral("Αθήνα, 1 Μαρτίου|b---|Arial|14|")),
             qPrintable(d.value(1)));
    QVERIFY2(d.contains(QStringLiteral("κύριε|-i--|Arial|10|#ff0000")),
             qPrintable(d.join(QLatin1Char('\n'))));
    QVERIFY(d.contains(QStringLiteral("¶%1").arg(int(Qt::AlignRight))));
    QVERIFY2(d.contains(QStringLiteral("Signed|--u-|Arial|10|#000080")),
             qPrintable(d.join(QLatin1Char('\n'))));
    QVERIFY(d.contains(QStringLiteral("old|---s|Arial|10|#000080")));
    QVERIFY(d.contains(QStringLiteral("¶%1").arg(int(Qt::AlignJustify))));
}

void tst_rtf::unicodeAndCodePage()
{
    QTextDocument doc;
    readInto(doc, fileBytes(QStringLiteral("unicode.rtf")));
    QCOMPARE(doc.toRawText(), QStringLiteral("Γιάσου €") + QChar(QChar::ParagraphSeparator) +
                                  QStringLiteral("AδδBεC\tD") + QChar(QChar::LineSeparator) +
                                  QStringLiteral("E") + QChar(0x00A0) + QStringLiteral("F"));
    // Negative \u values stand for the upper half of the 16-bit range.
    QCOMPARE(RtfReader::plainText("{\\rtf1 \\u-3913?}"), QString(QChar(0xF0B7)));
}

void tst_rtf::unknownGroupsAndFlatFontTable()
{
    QTextDocument doc;
    readInto(doc, fileBytes(QStringLiteral("nested.rtf")));
    QCOMPARE(doc.toPlainText(), QStringLiteral("deep deeper\n kept"));
    QVERIFY(describe(doc).contains(QStringLiteral("deeper|bi--||12|")));

    QTextDocument flat;
    readInto(flat, fileBytes(QStringLiteral("flatfonts.rtf")));
    const QStringList d = describe(flat);
    QVERIFY2(d.contains(QStringLiteral("mono |----|Courier New|9|")),
             qPrintable(d.join(QLatin1Char('\n'))));
    QVERIFY(d.contains(QStringLiteral("sans|----|Arial|9|")));
}

void tst_rtf::malformedNeverCrashes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("readable");
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("not rich text") << QByteArray("hello") << false;
    QTest::newRow("unclosed") << QByteArray("{\\rtf1 {\\b abc") << true;
    QTest::newRow("too many closes") << QByteArray("{\\rtf1 a}}}}} b") << true;
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 \\'zz\\'4") << true;
    QTest::newRow("backslash at end") << QByteArray("{\\rtf1 a\\") << true;
    QTest::newRow("huge numbers")
        << QByteArray("{\\rtf1\\fs99999999999999\\u99999999999 \\uc-5 x\\cf-3 y}") << true;
    QTest::newRow("bin past the end") << QByteArray("{\\rtf1 \\bin999999 ab}") << true;
    QTest::newRow("long control word")
        << QByteArray("{\\rtf1 \\") + QByteArray(5000, 'a') + "}" << true;
    QTest::newRow("colour table junk")
        << QByteArray("{\\rtf1{\\colortbl\\red;\\green-4;;;}\\cf9 x}") << true;
    QTest::newRow("font table junk")
        << QByteArray("{\\rtf1{\\fonttbl{\\f;}{\\f1\\fcharset}{{{") << true;
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1") + QByteArray(100000, '{') << false;
    QTest::newRow("nesting at the limit")
        << QByteArray("{\\rtf1") + QByteArray(RtfReader::MaxDepth - 2, '{') + "x" +
               QByteArray(RtfReader::MaxDepth - 1, '}')
        << true;
    QTest::newRow("control bytes") << QByteArray("{\\rtf1 a\x01\x02\x00 b}", 14) << true;
}

void tst_rtf::malformedNeverCrashes()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, readable);
    QTextDocument doc;
    RtfReader reader;
    QCOMPARE(reader.read(input, doc), readable);
    QCOMPARE(reader.error().isEmpty(), readable);
}

void tst_rtf::shortFuzzRun()
{
    // Our own files, cut and changed at random; a crash found once stays in the table above.
    const QDir dir(QStringLiteral(QT_TESTCASE_SOURCEDIR "/rtf"));
    QList<QByteArray> seeds;
    for (const QString &name : dir.entryList({QStringLiteral("*.rtf")}, QDir::Files))
        seeds << fileBytes(name);
    QVERIFY(seeds.size() >= 4);
    QTextDocument full;
    seeds << RtfWriter::write(*readInto(full, seeds.first()));
    QRandomGenerator rng(20240301);
    static const char tokens[][8] = {"{",   "}",     "\\",    "\\'", "\\u",
                                     "\\*", "\\par", "\\bin", "-",   "9"};
    for (int round = 0; round < 3000; ++round) {
        QByteArray in = seeds.at(rng.bounded(seeds.size()));
        const int edits = 1 + rng.bounded(8);
        for (int e = 0; e < edits && !in.isEmpty(); ++e) {
            const int at = rng.bounded(in.size());
            switch (rng.bounded(4)) {
            case 0:
                in[at] = static_cast<char>(rng.bounded(256));
                break;
            case 1:
                in.remove(at, 1 + rng.bounded(qMin<qsizetype>(20, in.size() - at)));
                break;
            case 2:
                in.insert(at, tokens[rng.bounded(10)]);
                break;
            default:
                in.truncate(at);
                break;
            }
        }
        QTextDocument doc;
        RtfReader reader;
        reader.read(in, doc);
    }
}

void tst_rtf::plainText()
{
    QCOMPARE(RtfReader::plainText(fileBytes(QStringLiteral("nested.rtf"))),
             QStringLiteral("deep deeper\n kept"));
    QCOMPARE(RtfReader::plainText("{\\rtf1 a\\line b}"), QStringLiteral("a\nb"));
    QCOMPARE(RtfReader::plainText("plain"), QString());
}

QTEST_MAIN(tst_rtf)
#include "tst_rtf.moc"
