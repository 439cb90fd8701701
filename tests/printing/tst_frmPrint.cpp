#include "platform/Settings.h"
#include "printing/frmPrint.h"
#include "support/ScriptedUi.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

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

private:
    std::unique_ptr<QTemporaryDir> m_out;
};

void tst_frmPrint::listTxtHoldsTheGreekCodePageText()
{
    frmPrint::PrintGrid(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Ωρολογάς")));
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
    frmPrint::PrintGrid(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Άλφα")));
    frmPrint *first = frmPrint::instance();
    frmPrint::PrintGrid(QStringLiteral("Κατάσταση Φαρμάκων"), contacts(QStringLiteral("Βήτα")));
    QCOMPARE(frmPrint::instance(), first);
    QVERIFY(previewText().contains(QStringLiteral("Βήτα")));
    QVERIFY(!previewText().contains(QStringLiteral("Άλφα")));
    QVERIFY(previewText().contains(QStringLiteral("Κατάσταση Φαρμάκων")));
    QVERIFY(!fileBytes(scratch("list.txt")).contains("\xA2\xeb\xf6\xe1"));
}

void tst_frmPrint::savedTextEqualsListTxt()
{
    frmPrint::PrintGrid(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Γάμμα, Δέλτα")));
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
    frmPrint::PrintGrid(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Έψιλον")));
    m_home->ui().pushFile(QString());
    click("cmdTotxt");
    m_home->ui().pushFile(QString());
    click("cmdPrintToFile");
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 0);
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_frmPrint::unwritableFolderSaysSoAndShowsNoStalePage()
{
    frmPrint::PrintGrid(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Παλιός")));
    QVERIFY(fileBytes(scratch("list.txt")).size() > 0);
    // A folder in place of the file: nothing can be written there.
    QVERIFY(QFile::remove(scratch("list.txt")));
    QVERIFY(QDir().mkpath(scratch("list.txt")));
    frmPrint::PrintGrid(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Νέος")));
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
    frmPrint::PrintGrid(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("Ζωγράφος")));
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
    frmPrint::PrintGrid(QStringLiteral("Λίστα επαφών"), contacts(QStringLiteral("<Ήτα> & Θήτα")));
    const QString html = m_out->filePath(QStringLiteral("page.html"));
    m_home->ui().pushFile(html);
    click("cmdPrintToFile");
    const QByteArray bytes = fileBytes(html);
    QVERIFY(bytes.contains("charset=utf-8"));
    QVERIFY(bytes.contains(QStringLiteral("&lt;Ήτα&gt; &amp; Θήτα").toUtf8()));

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
    frmPrint::PrintGrid(QStringLiteral("Κατάσταση Φαρμάκων"), tree);
    QVERIFY(fileBytes(scratch("list.txt")).startsWith("\"\xd6\xdc\xf1\xec\xe1\xea\xef\""));
    QVERIFY(previewText().contains(QStringLiteral("Ασπιρίνη")));

    QStandardItemModel model(0, 1);
    model.setHorizontalHeaderLabels({QStringLiteral("Όρος")});
    model.appendRow(new QStandardItem(QStringLiteral("Κεφαλαλγία")));
    QTableView view;
    view.setModel(&model);
    frmPrint::PrintGrid(QStringLiteral("Κατάσταση Ορολογιών Medra"), view);
    QVERIFY(previewText().contains(QStringLiteral("Κεφαλαλγία")));
    QVERIFY(!previewText().contains(QStringLiteral("Ασπιρίνη")));
}

QTEST_MAIN(tst_frmPrint)
#include "tst_frmPrint.moc"
