/*
 * Tests CardPrintout, which prints a card's main values, an optional photo, the custom fields and
 * the notes. print draws onto a RecordingSurface, whose log keeps each text, line and picture with
 * its page, rectangle and font, so positions can be checked in twips. wrapped splits notes into
 * lines. gPrintKartela opens its surface through the factory set with PrintJobs::setFactory; the
 * tests point it at a RecordingSurface that fails or at a PDF file, and cleanup clears it. init
 * stores the letterhead name in Settings before each test.
 */
#include "platform/PrintSurface.h"
#include "platform/RecordingSurface.h"
#include "platform/Settings.h"
#include "printing/CardPrintout.h"
#include "support/Support.h"
#include "support/TestHome.h"

#include <QTest>

using Op = RecordingSurface::Op;

namespace {

// resize(24) pads the values with empty strings so that each of the 24 labels has a value; only
// indexes 0, 1, 10 and 23 are filled.
CardPrintout::Card sampleCard()
{
    CardPrintout::Card card;
    card.mainValues = {QStringLiteral("Παπαδόπουλος"), QStringLiteral("Νίκος")};
    card.mainValues.resize(24);
    card.mainValues[10] = QStringLiteral("01/01/1970");
    card.mainValues[23] = QStringLiteral("τακτικός");
    return card;
}

} // namespace

class tst_cardprintout : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        Settings::set(QStringLiteral("Settings"), QStringLiteral("Name"),
                      QStringLiteral("Φροντιστήριο Άλφα"));
    }
    void cleanup()
    {
        // Clearing the factory matters because the tests' lambdas capture locals by reference,
        // which would dangle once the test returns.
        PrintJobs::setFactory({});
        m_home.reset();
    }

    void wrapping_data();
    void wrapping();
    void wrappingFitsTheRoom();
    void firstPageLayout();
    void customFieldsOnlyWhenShown();
    void valueBesideThePhotoIsShortened_data();
    void valueBesideThePhotoIsShortened();
    void notesPage_data();
    void notesPage();
    void emptyHeadingPrintsNoLetterhead();
    void failureShowsTheBox();
    void pdfOfACard();

private:
    std::unique_ptr<TestHome> m_home;
};

void tst_cardprintout::wrapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("lengths");

    // 130 letters with a blank at index 99 give the 99 letters before the blank, then the 30 after
    // it; the blank itself is dropped.
    QString blankAt100 = QString(130, u'α');
    blankAt100[99] = u' ';
    QTest::newRow("blank at 100 of 130") << blankAt100 << QList<int>{99, 30};
    QTest::newRow("exactly 120") << QString(120, u'β') << QList<int>{120};
    // With no blank, the text is cut at 120 characters: 120, 120, then the remaining 10.
    QTest::newRow("no blank at all") << QString(250, u'γ') << QList<int>{120, 120, 10};
    // The blank sits at index 120, just after a full line: 120 letters, the blank dropped, then 4
    // letters left.
    QString blankAt121 = QString(125, u'δ');
    blankAt121[120] = u' ';
    // The blank right after a full line is where it breaks.
    QTest::newRow("blank just past the limit") << blankAt121 << QList<int>{120, 4};
    // A note of emoji: each is two halves, and no line ends between them.
    QTest::newRow("emoji after a letter")
        << QStringLiteral("α") + QString::fromUtf8("😀").repeated(130) << QList<int>{119, 120, 22};
    QTest::newRow("typed line breaks")
        << QStringLiteral("πρώτη\r\nδεύτερη\n\nτέταρτη") << QList<int>{5, 7, 0, 7};
}

void tst_cardprintout::wrapping()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, lengths);
    const QStringList lines = CardPrintout::wrapped(text);
    QList<int> got;
    for (const QString &l : lines)
        got.append(int(l.size()));
    QCOMPARE(got, lengths);
    // The lines joined without blanks must equal the input without blanks or line breaks, which is
    // the check commented on the comparison below.
    QString joined = lines.join(QString());
    joined.remove(u' ');
    QString plain = text;
    plain.remove(u' ').remove(u'\r').remove(u'\n');
    QCOMPARE(joined, plain); // nothing lost but the blanks broken at
    // No line may start with a low surrogate or end with a high one, so no emoji is split between
    // lines.
    for (const QString &l : lines)
        QVERIFY2(l.isEmpty() || (!l.front().isLowSurrogate() && !l.back().isHighSurrogate()),
                 qPrintable(l));
}

void tst_cardprintout::wrappingFitsTheRoom()
{
    // At 10 units per character, a room of 150 holds 15 characters. "ένα δύο τρία" is 12, and
    // adding " τέσσερα" would make 20, so the line breaks there; 35 'ω' with no blank split into
    // 15, 15 and 5.
    const auto width = [](const QString &s) { return 10.0 * s.size(); };
    const QString words = QStringLiteral("ένα δύο τρία τέσσερα πέντε έξι επτά οκτώ");
    QCOMPARE(CardPrintout::wrapped(words, width, 150),
             (QStringList{QStringLiteral("ένα δύο τρία"), QStringLiteral("τέσσερα πέντε"),
                          QStringLiteral("έξι επτά οκτώ")}));
    QCOMPARE(CardPrintout::wrapped(QString(35, u'ω'), width, 150),
             (QStringList{QString(15, u'ω'), QString(15, u'ω'), QString(5, u'ω')}));
    // With room to spare the character rule alone decides.
    QString blankAt100 = QString(130, u'α');
    blankAt100[99] = u' ';
    // A room of 5000 holds 500 characters, so the 120-character rule alone gives 2 lines.
    QCOMPARE(CardPrintout::wrapped(blankAt100, width, 5000).size(), 2);
}

void tst_cardprintout::firstPageLayout()
{
    // The rule therefore spans from 298 to 11906 − 298 = 11608.
    RecordingSurface p; // W = 11906: margin 298
    CardPrintout::Card card = sampleCard();
    card.photo = QImage(10, 10, QImage::Format_RGB32);
    card.hasPhoto = true;
    CardPrintout::print(p, QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ"), card);
    const auto &log = *p.log();
    QCOMPARE(log.pages, 1);

    QVERIFY(log.find(QStringLiteral("Φροντιστήριο Άλφα")));
    QVERIFY(log.find(QStringLiteral("Παρασκευή, 15/03/2024")));
    const Op *title = log.find(QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ"));
    QVERIFY(title && title->font.underline && title->font.size == 14);

    // Letterhead 14 + 3 × 12, date line, empty line, title, empty line.
    const double ruleY = 336 + 3 * 288 + 288 + 336 + 336;
    const auto lines = log.ofKind(Op::Line);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.at(0).rect, QRectF(QPointF(298, ruleY), QPointF(11608, ruleY)));
    const Op *section = log.find(QStringLiteral("Βασικά Στοιχεία"));
    QCOMPARE(section->rect.topLeft(), QPointF(298, ruleY));
    QVERIFY(section->font.bold && section->font.underline && section->font.size == 10);

    // 24 label lines, 240 twips apart, each printed even when its value is empty.
    const double y0 = ruleY + 240;
    const QStringList &labels = CardPrintout::mainLabels();
    QCOMPARE(labels.size(), 24);
    for (int i = 0; i < labels.size(); ++i) {
        const Op *label = log.find(labels.at(i));
        QVERIFY2(label, qPrintable(labels.at(i)));
        QCOMPARE(label->rect.topLeft(), QPointF(298, y0 + 240 * i));
        QVERIFY(!label->font.bold);
        QCOMPARE(label->font.name, QStringLiteral("Tahoma"));
    }
    const Op *surname = log.find(QStringLiteral("Παπαδόπουλος"));
    QVERIFY(surname->font.bold);
    // The surface measures 100 per character here, so a value starts 9 characters past the margin,
    // at 1198; the last value's label and blank take 8 characters.
    QCOMPARE(surname->rect.topLeft(), QPointF(298 + 9 * 100, y0)); // after "Επώνυμο: "
    QCOMPARE(log.find(QStringLiteral("τακτικός"))->rect.x(), 298 + 8 * 100.0);

    const auto pictures = log.ofKind(Op::Picture);
    QCOMPARE(pictures.size(), 1);
    // The photo starts at 5953, half of 11906, and is a 4953-twip square. Its right edge at 10906
    // falls inside the margin at 11608, and its bottom sits at 2400 + 4953 = 7353.
    QCOMPARE(pictures.at(0).rect, QRectF(5953, y0, 4953, 4953));
    // With no custom fields, neither the special section nor its rule is printed.
    QVERIFY(!log.find(QStringLiteral("Ειδικά Στοιχεία")));
}

void tst_cardprintout::valueBesideThePhotoIsShortened_data()
{
    QTest::addColumn<bool>("photo");
    QTest::newRow("photo") << true;
    QTest::newRow("no photo") << false;
}

void tst_cardprintout::valueBesideThePhotoIsShortened()
{
    QFETCH(bool, photo);
    // Value 20 is printed at y0 + 20 × 240 = 7200, above the photo's bottom at 7353, so it shares
    // its row with the photo and must stop left of it.
    const QString url = QStringLiteral("https://www.example.com/") + QString(60, u'a');
    const QString below = QString(70, u'β');
    CardPrintout::Card card = sampleCard();
    card.mainValues[20] = url;
    card.customFields = {{QStringLiteral("Σημείωση"), below}};
    card.photo = QImage(10, 10, QImage::Format_RGB32);
    card.hasPhoto = photo;
    RecordingSurface p;
    CardPrintout::print(p, QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ"), card);
    const auto &log = *p.log();
    const auto texts = log.ofKind(Op::Text);
    const Op *shown = nullptr;
    for (const Op &op : texts)
        if (op.text.startsWith(QStringLiteral("https://")))
            shown = &op;
    QVERIFY(shown);
    if (photo) {
        const QRectF picture = log.ofKind(Op::Picture).at(0).rect;
        QVERIFY(shown->rect.top() < picture.bottom());
        QVERIFY2(shown->rect.right() < picture.left(), qPrintable(shown->text));
        QVERIFY(shown->text.endsWith(QStringLiteral("...")));
        // The shown text minus "..." must be a prefix of the URL, so only its end is cut.
        QVERIFY(url.startsWith(shown->text.chopped(3)));
    } else {
        QCOMPARE(shown->text, url);
    }
    // A line below the photo has the whole width.
    QVERIFY(log.find(below));
}

void tst_cardprintout::customFieldsOnlyWhenShown()
{
    CardPrintout::Card card = sampleCard();
    card.photo = QImage(10, 10, QImage::Format_RGB32); // chosen, not stored
    card.customFields = {{QStringLiteral("Ομάδα αίματος"), QStringLiteral("A+")},
                         {QStringLiteral("Ασφάλεια"), QString()}};
    RecordingSurface p;
    CardPrintout::print(p, QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ"), card);
    const auto &log = *p.log();
    // hasPhoto is left false, so no picture is drawn even though an image is set.
    QVERIFY(log.ofKind(Op::Picture).isEmpty());
    const Op *section = log.find(QStringLiteral("Ειδικά Στοιχεία"));
    QVERIFY(section);
    const Op *last = log.find(QStringLiteral("Σχόλια:"));
    // An empty line and the rule come between the main lines and the section.
    QCOMPARE(section->rect.y(), last->rect.y() + 2 * 240);
    // There are two rules, one under the heading and one before the section; the second sits at
    // the section's top.
    QCOMPARE(log.ofKind(Op::Line).size(), 2);
    QCOMPARE(log.ofKind(Op::Line).at(1).rect.top(), section->rect.y());
    const Op *empty = log.find(QStringLiteral("Ασφάλεια"));
    QVERIFY2(empty, "a shown field prints even when empty");
    // The empty field is still printed: the first field line is at +240 and this one at +480.
    QCOMPARE(empty->rect.y(), section->rect.y() + 2 * 240);
    QVERIFY(log.find(QStringLiteral("A+")));
}

void tst_cardprintout::notesPage_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<int>("pages");
    QTest::newRow("none") << "" << 1;
    // Only "&&&" at the very start hides the notes; two ampersands, or a blank before "&&&", still
    // print a second page.
    QTest::newRow("hidden with &&&") << "&&&κρυφές σημειώσεις" << 1;
    QTest::newRow("two ampersands") << "&& σημειώσεις" << 2;
    QTest::newRow("blank before &&&") << " &&& σημειώσεις" << 2;
    QTest::newRow("plain") << "Αλλεργία στην πενικιλίνη." << 2;
}

void tst_cardprintout::notesPage()
{
    QFETCH(QString, notes);
    QFETCH(int, pages);
    CardPrintout::Card card = sampleCard();
    card.notes = notes;
    RecordingSurface p;
    CardPrintout::print(p, QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ"), card);
    const auto &log = *p.log();
    QCOMPARE(log.pages, pages);
    if (pages == 1)
        return;
    const QStringList page2 = log.textsOnPage(2);
    QVERIFY(page2.contains(QStringLiteral("Φροντιστήριο Άλφα")));
    QVERIFY(page2.contains(QStringLiteral("ΣΧΟΛΙΑ ΚΑΡΤΕΛΑΣ")));
    QVERIFY(!page2.contains(QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ")));
    // The notes page repeats the main header, so "Επώνυμο:" appears on page 2 exactly once, with
    // the surname value.
    QCOMPARE(page2.filter(QStringLiteral("Επώνυμο:")).size(), 1);
    QVERIFY(page2.contains(QStringLiteral("Παπαδόπουλος")));
    const auto texts = log.texts();
    const Op *line = nullptr;
    for (const Op &op : texts)
        if (op.page == 2 && op.text == notes)
            line = &op;
    QVERIFY(line);
    // Indented 600 twips from the printable area's edge, in small italics.
    QCOMPARE(line->rect.x(), 600.0);
    QVERIFY(line->font.italic && !line->font.bold && line->font.size == 9);
    // After printing, scaleLeft is back at 0 and the font is no longer italic, so the notes'
    // italics do not carry into whatever is drawn next.
    QCOMPARE(p.scaleLeft(), 0.0);
    QVERIFY(!p.font().italic);
}

void tst_cardprintout::emptyHeadingPrintsNoLetterhead()
{
    CardPrintout::Card card = sampleCard();
    card.notes = QStringLiteral("σημειώσεις");
    RecordingSurface p;
    // An empty heading drops the letterhead, the date and the notes title, so the first thing
    // drawn is a rule at the very top.
    CardPrintout::print(p, QString(), card);
    const auto &log = *p.log();
    QCOMPARE(log.pages, 2);
    QVERIFY(!log.find(QStringLiteral("Φροντιστήριο Άλφα")));
    QVERIFY(!log.find(QStringLiteral("Παρασκευή, 15/03/2024")));
    QVERIFY(!log.find(QStringLiteral("ΣΧΟΛΙΑ ΚΑΡΤΕΛΑΣ")));
    QCOMPARE(log.ops.first().kind, Op::Line);
    QCOMPARE(log.ops.first().rect.top(), 0.0);
    // The printer's own font stays.
    QCOMPARE(log.find(QStringLiteral("Επώνυμο:"))->font.name, QStringLiteral("Arial"));
}

void tst_cardprintout::failureShowsTheBox()
{
    std::shared_ptr<const RecordingSurface::Log> log;
    PrintJobs::setFactory([&](const QString &) {
        auto s = std::make_unique<RecordingSurface>();
        // The surface fails at its twelfth step. gPrintKartela then returns false, the job is
        // aborted rather than ended, and the message below is shown verbatim.
        s->failAtStep(12);
        log = s->log();
        return s;
    });
    QVERIFY(!CardPrintout::gPrintKartela(QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ"), sampleCard()));
    QVERIFY(log->aborted && !log->ended);
    QCOMPARE(
        m_home->ui().messageTexts(),
        QStringList{QStringLiteral(
            "gPrintListView() failed with the following error:-\r\n\r\n"
            "Error Number: 482\r\nDescription:Ο εκτυπωτής δεν δέχτηκε τη σελίδα ή το έγγραφο.")});
}

void tst_cardprintout::pdfOfACard()
{
    const QString pdf = m_home->file(QStringLiteral("card.pdf"));
    // The factory ignores the name it is given and always opens the same PDF file.
    PrintJobs::setFactory([&](const QString &) { return PrintJobs::openPdf(pdf); });
    CardPrintout::Card card = sampleCard();
    card.customFields = {{QStringLiteral("Ομάδα αίματος"), QStringLiteral("A+")}};
    // A 200-letter run of notes with no blank, which must reach page 2 whole.
    card.notes = QString(200, u'ψ');
    QVERIFY(CardPrintout::gPrintKartela(QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ"), card));
    QVERIFY(m_home->ui().messages().isEmpty());

    // The PDF text is split on form feeds, one part per page, and empty parts are skipped.
    const QStringList pages = Support::pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    for (const QString &t :
         {QStringLiteral("Φροντιστήριο Άλφα"), QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ"),
          QStringLiteral("Βασικά Στοιχεία"), QStringLiteral("Παπαδόπουλος"),
          QStringLiteral("Ημ.Γέννησης:"), QStringLiteral("01/01/1970"),
          QStringLiteral("Ειδικά Στοιχεία"), QStringLiteral("Ομάδα αίματος")})
        QVERIFY2(pages.at(0).contains(t), qPrintable(t));
    QVERIFY(pages.at(1).contains(QStringLiteral("ΣΧΟΛΙΑ ΚΑΡΤΕΛΑΣ")));
    // The installed face is wider than the old one: the run is cut to fit, nothing is lost.
    QCOMPARE(pages.at(1).count(u'ψ'), 200);
}

QTEST_MAIN(tst_cardprintout)
#include "tst_cardprintout.moc"
