/*
 * Checks the test support itself. Inside its scope, `TestHome` gives a fresh home with its own
 * data folder and settings file, a Greek default locale, a fixed day for `ui().today()`, and
 * scripted dialog answers. When it goes out of scope, HOME is restored and the folder removed.
 * `Support` finds child widgets by object name and pulls text out of PDF files.
 */
#include "platform/Settings.h"
#include "platform/UiServices.h"
#include "support/Support.h"
#include "support/TestHome.h"

#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTest>

class tst_harness : public QObject
{
    Q_OBJECT

private slots:
    void homeIsFreshAndRestored();
    void unusedAnswersFail();
    void findsControlsByName();
    void readsPdfText();
};

// Two homes in a row must not share settings: a value written in the first reads back as the
// default in the second.
void tst_harness::homeIsFreshAndRestored()
{
    const QByteArray oldHome = qgetenv("HOME");
    QString dataFolder;
    QString settingsFile;
    {
        TestHome home;
        dataFolder = home.dataFolder();
        QVERIFY(dataFolder.startsWith(home.path() + QLatin1Char('/')));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), dataFolder);
        QVERIFY(QFileInfo(dataFolder).isDir());
        settingsFile = Settings::userFile();
        QCOMPARE(settingsFile, home.userSettingsFile());
        Settings::set(QStringLiteral("StartUp"), QStringLiteral("x"), 1);
        QCOMPARE(QLocale().language(), QLocale::Greek);
        QCOMPARE(ui().today(), QDate(2024, 3, 15));
    }
    QCOMPARE(qgetenv("HOME"), oldHome);
    QVERIFY(!QFileInfo::exists(dataFolder));
    // The settings path follows HOME, so it changes once the home is gone.
    QVERIFY(Settings::userFile() != settingsFile);
    {
        TestHome again;
        QCOMPARE(Settings::getInt(QStringLiteral("StartUp"), QStringLiteral("x"), 0), 0);
    }
}

void tst_harness::unusedAnswersFail()
{
    auto home = std::make_unique<TestHome>();
    home->ui().pushAnswer(MsgAnswer::Yes);
    home->ui().pushFile(QString());
    QCOMPARE(home->ui().pendingDescription(), QStringLiteral("1 message answer(s), 1 file(s)"));
    // The failure comes from destroying the home while scripted answers are still unused;
    // `Continue` lets the slot carry on past the expected failure.
    QEXPECT_FAIL("", "a scripted answer that no dialog took fails the test", Continue);
    home.reset();
}

void tst_harness::findsControlsByName()
{
    QWidget w;
    w.setObjectName(QStringLiteral("frmTest"));
    auto *edit = new QLineEdit(&w);
    edit->setObjectName(QStringLiteral("txtName"));
    QCOMPARE(Support::child<QLineEdit>(&w, QStringLiteral("txtName")), edit);
    // The expected failure is raised inside `Support::child` when the name is not found.
    QEXPECT_FAIL("", "a missing control fails the test with its name", Continue);
    QVERIFY(!Support::child<QLineEdit>(&w, QStringLiteral("txtMissing")));
}

void tst_harness::readsPdfText()
{
    TestHome home;
    const QString pdf = home.file(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    {
        QPainter p(&printer);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        // Greek text checks that the extracted text keeps characters outside Latin-1.
        p.drawText(QPointF(100, 200), QStringLiteral("Καρτέλα πελάτη: Παπαδόπουλος"));
    }
    QVERIFY(Support::pdfText(pdf).contains(QStringLiteral("Καρτέλα πελάτη: Παπαδόπουλος")));
    // A file that does not exist gives empty text.
    QVERIFY(Support::pdfText(home.file(QStringLiteral("none.pdf"))).isEmpty());
}

QTEST_MAIN(tst_harness)
#include "tst_harness.moc"
