/*
 * Tests the rich text reader and writer against documents built in code and against sample files
 * kept under the test source folder's rtf directory. Round trips build a document, write it, read
 * it back and compare the describe() listing of runs and paragraphs from both. Code-page rows go
 * through the reader's plain-text entry alone. Other rows check the dropped() report of what could
 * not be kept. Malformed and randomly damaged input only has to be read without crashing, with an
 * error exactly when reading fails. Where pandoc can be run, its plain-text reading of the same
 * bytes is compared by letters and digits only.
 */
#include "accessories/RtfReader.h"
#include "accessories/RtfWriter.h"
#include "support/Support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <functional>

// Rich text written and read by our own codec, and files shaped as word processors write them.
class tst_rtf : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills a table of rows, and QTest runs the slot of the same name without the
    // suffix once per row, fetching the columns with QFETCH.
    void roundTrip_data();
    void roundTrip();
    void wordProcessorFile();
    void unicodeAndCodePage();
    void unknownGroupsAndFlatFontTable();
    void codePages_data();
    void codePages();
    void mixedCodePagesSavedAndReadAgain();
    void writtenInTheFontsCodePage_data();
    void writtenInTheFontsCodePage();
    void pictures_data();
    void pictures();
    void whatCannotBeKept_data();
    void whatCannotBeKept();
    void malformedNeverCrashes_data();
    void malformedNeverCrashes();
    void shortFuzzRun();
    void plainText();
    void shapesOfOtherWriters_data();
    void shapesOfOtherWriters();
    void symbolFontKeptOnSave();
    void deepMailRead();
};

namespace {

using Build = std::function<void(QTextCursor &)>;

// Each run of text with its format, and each paragraph with its alignment.
QStringList describe(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // Only the horizontal bits are kept, so vertical alignment flags cannot make two otherwise
        // equal paragraphs differ.
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        out << QStringLiteral("¶%1").arg(int(a == Qt::AlignLeft ? Qt::AlignLeft : a));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList fam = f.fontFamilies().toStringList();
            // One entry per fragment as text|flags|family|size|colour, for example
            // "κύριε|-i--|Arial|10|#ff0000". The flags are b, i, u, s or a dash each. Bold counts
            // from DemiBold up. The colour is empty when the run has no foreground brush, which is
            // why several expected strings end in a bare bar.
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

// The base format of every run built here. Giving each run a family and a size means a round trip
// must keep both, not fall back to a default.
QTextCharFormat plain()
{
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(10);
    return f;
}

QByteArray fileBytes(const QString &name)
{
    // Samples are found by the source folder compiled into the test. A missing or unreadable file
    // gives an empty array, which the reader rejects rather than reads as an empty document.
    QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/rtf/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray imageBytes(const char *format)
{
    // A 5 by 4 picture whose pixels all differ (red 40·x, green 60·y), so a picture read back
    // wrongly sized or shifted does not compare equal.
    QImage image(5, 4, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 * x, 60 * y, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 100 keeps JPEG loss small. The picture test decodes these same bytes for its
    // expected image rather than comparing with this QImage, so JPEG loss cannot fail it.
    image.save(&buffer, format, 100);
    return bytes;
}

// Letters and digits alone, in order: table borders, list marks and line breaks each reader
// draws its own way.
QString lettersOf(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

// What pandoc reads of the rich text as plain text; empty when pandoc cannot be run.
QString pandocText(const QByteArray &rtf)
{
    // The temporary folder and the file in it are removed when this function returns, which is
    // after pandoc has finished with it.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("read.rtf"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(rtf) != rtf.size())
        return QString();
    out.close();
    QProcess pandoc;
    pandoc.start(QStringLiteral("pandoc"),
                 {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                  QStringLiteral("plain"), QStringLiteral("--wrap=none"), file});
    // A pandoc that is missing, takes over a minute or exits with an error all give the same empty
    // string. Callers either treat empty as absence or fail on it.
    if (!pandoc.waitForFinished(60000) || pandoc.exitCode() != 0)
        return QString();
    return QString::fromUtf8(pandoc.readAllStandardOutput());
}

QTextDocument *readInto(QTextDocument &doc, const QByteArray &rtf)
{
    RtfReader reader;
    // A failed read only warns. The caller's own comparisons of text and formats are what fail the
    // test.
    if (!reader.read(rtf, doc))
        qWarning("not read: %s", qPrintable(reader.error()));
    return &doc;
}

} // namespace

void tst_rtf::roundTrip_data()
{
    QTest::addColumn<Build>("build");
    // Builds three runs: plain, then one changed by set, then plain again. The reader must
    // therefore end the changed format exactly at both boundaries.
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
    // The first alignment goes to the block the cursor already stands in, and each later one opens
    // a new block, so n alignments give n paragraphs.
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
                // The third paragraph gets no text. With three alignments this leaves an empty
                // last paragraph, and with four an empty one in the middle.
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

// Each row is built, written, checked as rich text and 7-bit, read back and compared fragment by
// fragment with the original.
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
    // Comparing describe() lists, not plain text, catches a lost format, font, size, colour or
    // alignment even when the letters all survive.
    QCOMPARE(describe(back), describe(doc));
}

void tst_rtf::wordProcessorFile()
{
    QTextDocument doc;
    readInto(doc, fileBytes(QStringLiteral("wordlike.rtf")));
    // Each paragraph becomes one line here, so the four expected strings also prove that no extra
    // paragraphs were made.
    const QStringList blocks = doc.toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(blocks,
             (QStringList{QStringLiteral("Αθήνα, 1 Μαρτίου"), QStringLiteral("Αγαπητέ κύριε,"),
                          QStringLiteral("Signed off"), QStringLiteral("old new")}));
    // Stylesheet, info, header, bookmarks, generator and picture leave nothing behind.
    QVERIFY(!doc.toPlainText().contains(QStringLiteral("Normal")));
    QVERIFY(!doc.toPlainText().contains(QStringLiteral("header")));

    // Entry 0 is the first paragraph mark, and entry 1 its first run. The font size 14 and bold
    // come from the sample file's heading.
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
    // The reader keeps paragraph and line separators apart: raw text shows U+2029 between
    // paragraphs, U+2028 for a line break and U+00A0 for a non-breaking space.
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
    // Groups the reader does not know are skipped with all they hold, and "kept" keeps its leading
    // blank.
    QCOMPARE(doc.toPlainText(), QStringLiteral("deep deeper\n kept"));
    // The inner run has bold and italic, no family and size 12, as set inside the nested groups.
    QVERIFY(describe(doc).contains(QStringLiteral("deeper|bi--||12|")));

    QTextDocument flat;
    readInto(flat, fileBytes(QStringLiteral("flatfonts.rtf")));
    const QStringList d = describe(flat);
    // In this sample the font table's entries are not wrapped in their own groups, and fonts must
    // still be told apart and named.
    QVERIFY2(d.contains(QStringLiteral("mono |----|Courier New|9|")),
             qPrintable(d.join(QLatin1Char('\n'))));
    QVERIFY(d.contains(QStringLiteral("sans|----|Arial|9|")));
}

// Each row is a small document and the exact plain text its bytes must give under the code page
// chosen by \ansicpg, \mac, \fcharset or a font's \cpg.
void tst_rtf::codePages_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("ansi alone is Western")
        << QByteArray("{\\rtf1\\ansi Caf\\'e9 Stra\\'dfe \\'93x\\'94 \\'96 \\'80 \\'85}")
        << QStringLiteral("Café Straße “x” – € …");
    QTest::newRow("central European page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1250 \\'8akoda Gy\\'f5r}")
        << QStringLiteral("Škoda Győr");
    QTest::newRow("Cyrillic page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c6\\'e8\\'e7\\'ed\\'fc}")
        << QStringLiteral("Жизнь");
    QTest::newRow("Turkish font set")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset162 Arial Tur;}}\\f0 Ba\\'fe}")
        << QStringLiteral("Baş");
    QTest::newRow("a Western font in a Greek document")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1253{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset161 "
               "Arial Greek;}}\\f0 Caf\\'e9 \\f1\\'dc}")
        << QStringLiteral("Café ά");
    QTest::newRow("a font with no set takes the document's")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fnil Times;}}\\f0\\'c6}")
        << QStringLiteral("Ж");
    QTest::newRow("font's own code page")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg1251 Arial;}}\\f0\\'c6}")
        << QStringLiteral("Ж");
    // The pair \'95 and an escaped backslash make one character. A reader that took the backslash
    // as a control word would lose it.
    QTest::newRow("double-byte Japanese, trail byte a backslash")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 "
                      "Mincho;}}\\f0\\'95\\\\\\'8c\\'ea}")
        << QStringLiteral("表語");
    // Per the row's name, Qt's own codecs do not cover this set, so the reader has to turn the
    // bytes into text itself.
    QTest::newRow("Korean Johab, which Qt does not know")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset130 Gulim;}}\\f0\\'88\\'61}")
        << QStringLiteral("가");
    QTest::newRow("Unicode with a double-byte fallback")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932\\uc2 \\u34920\\'95\\'5cx}")
        << QStringLiteral("表x");
    QTest::newRow("Macintosh") << QByteArray("{\\rtf1\\mac caf\\'8e}") << QStringLiteral("café");
    QTest::newRow("unknown page reads as Western")
        << QByteArray("{\\rtf1\\ansi\\ansicpg99999 caf\\'e9}") << QStringLiteral("café");
    QTest::newRow("this program's older files")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1253\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil\\fcharset161 "
               "Arial;}}\n{\\colortbl ;}\n\\viewkind4\n\\pard\\ql {\\f0\\fs20 \\u913 \\'c1\\u940 "
               "\\'dc\\u8364 \\'80\\u1046 ?}\\par\n}")
        << QStringLiteral("Αά€Ж");
}

// Only the plain-text entry point is used. Formats are not looked at in these rows.
void tst_rtf::codePages()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(RtfReader::plainText(rtf), text);
}

// A file whose lines use several code pages is read, saved and read again, then handed to pandoc
// when it is installed.
void tst_rtf::mixedCodePagesSavedAndReadAgain()
{
    const QStringList lines{QStringLiteral("Price € 12, “quoted” – Šibenik"),
                            QStringLiteral("Győr Škoda, česky"), QStringLiteral("Жизнь в Москве"),
                            QStringLiteral("Αθήνα άρτος"), QStringLiteral("Café Straße")};
    QTextDocument doc;
    readInto(doc, fileBytes(QStringLiteral("codepages.rtf")));
    QCOMPARE(doc.toPlainText().split(QLatin1Char('\n')), lines);

    const QByteArray saved = RtfWriter::write(doc);
    // Each font keeps its character set, its text is written in it.
    for (const char *part :
         {"\\fcharset0 Arial;", "\\fcharset238 Arial CE;", "\\fcharset204 Arial CYR;",
          "\\fcharset161 Arial Greek;", "\\u8364\\'80", "\\u337\\'f5", "\\u1046\\'c6",
          "\\u940\\'dc", "\\u233\\'e9"})
        QVERIFY2(saved.contains(part), part);
    QTextDocument again;
    readInto(again, saved);
    QCOMPARE(again.toPlainText(), doc.toPlainText());
    QCOMPARE(describe(again), describe(doc));
    // Writing the re-read document must give exactly the bytes saved before, so saving a second
    // time changes nothing.
    QCOMPARE(RtfWriter::write(again), saved);

    // Another program reads the saved file the same.
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    // The checks above have already run when this skips, so only the comparison with pandoc is
    // lost.
    if (pandoc.isEmpty())
        QSKIP("pandoc is not installed (scripts/packages.txt lists it)");
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("saved.rtf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(saved);
    file.close();
    QProcess p;
    p.start(pandoc, {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                     QStringLiteral("plain"), QStringLiteral("--wrap=none"), file.fileName()});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString read = QString::fromUtf8(p.readAllStandardOutput());
    // Empty parts are skipped so that blank lines in pandoc's output between paragraphs do not
    // count as lines.
    QCOMPARE(read.split(QLatin1Char('\n'), Qt::SkipEmptyParts), lines);
}

// Rows give the code page set on the run (0 for none), the text typed, and the bytes the writer
// must produce for it.
void tst_rtf::writtenInTheFontsCodePage_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("typed here: Greek") << 0 << QStringLiteral("ά") << QByteArray("\\u940\\'dc");
    QTest::newRow("typed here: not in Greek") << 0 << QStringLiteral("Ж") << QByteArray("\\u1046?");
    QTest::newRow("Western") << 1252 << QStringLiteral("“") << QByteArray("\\u8220\\'93");
    QTest::newRow("Western lacks Greek") << 1252 << QStringLiteral("ά") << QByteArray("\\u940?");
    QTest::newRow("Japanese, two bytes")
        << 932 << QStringLiteral("表") << QByteArray("\\uc2 \\u-30616\\'95\\'5c");
    // U+1F600 is written as its two surrogates, 0xD83D and 0xDE00, each less 65536, giving -10179
    // and -8704. Each gets a ? as it has no byte in the page.
    QTest::newRow("outside the basic plane")
        << 1253 << QStringLiteral("😀") << QByteArray("\\u-10179?\\u-8704?");
}

void tst_rtf::writtenInTheFontsCodePage()
{
    QFETCH(int, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    QTextDocument doc;
    QTextCharFormat f = plain();
    // With no property set, the run takes whatever page the writer uses for typed text. Per the
    // rows, that page holds ά but not Ж.
    if (codePage != 0)
        f.setProperty(RtfReader::CodePageProperty, codePage);
    QTextCursor(&doc).insertText(text, f);
    const QByteArray rtf = RtfWriter::write(doc);
    QVERIFY2(rtf.contains(written), rtf.constData());
    QCOMPARE(RtfReader::plainText(rtf), text);
}

// Rows give the image format to encode and the control word that marks it in the picture group.
void tst_rtf::pictures_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("word");
    QTest::newRow("PNG") << QByteArray("PNG") << QByteArray("\\pngblip");
    QTest::newRow("JPEG") << QByteArray("JPEG") << QByteArray("\\jpegblip");
}

// A picture written the way a word processor writes it must be read as one image at its scaled
// size, with nothing reported as dropped.
void tst_rtf::pictures()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, word);
    // bytes are the encoded file. Written as hex they make the body of the \pict group.
    const QByteArray bytes = imageBytes(format.constData());
    // As a word processor writes a picture: scaled, the newer form beside an older one.
    const QByteArray rtf =
        "{\\rtf1\\ansi before {\\*\\shppict{\\pict" + word +
        "\\picw5\\pich4\\picwgoal1500\\pichgoal600\\picscalex50\\picscaley200\n" + bytes.toHex() +
        "}}{\\nonshppict{\\pict\\wmetafile8 0100}} after\\par}";
    QTextDocument doc;
    RtfReader reader;
    QVERIFY(reader.read(rtf, doc));
    QVERIFY2(reader.dropped().isEmpty(), qPrintable(reader.dropped().join(QLatin1Char(','))));
    QCOMPARE(doc.toPlainText(), QStringLiteral("before ") +
                                    QChar(QChar::ObjectReplacementCharacter) +
                                    QStringLiteral(" after"));
    const auto read = Support::pictures(doc);
    QCOMPARE(read.size(), 1);
    // The expected image is decoded from the same bytes, so it matches even for lossy JPEG.
    QCOMPARE(read.first().first, QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32));
    // 1500 at 50 percent is 750 twips wide and 600 at 200 percent is 1200 high. At 15 twips a unit
    // that is 50 by 80.
    QCOMPARE(read.first().second, QSizeF(50, 80)); // 750 by 1200 twips
    QCOMPARE(reader.pictures().size(), 1);
    QCOMPARE(reader.pictures().first().second, bytes);

    // Saved as they came, at the size shown, and read back the same.
    const QByteArray saved = RtfWriter::write(doc);
    // The writer folds the scale into the goal sizes, 750 and 1200, and drops \picscalex and
    // \picscaley.
    QVERIFY(saved.contains("{\\pict" + word + "\\picw5\\pich4\\picwgoal750\\pichgoal1200\n"));
    // The first 64 bytes as hex suffice to show the picture's own bytes were kept rather than
    // encoded again.
    QVERIFY(saved.contains(bytes.toHex().left(128)));
    QTextDocument again;
    readInto(again, saved);
    QCOMPARE(Support::pictures(again), read);
    QCOMPARE(again.toPlainText(), doc.toPlainText());
}

// Rows give the input, the dropped() entries in the order met (each a kind with its count), and
// the text that must remain.
void tst_rtf::whatCannotBeKept_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QString>("text");
    QTest::newRow("WMF pictures")
        << QByteArray(
               "{\\rtf1 a{\\pict\\wmetafile8\\picw10\\pich10 0100090000}b{\\pict\\wmetafile8 01}}")
        << QStringList{QStringLiteral("εικόνες WMF (2)")} << QStringLiteral("ab");
    QTest::newRow("EMF picture") << QByteArray("{\\rtf1 a{\\pict\\emfblip 0100}}")
                                 << QStringList{QStringLiteral("εικόνες EMF (1)")}
                                 << QStringLiteral("a");
    QTest::newRow("object with its picture")
        << QByteArray("{\\rtf1 a{\\object\\objemb{\\*\\objdata 01}{\\result{\\pict\\emfblip "
                      "01}}}b}")
        << QStringList{QStringLiteral("αντικείμενα (1)")} << QStringLiteral("ab");
    QTest::newRow("drawing shape")
        << QByteArray("{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv{\\pict\\pngblip 00}}}}}}")
        << QStringList{QStringLiteral("σχήματα (1)")} << QStringLiteral("a");
    QTest::newRow("damaged PNG") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e4700}}")
                                 << QStringList{QStringLiteral(
                                        "εικόνες PNG που δεν διαβάζονται (1)")}
                                 << QStringLiteral("a");
    QTest::newRow("several kinds, in order")
        << fileBytes(QStringLiteral("pictures.rtf"))
        << QStringList{QStringLiteral("εικόνες WMF (1)"), QStringLiteral("αντικείμενα (1)")}
        << QStringLiteral("Εικόνα ") + QChar(QChar::ObjectReplacementCharacter) +
               QStringLiteral(" \n\n\nend");
    // A \*\do drawing and a header with no picture in it are not reported, so a file like this
    // reads without any report.
    QTest::newRow("pictures of parts not shown ask nothing")
        << QByteArray("{\\rtf1{\\*\\do{\\object 01}}{\\header\\pard\\plain\\par}a}")
        << QStringList() << QStringLiteral("a");
    // Footers are counted together across \footerl and \footerr, which gives (2).
    QTest::newRow("headers, footers and the page's background")
        << QByteArray("{\\rtf1{\\header{\\pict\\wmetafile8 01}}{\\footerl \\pard Σελίδα\\par}"
                      "{\\footerr x}{\\*\\background{\\shp{\\*\\shpinst 01}}}a}")
        << QStringList{QStringLiteral("κεφαλίδες (1)"), QStringLiteral("υποσέλιδα (2)"),
                       QStringLiteral("φόντο σελίδας (1)")}
        << QStringLiteral("a");
}

// The text beside each drop must still be read in full. The object replacement character marks
// only a picture that was kept.
void tst_rtf::whatCannotBeKept()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, dropped);
    QFETCH(QString, text);
    QTextDocument doc;
    RtfReader reader;
    QVERIFY(reader.read(rtf, doc));
    // Both order and counts are compared, so two pictures of one kind make one entry, not two.
    QCOMPARE(reader.dropped(), dropped);
    QCOMPARE(doc.toPlainText(), text);
}

// Rows give damaged input and whether read() must still succeed. Only empty, non-RTF and too-deep
// input fail.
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
    // One hundred thousand open groups exceed the reader's depth limit, so read() returns false
    // instead of recursing or growing without bound.
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1") + QByteArray(100000, '{') << false;
    // "{\rtf1" opens one group and the run adds MaxDepth minus 2, so x sits at depth MaxDepth
    // minus 1, still within the limit. The same number of closes follow.
    QTest::newRow("nesting at the limit")
        << QByteArray("{\\rtf1") + QByteArray(RtfReader::MaxDepth - 2, '{') + "x" +
               QByteArray(RtfReader::MaxDepth - 1, '}')
        << true;
    // The length is given so the NUL byte and the characters after it stay in the input. Built
    // from the string alone, it would stop at the NUL.
    QTest::newRow("control bytes") << QByteArray("{\\rtf1 a\x01\x02\x00 b}", 14) << true;
}

void tst_rtf::malformedNeverCrashes()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, readable);
    QTextDocument doc;
    RtfReader reader;
    // read() and error() must agree. Success has an empty error, and each failure says why.
    QCOMPARE(reader.read(input, doc), readable);
    QCOMPARE(reader.error().isEmpty(), readable);
}

// Only a crash or a hang fails this test. The result of each read is ignored.
void tst_rtf::shortFuzzRun()
{
    // Our own files, cut and changed at random; a crash found once stays in the table above.
    const QDir dir(QStringLiteral(QT_TESTCASE_SOURCEDIR "/rtf"));
    QList<QByteArray> seeds;
    for (const QString &name : dir.entryList({QStringLiteral("*.rtf")}, QDir::Files))
        seeds << fileBytes(name);
    // At least four sample files must be found, or the fuzzing would run on too little.
    QVERIFY(seeds.size() >= 4);
    QTextDocument full;
    // The writer's own output joins the seeds, so shapes that only this writer produces are
    // damaged too.
    seeds << RtfWriter::write(*readInto(full, seeds.first()));
    // A fixed seed makes every run apply the same edits, so a failure can be reproduced.
    QRandomGenerator rng(20240301);
    // Each token is at most seven characters and a NUL, and insert() copies up to the NUL.
    static const char tokens[][8] = {"{",   "}",     "\\",    "\\'", "\\u",
                                     "\\*", "\\par", "\\bin", "-",   "9"};
    for (int round = 0; round < 3000; ++round) {
        QByteArray in = seeds.at(rng.bounded(seeds.size()));
        const int edits = 1 + rng.bounded(8);
        // Up to eight edits per round, stopping early once truncation or removal has emptied the
        // input.
        for (int e = 0; e < edits && !in.isEmpty(); ++e) {
            const int at = rng.bounded(in.size());
            switch (rng.bounded(4)) {
            case 0:
                in[at] = static_cast<char>(rng.bounded(256));
                break;
            case 1:
                // at is below size, so the bound is at least 1, and between 1 and 20 bytes are
                // removed without passing the end.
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

// The plain-text entry point gives the same text as a full read, turns \line into a newline, and
// gives an empty string for input that is not rich text.
void tst_rtf::plainText()
{
    QCOMPARE(RtfReader::plainText(fileBytes(QStringLiteral("nested.rtf"))),
             QStringLiteral("deep deeper\n kept"));
    QCOMPARE(RtfReader::plainText("{\\rtf1 a\\line b}"), QStringLiteral("a\nb"));
    QCOMPARE(RtfReader::plainText("plain"), QString());
}

void tst_rtf::shapesOfOtherWriters_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    // Whether pandoc reads the shape too; its letters must then be ours.
    QTest::addColumn<bool>("pandocReads");
    // Rows name a sample in the shape another writer uses, the text it must give, and whether
    // pandoc's reading must match.
    QTest::newRow("character styles marked as skippable")
        << QStringLiteral("starwriter.rtf")
        << QStringLiteral("Start\nName Anna Meier and Hans Roth\nEnde") << false;
    QTest::newRow("nested table cells")
        << QStringLiteral("nestedtable.rtf")
        << QStringLiteral("Outer A\tAnna\tMaria\t\nOuter B\t\nAfter") << true;
    QTest::newRow("blanks before the font table's word")
        << QStringLiteral("spacedfonttable.rtf") << QStringLiteral("Text in red") << false;
    QTest::newRow("list tables") << QStringLiteral("listtables.rtf")
                                 << QStringLiteral("·\tFirst\n·\tSecond") << true;
    QTest::newRow("Mac Japanese") << QStringLiteral("macjapanese.rtf")
                                  << QStringLiteral("日本語のテキスト") << false;
    QTest::newRow("Symbol font") << QStringLiteral("symbol.rtf")
                                 << QStringLiteral("a-D-Glucosidase") << true;
}

void tst_rtf::shapesOfOtherWriters()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(bool, pandocReads);
    const QByteArray rtf = fileBytes(file);
    // An empty array would mean a missing sample, which must not pass as an empty document.
    QVERIFY(!rtf.isEmpty());
    QTextDocument doc;
    RtfReader reader;
    QVERIFY2(reader.read(rtf, doc), qPrintable(reader.error()));
    QCOMPARE(doc.toPlainText(), text);
    // These samples hold nothing the reader has to drop, so any report means part of the shape was
    // misread.
    QCOMPARE(reader.dropped(), QStringList());
    if (pandocReads) {
        const QString pandoc = pandocText(rtf);
        QVERIFY2(!pandoc.isEmpty(), "pandoc did not read the file");
        // Only letters and digits are compared, since tabs, list marks and line breaks come out
        // differently in each reader.
        QCOMPARE(lettersOf(doc.toPlainText()), lettersOf(pandoc));
    }
    // The font table's names never show as text, and its fonts and colours are used.
    if (file == QStringLiteral("spacedfonttable.rtf")) {
        // The first fragment of the first block carries the first character's format, which must
        // come from the font table.
        const QTextCharFormat f = doc.begin().begin().fragment().charFormat();
        QCOMPARE(f.fontFamilies().toStringList(), QStringList{QStringLiteral("Times")});
        QTextCursor red(&doc);
        // A cursor reports the format of the character before it, here the i at index 5 in "Text
        // in red".
        red.setPosition(6);
        QCOMPARE(red.charFormat().foreground().color(), QColor(255, 0, 0));
    }
    // What was read is saved and read back the same.
    QTextDocument again;
    // Writing and reading again keeps the text of each sample.
    readInto(again, RtfWriter::write(doc));
    QCOMPARE(again.toPlainText(), text);
}

// The Symbol font's character set must survive a save, or its letters would be read back under
// another set.
void tst_rtf::symbolFontKeptOnSave()
{
    QTextDocument doc;
    readInto(doc, fileBytes(QStringLiteral("symbol.rtf")));
    const QByteArray saved = RtfWriter::write(doc);
    QVERIFY2(saved.contains("\\fcharset2 Symbol;"), saved.constData());
    QTextDocument back;
    readInto(back, saved);
    // At position 1 the cursor reports the first character's format.
    QTextCursor first(&back);
    first.setPosition(1);
    QCOMPARE(first.charFormat().fontFamilies().toStringList(),
             QStringList{QStringLiteral("Symbol")});
    // Set 2 here matches the \fcharset2 the writer put in its font table.
    QCOMPARE(first.charFormat().intProperty(RtfReader::CharsetProperty), 2);
    // Unlike the other pandoc checks this does not skip when pandoc is missing: an empty string
    // cannot match.
    QCOMPARE(lettersOf(pandocText(saved)), QStringLiteral("aDGlucosidase"));
}

// Builds input nested far deeper than usual and checks that it reads fully within a bounded growth
// of memory.
void tst_rtf::deepMailRead()
{
    // A mail program's HTML kept as RTF nests a group for every tag it opened.
    constexpr int depth = 2714;
    // \fromhtml1 marks the document as HTML kept in rich text, and the font table gives f0.
    QByteArray rtf = "{\\rtf1\\ansi\\fromhtml1 \\deff0{\\fonttbl{\\f0\\fswiss Arial;}}";
    // Each step adds a skippable \*\htmltag group that closes at once, then opens a group left
    // open. After 2714 steps the text stands 2714 groups deep.
    for (int d = 0; d < depth; ++d)
        rtf += "{\\*\\htmltag" + QByteArray::number(d % 100) + " <div>}{";
    rtf += "Tief\\par";
    // One close for each group left open, so "Ende" lands back in the outer group.
    rtf += QByteArray(depth, '}');
    rtf += "Ende}";
    // Anonymous resident memory is sampled before and after the read, and the difference is
    // checked against Support's bound.
    const double before = Support::rssAnonMb();
    QTextDocument doc;
    RtfReader reader;
    QVERIFY2(reader.read(rtf, doc), qPrintable(reader.error()));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Tief\nEnde"));
    // Growth over the bound would mean memory that grows with depth, even though the read itself
    // succeeds.
    QVERIFY(Support::rssAnonMb() - before < Support::memoryBoundMb(50));
    // Here a missing pandoc, or one that fails, only skips the comparison.
    const QString pandoc = pandocText(rtf);
    if (!pandoc.isEmpty())
        QCOMPARE(lettersOf(doc.toPlainText()), lettersOf(pandoc));
}

QTEST_MAIN(tst_rtf)
#include "tst_rtf.moc"
