#include "kit/OffThread.h"
#include "platform/CodePage.h"
#include "platform/Settings.h"
#include "printing/ListPage.h"
#include "printing/frmPrint.h"
#include "support/ScriptedUi.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>
#include <QStringDecoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

PrintGrid::List contacts(const QString &surname)
{
    PrintGrid::List list;
    list.columns = {{QStringLiteral("Επώνυμο"), 1500, PrintGrid::Align::Left},
                    {QStringLiteral("Τηλέφωνο"), 1500, PrintGrid::Align::Left}};
    list.rows = {{{surname, QStringLiteral("210 1234567")}, {}}};
    return list;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString scratch(const char *name)
{
    return QDir(frmPrint::scratchFolder()).filePath(QString::fromLatin1(name));
}

void click(const char *name)
{
    QVERIFY(frmPrint::instance());
    auto *b = Support::child<QPushButton>(frmPrint::instance(), QString::fromLatin1(name));
    QVERIFY(b);
    b->click();
    // A page's printout is a job: over once it has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
}

// The list sent to the window, as a list window sends it; over once its job has ended.
template<typename List> void showList(const QString &title, List &&list)
{
    frmPrint::PrintGrid(title, std::forward<List>(list));
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
}

QString previewText()
{
    auto *browse = Support::child<QTextBrowser>(frmPrint::instance(), QStringLiteral("Browse"));
    return browse ? browse->toPlainText() : QString();
}

} // namespace

class tst_frmPrint : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        startFixture(Data::None);
        m_out = std::make_unique<QTemporaryDir>();
        Settings::set(QStringLiteral("Settings"), QStringLiteral("Name"),
                      QStringLiteral("Ιατρείο Παππά"));
    }
    void cleanup()
    {
        finishFixture();
        m_out.reset();
    }

    void listTxtHoldsTheGreekCodePageText();
    void secondListReplacesTheFirst();
    void savedTextEqualsListTxt();
    void cancelledSaveCopiesNothing();
    void unwritableFolderSaysSoAndShowsNoStalePage();
    void printedPageHoldsLetterheadTitleAndCells();
    void pageSavesAsHtmlOrPdf();
    void sameCallForTreeWidgetAndModelView();
    void letterheadLinesStandApart();
    void textExport_data();
    void textExport();
    void longListPrintsPageByPage();
    void cancelAfterTheFirstPagesLeavesNoFile();
    void filesAsTheyWereWritten_data();
    void filesAsTheyWereWritten();
    void cancelledListLeavesWindowAndFiles();
    void failedWriteLeavesNeitherFile();
    void windowStaysLiveWhileAListIsMade();
    void previewIsLaidOutAtOneWidth();

private:
    std::unique_ptr<QTemporaryDir> m_out;
};

void tst_frmPrint::listTxtHoldsTheGreekCodePageText()
{
    showList(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Ωρολογάς")));
    QVERIFY(frmPrint::instance() && frmPrint::instance()->isVisible());
    QCOMPARE(fileBytes(scratch("list.txt")),
             QByteArray("\"\xC5\xf0\xfe\xed\xf5\xec\xef\",\"\xD4\xe7\xeb\xdd\xf6\xf9\xed\xef\"\r\n"
                        "\"\xD9\xf1\xef\xeb\xef\xe3\xdc\xf2\",\"210 1234567\"\r\n\r\n\r\n"));
    const QByteArray page = fileBytes(scratch("test.html"));
    QVERIFY(
        page.startsWith("<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"));
    QVERIFY(page.contains(QStringLiteral("Ωρολογάς").toUtf8()));
    QVERIFY(page.endsWith("<br><hr>\r\n"));
    QVERIFY(previewText().contains(QStringLiteral("Ιατρείο Παππά")));
}

void tst_frmPrint::secondListReplacesTheFirst()
{
    showList(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Άλφα")));
    frmPrint *first = frmPrint::instance();
    showList(QStringLiteral("Κατάσταση Φαρμάκων"), contacts(QStringLiteral("Βήτα")));
    QCOMPARE(frmPrint::instance(), first);
    QVERIFY(previewText().contains(QStringLiteral("Βήτα")));
    QVERIFY(!previewText().contains(QStringLiteral("Άλφα")));
    QVERIFY(previewText().contains(QStringLiteral("Κατάσταση Φαρμάκων")));
    QVERIFY(!fileBytes(scratch("list.txt")).contains("\xA2\xeb\xf6\xe1"));
}

void tst_frmPrint::savedTextEqualsListTxt()
{
    showList(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Γάμμα, Δέλτα")));
    const QString target = m_out->filePath(QStringLiteral("saved.txt"));
    m_home->ui().pushFile(target);
    click("cmdTotxt");
    const auto dialogs = m_home->ui().fileDialogs();
    QCOMPARE(dialogs.size(), 1);
    QVERIFY(dialogs.first().save);
    QCOMPARE(dialogs.first().opts.defaultExt, QStringLiteral("txt"));
    QVERIFY(dialogs.first().opts.overwritePrompt);
    QCOMPARE(fileBytes(target), fileBytes(scratch("list.txt")));
    QVERIFY(!fileBytes(target).isEmpty());
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_frmPrint::cancelledSaveCopiesNothing()
{
    showList(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Έψιλον")));
    m_home->ui().pushFile(QString());
    click("cmdTotxt");
    m_home->ui().pushFile(QString());
    click("cmdPrintToFile");
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 0);
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_frmPrint::unwritableFolderSaysSoAndShowsNoStalePage()
{
    showList(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Παλιός")));
    QVERIFY(fileBytes(scratch("list.txt")).size() > 0);
    // A folder in place of the file: nothing can be written there.
    QVERIFY(QFile::remove(scratch("list.txt")));
    QVERIFY(QDir().mkpath(scratch("list.txt")));
    showList(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Νέος")));
    QCOMPARE(m_home->ui().messages().size(), 1);
    const auto box = m_home->ui().lastMessage();
    QCOMPARE(box.title, QStringLiteral("Μήνυμα λάθους"));
    QVERIFY(box.text.contains(QStringLiteral("list.txt")));
    QVERIFY(previewText().contains(QStringLiteral("Νέος")));
    QVERIFY(!previewText().contains(QStringLiteral("Παλιός")));
    QVERIFY(!QFile::exists(scratch("test.html")));

    // The text saved afterwards is the new list, not a file left from the old one.
    const QString target = m_out->filePath(QStringLiteral("after.txt"));
    m_home->ui().pushFile(target);
    click("cmdTotxt");
    QVERIFY(fileBytes(target).contains("\xCd\xdd\xef\xf2"));
}

void tst_frmPrint::printedPageHoldsLetterheadTitleAndCells()
{
    showList(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Ζωγράφος")));
    const QString pdf = m_out->filePath(QStringLiteral("page.pdf"));
    m_home->ui().pushPrintToPdf(pdf);
    click("cmdPrint");
    QCOMPARE(m_home->ui().printDialogs(), 1);
    const QString text = Support::pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Ιατρείο Παππά")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Λίστα επαφών")));
    QVERIFY(text.contains(QStringLiteral("Ζωγράφος")));

    m_home->ui().pushPrintCancel();
    click("cmdPrint");
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_frmPrint::pageSavesAsHtmlOrPdf()
{
    // The window keeps the list as its text alone: quotes, commas, a line break and a blank
    // later cell come back from it as the page first had them.
    PrintGrid::List list = contacts(QStringLiteral("<Ήτα> & Θήτα, \"Ιώτα\"\r\nΚάππα"));
    list.rows.append({{QString(), QStringLiteral("  ")}, {}});
    showList(QStringLiteral("Λίστα επαφών"), list);
    const QString html = m_out->filePath(QStringLiteral("page.html"));
    m_home->ui().pushFile(html);
    click("cmdPrintToFile");
    const QByteArray bytes = fileBytes(html);
    QVERIFY(bytes.contains("charset=utf-8"));
    QVERIFY(bytes.contains(QStringLiteral("&lt;Ήτα&gt; &amp; Θήτα").toUtf8()));
    // The page saved is made again, the same as the one written when the list came.
    QCOMPARE(bytes, fileBytes(scratch("test.html")));

    const QString pdf = m_out->filePath(QStringLiteral("page.pdf"));
    m_home->ui().pushFile(pdf);
    click("cmdPrintToFile");
    QVERIFY(Support::pdfText(pdf).contains(QStringLiteral("<Ήτα> & Θήτα")));
}

void tst_frmPrint::sameCallForTreeWidgetAndModelView()
{
    QTreeWidget tree;
    tree.setHeaderLabels({QStringLiteral("Φάρμακο"), QStringLiteral("Δόση")});
    tree.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Ασπιρίνη"), QStringLiteral("100")}));
    showList(QStringLiteral("Κατάσταση Φαρμάκων"), tree);
    QVERIFY(fileBytes(scratch("list.txt")).startsWith("\"\xd6\xdc\xf1\xec\xe1\xea\xef\""));
    QVERIFY(previewText().contains(QStringLiteral("Ασπιρίνη")));

    QStandardItemModel model(0, 1);
    model.setHorizontalHeaderLabels({QStringLiteral("Όρος")});
    model.appendRow(new QStandardItem(QStringLiteral("Κεφαλαλγία")));
    QTableView view;
    view.setModel(&model);
    showList(QStringLiteral("Κατάσταση Ορολογιών Medra"), view);
    QVERIFY(previewText().contains(QStringLiteral("Κεφαλαλγία")));
    QVERIFY(!previewText().contains(QStringLiteral("Ασπιρίνη")));
}

void tst_frmPrint::letterheadLinesStandApart()
{
    const auto owner = [](const char *key, const char *value) {
        Settings::set(QStringLiteral("Settings"), QString::fromLatin1(key),
                      QString::fromUtf8(value));
    };
    owner("Address", "Ακαδημίας 1 Αθήνα");
    owner("Phone", "2101234567");
    owner("Email", "info@pappas.gr");
    showList(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Ζωγράφος")));
    QVERIFY2(previewText().contains(
                 QStringLiteral("Ιατρείο Παππά\n\nΑκαδημίας 1 Αθήνα\n2101234567\ninfo@pappas.gr")),
             qPrintable(previewText()));

    const QString pdf = m_out->filePath(QStringLiteral("page.pdf"));
    m_home->ui().pushFile(pdf);
    click("cmdPrintToFile");
    // Each on a line of its own, one under the other.
    double previous = -1;
    const auto words = Support::pdfWords(pdf);
    for (const char *word : {"Ιατρείο", "Ακαδημίας", "2101234567", "info@pappas.gr"}) {
        const auto it = std::find_if(words.begin(), words.end(), [word](const auto &w) {
            return w.text == QString::fromUtf8(word);
        });
        QVERIFY2(it != words.end(), word);
        QVERIFY2(it->box.center().y() > previous + 8, word);
        previous = it->box.center().y();
    }
}

void tst_frmPrint::textExport_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<int>("answer");       // -1: no question
    QTest::addColumn<QByteArray>("start"); // the saved file's first bytes; empty: no file
    QTest::newRow("pure Greek stays in 1253")
        << QStringLiteral("Ωρολογάς") << -1 << QByteArray("\"\xC5\xf0\xfe");
    QTest::newRow("Łukasiewicz in UTF-8") << QStringLiteral("Łukasiewicz") << int(MsgAnswer::Yes)
                                          << QByteArray("\xEF\xBB\xBF\"Επώνυμο");
    QTest::newRow("Łukasiewicz with ?")
        << QStringLiteral("Łukasiewicz") << int(MsgAnswer::No) << QByteArray("\"\xC5\xf0\xfe");
    QTest::newRow("Иван, cancelled")
        << QStringLiteral("Иван") << int(MsgAnswer::Cancel) << QByteArray();
}

void tst_frmPrint::textExport()
{
    QFETCH(QString, surname);
    QFETCH(int, answer);
    QFETCH(QByteArray, start);
    showList(QStringLiteral("Λίστα επαφών"), contacts(surname));
    const QString target = m_out->filePath(QStringLiteral("export.txt"));
    m_home->ui().pushFile(target);
    if (answer >= 0)
        m_home->ui().pushAnswer(MsgAnswer(answer));
    click("cmdTotxt");
    QCOMPARE(m_home->ui().messages().size(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        QCOMPARE(m_home->ui().messages().first().text.section(u'\n', 0, 0),
                 QStringLiteral("%1 χαρακτήρες δεν υπάρχουν στην κωδικοσελίδα 1253 — αποθήκευση "
                                "σε UTF-8 ή με ?")
                     .arg(surname.size() == 4 ? 4 : 1));
    }
    const QByteArray bytes = fileBytes(target);
    if (start.isEmpty()) {
        QVERIFY(!QFileInfo::exists(target));
        return;
    }
    QVERIFY2(bytes.startsWith(start), bytes.left(20).toHex().constData());
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8(bytes.mid(3));
        QVERIFY(!utf8.hasError());
    } else {
        text = CodePage::fromWin1253(bytes);
    }
    QVERIFY2(text.contains(answer == int(MsgAnswer::No) ? QStringLiteral("?ukasiewicz") : surname),
             qPrintable(text));
    // The scratch "list.txt" asks nobody: the old page where it fits, UTF-8 where it does not.
    const QByteArray list = fileBytes(scratch("list.txt"));
    QCOMPARE(list.startsWith("\xEF\xBB\xBF"), answer >= 0);
    if (answer >= 0)
        QVERIFY(QString::fromUtf8(list).contains(surname));
}

namespace {

// A long list's row as it reads: R00001 for the first.
QString rowName(int r)
{
    return QStringLiteral("R%1").arg(r, 5, 10, QLatin1Char('0'));
}

PrintGrid::List longList(int rows)
{
    PrintGrid::List list;
    for (const char *c : {"Κωδικός", "Επώνυμο", "Τηλέφωνο"})
        list.columns.append({QString::fromUtf8(c), 1400, PrintGrid::Align::Left});
    list.rows.reserve(rows);
    for (int r = 1; r <= rows; ++r)
        list.rows.append(
            {{rowName(r), QStringLiteral("Παπαδόπουλος"), QStringLiteral("2310 123456")}, {}});
    return list;
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// Ten thousand rows to PDF: the progress window counts pages while events run, every row is
// printed once, the pages run on from one another, and memory stays far below a whole layout.
void tst_frmPrint::longListPrintsPageByPage()
{
    constexpr int rows = 10000;
    showList(QStringLiteral("Λίστα επαφών"), longList(rows));
    const QString pdf = m_out->filePath(QStringLiteral("long.pdf"));
    QStringList headings;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&headings] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmPGB") && w->isVisible())
                if (auto *h = w->findChild<QLabel *>(QStringLiteral("lblHeader")))
                    if (headings.isEmpty() || headings.last() != h->text())
                        headings << h->text();
    });
    watch.start(0);
    const long before = peakRssKb();
    m_home->ui().pushFile(pdf);
    click("cmdPrintToFile");
    watch.stop();
    const long grownMb = (peakRssKb() - before) / 1024;
    QVERIFY2(m_home->ui().messages().isEmpty(), qPrintable(m_home->ui().messages().value(0).text));

    const int pages = Support::pdfPages(pdf);
    QVERIFY2(pages > 100, qPrintable(QString::number(pages)));
    // The progress window counted the pages as they were drawn and as they went out (it shows
    // the latest count at each of its turns).
    const QRegularExpression drawing(QStringLiteral("^Σελίδα \\d+ από %1$").arg(pages));
    QVERIFY2(!headings.filter(drawing).isEmpty(), qPrintable(headings.join(u'|')));
    const QRegularExpression sending(
        QStringLiteral("^Στον εκτυπωτή: σελίδα \\d+ από %1$").arg(pages));
    QVERIFY2(!headings.filter(sending).isEmpty(), qPrintable(headings.join(u'|')));

    const QString text = Support::pdfText(pdf);
    const QStringList sheets = text.split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(sheets.size(), pages);
    QSet<QString> seen;
    int firstPage = 0;
    for (int i = 0; i < pages; ++i) {
        QVERIFY2(sheets.at(i).contains(QStringLiteral("Σελίδα %1").arg(i + 1)),
                 qPrintable(sheets.at(i)));
        const QRegularExpression key(QStringLiteral("\\bR\\d{5}\\b"));
        int onPage = 0;
        for (auto m = key.globalMatch(sheets.at(i)); m.hasNext();) {
            QVERIFY(!seen.contains(m.peekNext().captured()));
            seen.insert(m.next().captured());
            ++onPage;
        }
        if (i == 0)
            firstPage = onPage;
        else if (i + 1 < pages) // later pages hold one row more than the first
            QCOMPARE(onPage, firstPage + 1);
    }
    QCOMPARE(seen.size(), rows);
    // Generous for the sanitizers; laying the whole list out at once took gigabytes.
    QVERIFY2(grownMb < 250, qPrintable(QStringLiteral("%1 MB").arg(grownMb)));
}

void tst_frmPrint::cancelAfterTheFirstPagesLeavesNoFile()
{
    showList(QStringLiteral("Λίστα επαφών"), longList(2000));
    const QString pdf = m_out->filePath(QStringLiteral("cancelled.pdf"));
    QTimer watch;
    bool pressed = false;
    connect(&watch, &QTimer::timeout, this, [&pressed] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("frmPGB") || !w->isVisible() || pressed)
                continue;
            // Once the pages are counted, while they are drawn or go out.
            auto *h = w->findChild<QLabel *>(QStringLiteral("lblHeader"));
            if (h && h->text().contains(QStringLiteral(" από "))) {
                // The list window stays while its job runs.
                frmPrint::instance()->close();
                Support::child<QPushButton>(w, QStringLiteral("cmdCancel"))->click();
                pressed = true;
            }
        }
    });
    watch.start(0);
    m_home->ui().pushFile(pdf);
    click("cmdPrintToFile");
    watch.stop();
    QVERIFY(pressed);
    QVERIFY(!QFileInfo::exists(pdf));
    QVERIFY(QDir(m_out->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(m_home->ui().messages().isEmpty());
    QVERIFY(frmPrint::instance() && frmPrint::instance()->isVisible());
    // And the window works on: the next job prints.
    m_home->ui().pushFile(pdf);
    click("cmdPrintToFile");
    QVERIFY(Support::pdfPages(pdf) > 10);
}

namespace {

// A list with every kind of cell the page escapes and the text quotes: markup, quotes, commas,
// line breaks, blank cells, a blank caption, Greek, rows shorter than the columns and, when
// `foreign`, letters Windows-1253 lacks.
PrintGrid::List fixtureList(int rows, bool foreign)
{
    PrintGrid::List list;
    for (const char *c : {"Επώνυμο", "  ", "Σημείωση <i>", "Ποσό, €"})
        list.columns.append({QString::fromUtf8(c), 1400, PrintGrid::Align::Left});
    const QStringList cells{
        QStringLiteral("<b>Α&Ω</b>"), QStringLiteral("Οδός \"Ελπίδος\", 5\nΑθήνα"),
        QStringLiteral("  "),         QString(),
        QStringLiteral("=1+2"),       QStringLiteral("Ωρολογάς 'Γ'"),
        QStringLiteral("1.234,50 €"), QStringLiteral("ά έ ή ί ό ύ ώ ϊ ϋ ΐ ΰ ς")};
    for (int r = 0; r < rows; ++r) {
        QStringList texts;
        for (int c = 0; c < 4; ++c)
            texts << cells.at((r * 3 + c) % cells.size()) +
                         (c == 0 ? QString::number(r) : QString());
        if (foreign && r % 500 == 1)
            texts[2] = QStringLiteral("Łukasiewicz Иван");
        if (r % 7 == 6)
            texts.removeLast();
        list.rows.append({texts, {}});
    }
    return list;
}

// The list as a model shows it, for a view sent to the window.
void fillModel(QStandardItemModel &model, const PrintGrid::List &list)
{
    QStringList captions;
    for (const auto &c : list.columns)
        captions << c.text;
    model.setColumnCount(int(captions.size()));
    model.setHorizontalHeaderLabels(captions);
    for (const auto &row : list.rows) {
        QList<QStandardItem *> items;
        for (const QString &t : row.texts)
            items << new QStandardItem(t);
        model.appendRow(items);
    }
}

QString sha1(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// Files of the data folder, the hidden ones included.
QStringList scratchFiles()
{
    return QDir(frmPrint::scratchFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// "test.html" and "list.txt" byte for byte as the program wrote them when it made the page and
// the text whole in memory (their hashes were taken then), from a list and from a view.
void tst_frmPrint::filesAsTheyWereWritten_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("foreign");
    QTest::addColumn<bool>("fromView");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");
    QTest::newRow("3 rows") << 3 << false << false << "5166f4b75c3941692ad07f1a108fc3ea8400424f"
                            << "ffdfe2cd26a49717475937b85afbc4e0ac44db1c";
    QTest::newRow("3 rows, foreign letters")
        << 3 << true << false << "d9b9d6ac49bc0669ec2f273db68e8876a6c66f69"
        << "360563656be46d0753e7c2b5b63051ef6b4ed0c8";
    QTest::newRow("4000 rows") << 4000 << false << false
                               << "3163688297fee1ff2d217837e488816de5252706"
                               << "5a8a15139d30d69fe5873791f1f007b76f41e770";
    QTest::newRow("4000 rows, foreign letters, from a view")
        << 4000 << true << true << "b6c444444809fc4c199e40074d03e3c9b62a7994"
        << "ee6a287b87383f8f2b8790770461abefce982d27";
}

void tst_frmPrint::filesAsTheyWereWritten()
{
    QFETCH(int, rows);
    QFETCH(bool, foreign);
    QFETCH(bool, fromView);
    QFETCH(QString, page);
    QFETCH(QString, text);
    for (const auto &[key, value] :
         {std::pair{"Name", "Ιατρείο <Παππά> & Υιοί"}, std::pair{"Address", "Ακαδημίας 1, Αθήνα"},
          std::pair{"Phone", "210 \"1\""}, std::pair{"Email", "a@b.gr"}})
        Settings::set(QStringLiteral("Settings"), QString::fromLatin1(key),
                      QString::fromUtf8(value));
    const PrintGrid::List list = fixtureList(rows, foreign);
    const QString title = QStringLiteral("Λίστα \"επαφών\" <1> & Co");
    QStandardItemModel model;
    QTableView view;
    if (fromView) {
        fillModel(model, list);
        view.setModel(&model);
        showList(title, view);
    } else {
        showList(title, list);
    }
    QCOMPARE(sha1(fileBytes(scratch("test.html"))), page);
    QCOMPARE(sha1(fileBytes(scratch("list.txt"))), text);
    QCOMPARE(scratchFiles(), (QStringList{"list.txt", "test.html"}));
    // The window keeps the list it was sent: the page saved again is the same.
    const QString saved = m_out->filePath(QStringLiteral("saved.html"));
    m_home->ui().pushFile(saved);
    click("cmdPrintToFile");
    QCOMPARE(sha1(fileBytes(saved)), page);
}

// Cancel while a long list is made: the window shows the list it had, and both files of that
// list stay as they were, with nothing left beside them.
void tst_frmPrint::cancelledListLeavesWindowAndFiles()
{
    showList(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Παλιός")));
    const QByteArray page = fileBytes(scratch("test.html"));
    const QByteArray text = fileBytes(scratch("list.txt"));
    Support::cancelWhenProgressShows(this, 20);
    showList(QStringLiteral("Λίστα επαφών"), longList(200000));
    QCOMPARE(fileBytes(scratch("test.html")), page);
    QCOMPARE(fileBytes(scratch("list.txt")), text);
    QCOMPARE(scratchFiles(), (QStringList{"list.txt", "test.html"}));
    QVERIFY(previewText().contains(QStringLiteral("Παλιός")));
    QVERIFY(PrintGrid::gListCsv.text().contains(QStringLiteral("Παλιός")));
    QVERIFY(m_home->ui().messages().isEmpty());
    // The text saved is still the list shown.
    const QString target = m_out->filePath(QStringLiteral("after.txt"));
    m_home->ui().pushFile(target);
    click("cmdTotxt");
    QCOMPARE(fileBytes(target), text);
}

namespace {

// The process's file size limit lowered while it lives, the signal a write past it raises
// ignored; both as they were after.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
        : m_signal(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_limit);
        rlimit room = m_limit;
        room.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &room) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    [[nodiscard]] bool set() const { return m_set; }

private:
    void (*m_signal)(int);
    rlimit m_limit{};
    bool m_set = false;
};

} // namespace

// A disk that takes only part of the page (a file size limit): the user is told, and neither
// file is left, old or new, nor anything beside them.
void tst_frmPrint::failedWriteLeavesNeitherFile()
{
    showList(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Παλιός")));
    QCOMPARE(scratchFiles(), (QStringList{"list.txt", "test.html"}));
    m_home->ui().clearRecords();
    {
        const FileSizeLimit room(64 * 1024);
        QVERIFY(room.set());
        showList(QStringLiteral("Λίστα επαφών"), longList(3000));
    }
    const bool told = m_home->ui().messages().size() == 1 &&
                      m_home->ui().lastMessage().text.contains(QStringLiteral("test.html"));
    // The preview's last row.
    const bool shown = previewText().contains(rowName(PrintGrid::previewRowLimit));
    QVERIFY(told && shown && scratchFiles().isEmpty());
    QCOMPARE(scratchFiles(), QStringList());
}

// A list of a few thousand rows sent from its view: the window's events never wait long, from
// the click to the preview.
void tst_frmPrint::windowStaysLiveWhileAListIsMade()
{
    showList(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Πρώτος")));
    QStandardItemModel model;
    fillModel(model, longList(8000));
    QTableView view;
    view.setModel(&model);
    const qint64 idle = Support::idleGapMs();
    const Support::EventGap gap;
    showList(QStringLiteral("Λίστα επαφών"), view);
    const Support::Wait longest = gap.longest();
    QVERIFY(previewText().contains(rowName(PrintGrid::previewRowLimit)));
    QVERIFY(fileBytes(scratch("test.html")).contains("R08000"));
    QString why;
    QVERIFY2(Support::liveAsIdle(longest, idle, &why), qPrintable(why));
}

// A long list's page is laid out once, at the width it stays at: the preview's room for its
// text never narrows once it has a page, as a scroll bar appearing would make it (and lay every
// cell of the table out again).
void tst_frmPrint::previewIsLaidOutAtOneWidth()
{
    showList(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Πρώτος")));
    auto *browse = Support::child<QTextBrowser>(frmPrint::instance(), QStringLiteral("Browse"));
    QVERIFY(browse);
    struct Widths : QObject
    {
        int changed = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Resize) {
                const auto *resize = static_cast<QResizeEvent *>(event);
                changed += resize->oldSize().isValid() &&
                           resize->oldSize().width() != resize->size().width();
            }
            return false;
        }
    } widths;
    browse->viewport()->installEventFilter(&widths);
    const int before = browse->viewport()->width();
    showList(QStringLiteral("Λίστα επαφών"), longList(PrintGrid::previewRowLimit + 10));
    QCoreApplication::processEvents();
    QVERIFY(previewText().contains(rowName(PrintGrid::previewRowLimit)));
    QVERIFY(browse->verticalScrollBar()->maximum() > 0);
    QCOMPARE(widths.changed, 0);
    QCOMPARE(browse->viewport()->width(), before);
}

QTEST_MAIN(tst_frmPrint)
#include "tst_frmPrint.moc"
