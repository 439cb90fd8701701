// Merged letters: the body's wrapping, one letter's layout, and print runs over a list of cards.
#include "data/Database.h"
#include "kit/OffThread.h"
#include "platform/PrintSurface.h"
#include "platform/RecordingSurface.h"
#include "platform/Settings.h"
#include "queries/MergeLetters.h"
#include "queries/MergePanel.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QXmlStreamReader>
#include <sys/stat.h>

using Op = RecordingSurface::Op;

// Letters are merged for cards and printed through PrintJobs with factories that the tests
// install; cards are added through the fixture's database, and the letterhead comes from the
// settings written in init.
class tst_mergeLetters : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wrapping_data();
    void wrapping();
    void noTextIsLostOnPaper_data();
    void noTextIsLostOnPaper();
    void letterLayout();
    void longLetterHasTheLetterheadOnlyOnItsFirstPage();
    void withoutAPrinterEveryLetterGoesIntoOnePdf();
    void firstFailureOffersToStop_data();
    void firstFailureOffersToStop();
    void emptyBodyPrintsNothing();
    void richTextBodyIsItsText();
    void fifoAsBodyIsNamed();
    void cardsAreReadOffTheWindowsThread();

private:
    MergePanel &bodyOpened(QWidget &host, const QString &file);
    // Inserts a card with the given surname and first name and a fixed address, city and postcode,
    // and returns its rowid as the card code.
    qint64 addCard(const QString &surname, const QVariant &firstName)
    {
        m_data->exec(QStringLiteral("INSERT INTO Cards (%1, %2, %3, %4, %5) VALUES (?, ?, ?, ?, ?)")
                         .arg(Database::quoted(QStringLiteral("επωνυμο")),
                              Database::quoted(QStringLiteral("ονομα")),
                              Database::quoted(QStringLiteral("διευθυνση")),
                              Database::quoted(QStringLiteral("πολη")),
                              Database::quoted(QStringLiteral("ταχ_κωδ"))),
                     {surname, firstName, QStringLiteral("Ερμού 5"), QStringLiteral("Αθήνα"),
                      QStringLiteral("10563")});
        return m_data->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    // Command2 is the letters mode's print button, and the test fails at once if it is hidden.
    void print(MergePanel &panel)
    {
        auto *button = Support::child<QPushButton>(&panel, "Command2");
        QVERIFY(button && button->isVisible());
        button->click();
        // Read as a job, printed a letter a turn of the events: over once the run has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    }
    // n copies of c, for bodies of exact lengths.
    static QString run(QChar c, int n) { return QString(n, c); }

    // A word of a PDF as pdftotext -bbox reads it: its text and its box in points.
    struct Word
    {
        QString text;
        QRectF box;
    };
    // Runs pdftotext in bounding-box mode to standard output and collects each word element with
    // its xMin, yMin, xMax and yMax. A tool that fails or takes over 30 seconds yields no words,
    // which noTextIsLostOnPaper treats as a failure.
    static QList<Word> pdfWords(const QString &path)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                              QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return {};
        QList<Word> out;
        QXmlStreamReader xml(p.readAllStandardOutput());
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement ||
                xml.name() != QLatin1String("word"))
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            const auto at = [&](const char *name) {
                return a.value(QLatin1String(name)).toDouble();
            };
            Word w;
            w.box = QRectF(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            // Read after the attributes, since readElementText moves the reader past the element's
            // end.
            w.text = xml.readElementText();
            out << w;
        }
        return out;
    }
};

void tst_mergeLetters::init()
{
    startFixture();
    // A fixed now, so the printed date line is known in advance.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    // The settings below are read by the letterhead in this order: name, address, phone and
    // e-mail.
    MainMod::gDataPath = m_data->folder();
    const QString s = QStringLiteral("Settings");
    Settings::set(s, QStringLiteral("Name"), QStringLiteral("Ιατρείο Παππά"));
    Settings::set(s, QStringLiteral("Address"), QStringLiteral("Σταδίου 10"));
    Settings::set(s, QStringLiteral("Phone"), QStringLiteral("2101234567"));
    Settings::set(s, QStringLiteral("Email"), QStringLiteral("info@pappas.gr"));
}

void tst_mergeLetters::cleanup()
{
    finishFixture();
}

void tst_mergeLetters::wrapping_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("lines");
    const QChar a(u'α'), b(u'β');
    QTest::newRow("short, with its own breaks and blank lines")
        << QStringLiteral("Αγαπητέ κύριε,\n\nΣας ευχαριστούμε.")
        << QStringList{QStringLiteral("Αγαπητέ κύριε,"), QString(),
                       QStringLiteral("Σας ευχαριστούμε.")};
    // A blank at position 50 splits the text into 49 and 41 characters, and the blank itself is
    // dropped.
    QTest::newRow("91 characters, a blank at the 50th")
        << run(a, 49) + u' ' + run(b, 41) << QStringList{run(a, 49), run(b, 41)};
    // With the blank at 90, the first line is 89 characters, still within the 90 a line allows.
    QTest::newRow("a blank at the 90th")
        << run(a, 89) + u' ' + run(b, 5) << QStringList{run(a, 89), run(b, 5)};
    // \r\n at 60 and 61 is one break, not two.
    QTest::newRow("a line break at 60 and 61")
        << run(a, 59) + QStringLiteral("\r\n") + run(b, 40) << QStringList{run(a, 59), run(b, 40)};
    QTest::newRow("exactly 90") << run(a, 90) << QStringList{run(a, 90)};
    // Without any blank, a run of 95 is cut hard at 90, leaving 5.
    QTest::newRow("a run without a blank") << run(a, 95) << QStringList{run(a, 90), run(a, 5)};
    // ένα δύο is 7 characters and its blank is the 8th, the last blank within 90; the rest, 84 + 1
    // + 3 = 88 characters, fits on one line.
    QTest::newRow("the last blank before the 90th wins")
        << QStringLiteral("ένα δύο ") + run(a, 84) + u' ' + run(b, 3)
        << QStringList{QStringLiteral("ένα δύο"), run(a, 84) + u' ' + run(b, 3)};
}

void tst_mergeLetters::wrapping()
{
    QFETCH(QString, body);
    QFETCH(QStringList, lines);
    QCOMPARE(MergeLetters::wrappedLines(body), lines);
}

void tst_mergeLetters::noTextIsLostOnPaper_data()
{
    QTest::addColumn<QString>("body");
    const QStringList words{QStringLiteral("ΔΕΥΤΕΡΑ"), QStringLiteral("25"),
                            QStringLiteral("ΜΑΡΤΙΟΥ"), QStringLiteral("ΣΥΝΑΝΤΗΣΗ"),
                            QStringLiteral("ΜΕΛΩΝ"),   QStringLiteral("ΩΡΑ")};
    // Capital words joined by blanks until at least 89 characters, then cut at 89 and trimmed.
    QString capitals;
    for (int i = 0; capitals.size() < 89; ++i)
        capitals +=
            (capitals.isEmpty() ? QString() : QStringLiteral(" ")) + words.at(i % words.size());
    capitals = capitals.left(89).trimmed();
    QTest::newRow("89 capitals with blanks") << capitals;
    // 90 of a wide capital fill a line at the character limit, and the width must still fit the
    // printable area.
    QTest::newRow("90 Ω") << run(u'Ω', 90);
    // A 120-character word, longer than a line, between two short ones.
    QTest::newRow("one word of 120 characters")
        << QStringLiteral("ΑΡΧΗ ") + run(u'Ψ', 60) + run(u'Ξ', 60) + QStringLiteral(" ΤΕΛΟΣ");
}

void tst_mergeLetters::noTextIsLostOnPaper()
{
    QFETCH(QString, body);
    const qint64 code = addCard(QStringLiteral("Νικολάου"), QStringLiteral("Μαρία"));
    const QString pdf = m_home->file(QStringLiteral("letter.pdf"));
    // Every job in this test writes to the same PDF.
    PrintJobs::setFactory([&](const QString &) { return PrintJobs::openPdf(pdf); });
    QWidget host;
    // host is the parent and deletes the panel with itself.
    MergePanel &panel = *new MergePanel([code] { return QList<qint64>{code}; }, &host);
    host.show();
    panel.showMode(MergePanel::Mode::Letters);
    Support::child<QTextEdit>(&panel, "RichTextBox1")->setPlainText(body);
    // Yes answers the confirmation asked before printing.
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    print(panel);
    QVERIFY(m_home->ui().lastMessage().text.contains(QStringLiteral("εκτυπώθηκαν: 1")));

    // The printable area of the job's page, in points: A4 less its unprintable border.
    const auto probe = PrintJobs::openPdf(m_home->file(QStringLiteral("probe.pdf")));
    // The margin in points is half the unprinted width divided by 20, since a point is 20 twips.
    const double left = (probe->pageWidth() - probe->printableWidth()) / 2.0 / 20.0;
    const double right = left + probe->printableWidth() / 20.0;
    probe->abort();

    const QList<Word> words = pdfWords(pdf);
    QVERIFY(!words.isEmpty());
    QString printed;
    for (const Word &w : words) {
        // Half a point of tolerance for rounding in pdftotext's boxes.
        QVERIFY2(w.box.left() >= left - 0.5 && w.box.right() <= right + 0.5,
                 qPrintable(QStringLiteral("%1 at %2..%3, printable %4..%5")
                                .arg(w.text)
                                .arg(w.box.left())
                                .arg(w.box.right())
                                .arg(left)
                                .arg(right)));
        printed += w.text;
    }
    // Every character of the body is on the page, in order.
    QString wanted = body;
    // Blanks are removed because words carry none and a line may break at any blank.
    wanted.remove(u' ');
    QVERIFY2(printed.contains(wanted), qPrintable(printed));
}

void tst_mergeLetters::letterLayout()
{
    // RecordingSurface logs each drawn text with its font and position.
    RecordingSurface p;
    MergeStore::Card card;
    card.surname = QStringLiteral("Παπαδόπουλος");
    card.address = QStringLiteral("Ερμού 5");
    card.city = QStringLiteral("Αθήνα");
    card.postCode = QStringLiteral("10563");
    MergeLetters::PrintLetter(p, card, QStringLiteral("Πρώτη γραμμή\nΔεύτερη γραμμή"));

    struct Want
    {
        QString text;
        double size;
        bool bold;
        int x;
    };
    // The letterhead is at x = 500, with the name in 14 pt bold and the rest in 12 pt; the date,
    // addressee and address are 10 pt; the body is indented to 1000. The addressee keeps a
    // trailing blank where the unset first name would follow.
    const QList<Want> want{
        {QStringLiteral("Ιατρείο Παππά"), 14, true, 500},
        {QStringLiteral("Σταδίου 10"), 12, false, 500},
        {QStringLiteral("2101234567"), 12, false, 500},
        {QStringLiteral("info@pappas.gr"), 12, false, 500},
        {QStringLiteral("Κυριακή, 15/03/2026"), 10, false, 500},
        {QStringLiteral("Προς,"), 10, false, 500},
        {QStringLiteral("κ. Παπαδόπουλος "), 10, false, 500},
        {QStringLiteral("Ερμού 5 Αθήνα 10563"), 10, false, 500},
        {QStringLiteral("Πρώτη γραμμή"), 10, false, 1000},
        {QStringLiteral("Δεύτερη γραμμή"), 10, false, 1000},
    };
    const QVector<Op> texts = p.log()->texts();
    QCOMPARE(texts.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        QCOMPARE(texts[i].text, want[i].text);
        QCOMPARE(texts[i].font.name, QStringLiteral("Tahoma"));
        QCOMPARE(texts[i].font.size, want[i].size);
        QCOMPARE(texts[i].font.bold, want[i].bold);
        QCOMPARE(int(texts[i].rect.x()), want[i].x);
    }
    // The empty lines keep their height: one after the e-mail, one between the date and
    // "Προς,", two before the body.
    const auto lineOf = [&](int i) { return texts[i].rect.y(); };
    // A line is 24 twips per point: 2 × 12 × 24 = 576 is one 12 pt line plus one empty, 480
    // likewise at 10 pt, and 720 is the body's two empty lines plus one.
    QCOMPARE(lineOf(4) - lineOf(3), 2 * 12 * 24.0);
    QCOMPARE(lineOf(5) - lineOf(4), 2 * 10 * 24.0);
    QCOMPARE(lineOf(8) - lineOf(7), 3 * 10 * 24.0);
}

void tst_mergeLetters::longLetterHasTheLetterheadOnlyOnItsFirstPage()
{
    const qint64 code = addCard(QStringLiteral("Νικολάου"), QStringLiteral("Μαρία"));
    const QString pdf = m_home->file(QStringLiteral("letter.pdf"));
    int jobs = 0;
    PrintJobs::setFactory([&](const QString &) {
        ++jobs;
        return PrintJobs::openPdf(pdf);
    });
    QStringList body;
    // Ninety body lines run onto at least a second page.
    for (int i = 1; i <= 90; ++i)
        body << QStringLiteral("Γραμμή %1 του κειμένου της επιστολής.").arg(i);
    QWidget host;
    MergePanel &panel = *new MergePanel([code] { return QList<qint64>{code}; }, &host);
    host.show();
    panel.showMode(MergePanel::Mode::Letters);
    Support::child<QTextEdit>(&panel, "RichTextBox1")->setPlainText(body.join(u'\n'));
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    print(panel);

    // One card gives one job, however many pages the letter takes.
    QCOMPARE(jobs, 1);
    QCOMPARE(m_home->ui().messages().first().text,
             QStringLiteral("Το πρόγραμμα θα εκτυπώσει 1 φορές την επιστολή !!\nΘέλετε να "
                            "συνεχίσετε την εκτύπωση;"));
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Η εκτύπωση της συγχώνευσης αλληλογραφίας ολοκληρώθηκε!!! \r\n"
                            "Επιστολές που εκτυπώθηκαν: 1\r\nΕπιστολές που απέτυχαν: 0"));
    QVERIFY(m_home->ui().lastMessage().icon == MsgIcon::Information);
    QVERIFY(panel.isHidden());

    // SkipEmptyParts drops empty pieces, such as the one after a final form feed.
    const QStringList pages = Support::pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
    QVERIFY(pages[0].contains(QStringLiteral("Ιατρείο Παππά")));
    QVERIFY(pages[0].contains(QStringLiteral("κ. Νικολάου Μαρία")));
    QVERIFY(pages[0].contains(QStringLiteral("Γραμμή 1 του")));
    // Later pages carry neither letterhead nor addressee, and the last page holds the last body
    // line.
    QVERIFY(!pages[1].contains(QStringLiteral("Ιατρείο Παππά")));
    QVERIFY(!pages[1].contains(QStringLiteral("Νικολάου")));
    QVERIFY(pages.last().contains(QStringLiteral("Γραμμή 90 του")));
}

void tst_mergeLetters::withoutAPrinterEveryLetterGoesIntoOnePdf()
{
    const qint64 first = addCard(QStringLiteral("Νικολάου"), QStringLiteral("Μαρία"));
    const qint64 second = addCard(QStringLiteral("Σταύρου"), QStringLiteral("Πέτρος"));
    const QString pdf = m_home->file(QStringLiteral("Συγχώνευση.pdf"));
    int jobs = 0;
    // One PDF for the whole run: the factory is counted to show it was asked once for two cards.
    PrintJobs::setFactory([&](const QString &) {
        ++jobs;
        auto s = PrintJobs::openPdf(pdf);
        s->setPdfInstead(pdf); // what the default printer gives on a machine without one
        return s;
    });
    QWidget host;
    MergePanel &panel = *new MergePanel([&] { return QList<qint64>{first, second}; }, &host);
    host.show();
    panel.showMode(MergePanel::Mode::Letters);
    Support::child<QTextEdit>(&panel, "RichTextBox1")->setPlainText(QStringLiteral("Κείμενο."));
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    print(panel);

    QCOMPARE(jobs, 1);
    const QStringList pages = Support::pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    // Each letter starts its own page, so two cards give exactly two pages, the second with the
    // letterhead again.
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains(QStringLiteral("κ. Νικολάου Μαρία")));
    QVERIFY(pages[1].contains(QStringLiteral("Ιατρείο Παππά")));
    QVERIFY(pages[1].contains(QStringLiteral("κ. Σταύρου Πέτρος")));
    QVERIFY(
        m_home->ui().lastMessage().text.contains(QStringLiteral("Επιστολές που εκτυπώθηκαν: 2")));
    // The closing message ends with the PDF's path.
    QVERIFY(m_home->ui().lastMessage().text.endsWith(pdf));
}

void tst_mergeLetters::firstFailureOffersToStop_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QString>("closing");
    // Answering Yes to the failure question goes on: three jobs for the three remaining cards, one
    // printed and two failed. Answering No stops after the first job, with nothing printed.
    QTest::newRow("go on") << MsgAnswer::Yes << 3
                           << QStringLiteral("Η εκτύπωση της συγχώνευσης αλληλογραφίας τελείωσε "
                                             "με λάθη!\r\nΕπιστολές που εκτυπώθηκαν: 1\r\n"
                                             "Επιστολές που απέτυχαν: 2");
    QTest::newRow("stop") << MsgAnswer::No << 1
                          << QStringLiteral("Η εκτύπωση της συγχώνευσης αλληλογραφίας διακόπηκε!"
                                            "\r\nΕπιστολές που εκτυπώθηκαν: 0\r\n"
                                            "Επιστολές που απέτυχαν: 1");
}

void tst_mergeLetters::firstFailureOffersToStop()
{
    QFETCH(MsgAnswer, answer);
    QFETCH(int, jobs);
    QFETCH(QString, closing);
    // The second card is deleted before the run: it takes no job and counts nowhere.
    const qint64 first = addCard(QStringLiteral("Άλφα"), QStringLiteral("Α"));
    const qint64 gone = addCard(QStringLiteral("Βήτα"), QStringLiteral("Β"));
    const qint64 third = addCard(QStringLiteral("Γάμμα"), QVariant());
    const qint64 fourth = addCard(QStringLiteral("Δέλτα"), QStringLiteral("Δ"));
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM Cards WHERE code = ?"), {gone}));

    QList<std::shared_ptr<const RecordingSurface::Log>> logs;
    PrintJobs::setFactory([&](const QString &) {
        auto s = std::make_unique<RecordingSurface>();
        // Only the second job prints, the one for card Γάμμα.
        if (logs.size() != 1) // every job but the second fails
            s->failAtStep(2);
        logs << s->log();
        return s;
    });
    QWidget host;
    MergePanel &panel = *new MergePanel(
        [&] {
            return QList<qint64>{first, gone, third, fourth};
        },
        &host);
    host.show();
    panel.showMode(MergePanel::Mode::Letters);
    // A body of blanks alone is not refused as empty, so the run goes ahead.
    Support::child<QTextEdit>(&panel, "RichTextBox1")->setPlainText(QStringLiteral("   "));
    // Two answers queued in order: the confirmation, then the reply to the first failure.
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    m_home->ui().pushAnswer(answer);
    print(panel);

    QCOMPARE(logs.size(), jobs);
    // The failed job was aborted, never ended.
    QVERIFY(logs[0]->aborted && !logs[0]->ended);
    const auto &messages = m_home->ui().messages();
    QCOMPARE(messages.size(), 3);
    // The confirmation counts all four handed codes, the deleted one included.
    QVERIFY(messages[0].text.contains(QStringLiteral("4 φορές")));
    QVERIFY(messages[1].text.startsWith(QStringLiteral("Πρόβλημα κατά την εκτύπωση! \n")));
    QVERIFY(messages[1].buttons == MsgButtons::YesNo);
    QCOMPARE(messages[1].title, QStringLiteral("Μήνυμα λάθους"));
    QCOMPARE(messages[2].text, closing);
    QVERIFY(messages[2].icon == MsgIcon::Exclamation);
    if (jobs == 3) {
        QVERIFY(logs[1]->ended);
        // Γάμμα has no first name, so its addressee line is the surname followed by a blank.
        QVERIFY(logs[1]->find(QStringLiteral("κ. Γάμμα ")));
    }
    QVERIFY(panel.isHidden());
}

void tst_mergeLetters::emptyBodyPrintsNothing()
{
    int jobs = 0;
    PrintJobs::setFactory([&](const QString &) {
        ++jobs;
        return std::make_unique<RecordingSurface>();
    });
    QWidget host;
    MergePanel &panel = *new MergePanel([] { return QList<qint64>{1}; }, &host);
    host.show();
    panel.showMode(MergePanel::Mode::Letters);
    // With no body there is one message and no job, and the panel stays shown.
    print(panel);
    QCOMPARE(m_home->ui().messageTexts(),
             QStringList{QStringLiteral("Η επιστολή δεν μπορεί να είναι κενή!")});
    QCOMPARE(jobs, 0);
    QVERIFY(panel.isVisible());
}

// A letters panel in `host` whose "Άνοιγμα" was given `file`.
MergePanel &tst_mergeLetters::bodyOpened(QWidget &host, const QString &file)
{
    // The queued file answers the open dialog that cmdOpen shows.
    MergePanel &panel = *new MergePanel([] { return QList<qint64>{1}; }, &host);
    host.show();
    panel.showMode(MergePanel::Mode::Letters);
    m_home->ui().pushFile(file);
    Support::child<QPushButton>(&panel, "cmdOpen")->click();
    // Read as a job: the body is there once it has ended.
    (void)QTest::qWaitFor([] { return !OffThread::jobRunning(); }, 30000);
    // The wait's result is ignored; on a timeout, the caller's checks fail instead.
    return panel;
}

void tst_mergeLetters::richTextBodyIsItsText()
{
    // A letter written elsewhere: Central European text and a picture, which a letter leaves out.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    const QString file = m_home->file(QStringLiteral("letter.rtf"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // An RTF in a Central European code page with a hex-encoded PNG; the body expected below is
    // its text, with the picture dropped and each \par as a line break.
    f.write("{\\rtf1\\ansi\\ansicpg1250 Dear \\'8akoda,{\\pict\\pngblip " + png.toHex() +
            "}\\par Gy\\'f5r\\par}");
    f.close();
    QWidget host;
    MergePanel &panel = bodyOpened(host, file);
    QCOMPARE(panel.body(), QStringLiteral("Dear Škoda,\nGyőr"));
    // bodyFile keeps the path the body came from.
    QCOMPARE(panel.bodyFile(), file);
}

void tst_mergeLetters::fifoAsBodyIsNamed()
{
    // A FIFO under a document's name: named and skipped at once, never waited on.
    const QString file = m_home->file(QStringLiteral("letter.rtf"));
    // mkfifo makes a named pipe; opening one for reading blocks until a writer appears, so the
    // panel must refuse it rather than read.
    QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    QWidget host;
    MergePanel &panel = bodyOpened(host, file);
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Το αρχείο δεν μπορεί να ανοίξει.\n") + file +
                 QStringLiteral("\nΕίναι σωλήνωση (FIFO), όχι αρχείο· δεν διαβάστηκε."));
    // A refused file leaves no body file recorded.
    QCOMPARE(panel.bodyFile(), QString());
}

void tst_mergeLetters::cardsAreReadOffTheWindowsThread()
{
    // Enough cards that reading them takes a while on a loaded machine.
    const int n = 3000;
    // The codes list below assumes these rows get rowids 1 to n.
    QVERIFY(m_data->exec(
        QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < "
                       "?) INSERT INTO Cards (%1, %2) SELECT printf('Νικολάου %d', i), 'Μαρία' "
                       "FROM k")
            .arg(Database::quoted(QStringLiteral("επωνυμο")),
                 Database::quoted(QStringLiteral("ονομα"))),
        {n}));
    QList<qint64> codes;
    for (qint64 code = 1; code <= n; ++code)
        codes << code;
    const QString pdf = m_home->file(QStringLiteral("Συγχώνευση.pdf"));
    int jobs = 0;
    PrintJobs::setFactory([&](const QString &) {
        ++jobs;
        auto s = PrintJobs::openPdf(pdf);
        s->setPdfInstead(pdf);
        return s;
    });
    QWidget host;
    MergePanel &panel = *new MergePanel([&] { return codes; }, &host);
    host.show();
    panel.showMode(MergePanel::Mode::Letters);
    Support::child<QTextEdit>(&panel, "RichTextBox1")->setPlainText(QStringLiteral("Κείμενο."));
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    // Stopped while the cards are still being read: the window heard it, nothing was printed.
    Support::cancelWhenProgressReads(&host, QStringLiteral("Ανάγνωση καρτελών"));
    // The longest pause in event handling during the run is compared with a gap measured just
    // before at rest, so reading the cards on the window's thread would show as a long pause.
    const qint64 idle = Support::idleGapMs();
    const Support::EventGap gap;
    print(panel);
    const Support::Wait longest = gap.longest();

    QString why;
    QVERIFY2(Support::liveAsIdle(longest, idle, &why), qPrintable(why));
    QCOMPARE(jobs, 0);
    // No PDF was made, since the cancel came before any job.
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(m_home->ui().lastMessage().text.startsWith(
        QStringLiteral("Η εκτύπωση της συγχώνευσης αλληλογραφίας διακόπηκε!")));
    QVERIFY(
        m_home->ui().lastMessage().text.contains(QStringLiteral("Επιστολές που εκτυπώθηκαν: 0")));
}

QTEST_MAIN(tst_mergeLetters)
#include "tst_mergeLetters.moc"
