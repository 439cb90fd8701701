// The label window: its openers and modes, the layout checks, one print job a sheet in
// postcode order, the lines of a label, and a sheet printed to PDF.
#include "core/MainMod.h"
#include "platform/RecordingSurface.h"
#include "platform/Settings.h"
#include "printing/frmLabels.h"
#include "printing/frmList.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class tst_frmLabels : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void setupModeStoresTheLayoutAndPrintsNothing();
    void checks_data();
    void checks();
    void oneJobASheetInPostcodeOrder();
    void optionalLinesTakeNoPlace();
    void eachOpeningTakesTheFilterAnew();
    void unusableStoredLayoutGivesWayToDefaults();
    void sheetPrintedToPdf();
    void queryCardsWithBoundValues();

private:
    void card(int code, const QString &surname, const QVariant &postCode, const QString &city);
    void recordJobs();
    void print(const QString &city = {});
    [[nodiscard]] frmLabels *window() const;

    QList<std::shared_ptr<const RecordingSurface::Log>> m_jobs;
};

void tst_frmLabels::init()
{
    startFixture();
    MainMod::gDataPath = m_data->folder();
    m_jobs.clear();
}

void tst_frmLabels::cleanup()
{
    PrintJobs::setFactory({});
    finishFixture();
}

void tst_frmLabels::card(int code, const QString &surname, const QVariant &postCode,
                         const QString &city)
{
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO Cards (code, επωνυμο, ονομα, εταιρια, επαγγελμα, διευθυνση, "
                       "περιοχη, ταχ_κωδ, πολη, τηλεφωνο1) VALUES (?,?,?,?,?,?,?,?,?,?)"),
        {code, surname, QStringLiteral("Όνομα"), QStringLiteral("Εταιρία"),
         QStringLiteral("Επάγγελμα"), QStringLiteral("Οδός %1").arg(code),
         QStringLiteral("Περιοχή"), postCode, city, QStringLiteral("210")}));
}

void tst_frmLabels::recordJobs()
{
    PrintJobs::setFactory([this](const QString &) {
        auto s = std::make_unique<RecordingSurface>(11906, 16838);
        m_jobs << s->log();
        return s;
    });
}

frmLabels *tst_frmLabels::window() const
{
    return qobject_cast<frmLabels *>(WindowFixture::topLevel(QStringLiteral("frmLabels")));
}

void tst_frmLabels::print(const QString &city)
{
    // The contacts list's hand-over, as its labels button writes it.
    Settings::set(QStringLiteral("PrintList"), QStringLiteral("SqlWhr3"), city);
    frmLabels::bringForward(frmLabels::Mode::ContactsList);
    QVERIFY(window());
    QTest::mouseClick(Support::child<QPushButton>(window(), QStringLiteral("cmdPrint")),
                      Qt::LeftButton);
}

void tst_frmLabels::setupModeStoresTheLayoutAndPrintsNothing()
{
    card(1, QStringLiteral("Άλφα"), QStringLiteral("11111"), QStringLiteral("Αθήνα"));
    recordJobs();
    frmLabels *w = frmLabels::bringForward(frmLabels::Mode::Setup);
    auto *button = Support::child<QPushButton>(w, QStringLiteral("cmdPrint"));
    QCOMPARE(button->text(), QStringLiteral("Ενημέρωση"));
    QCOMPARE(Support::child<QLineEdit>(w, QStringLiteral("txtFontName"))->text(),
             QStringLiteral("Arial Greek"));
    Support::child<QLineEdit>(w, QStringLiteral("txtCol"))->setText(QStringLiteral("2"));
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(!window());
    QVERIFY(m_jobs.isEmpty());
    QCOMPARE(Settings::get(QStringLiteral("Labels"), QStringLiteral("Col"), {}),
             QStringLiteral("2"));
    QCOMPARE(Settings::get(QStringLiteral("Labels"), QStringLiteral("Row"), {}),
             QStringLiteral("8"));
}

void tst_frmLabels::checks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // its end; empty: it passes
    QTest::newRow("start column equal to columns") << "txtColSt"
                                                   << "3" << QString();
    QTest::newRow("start column beyond") << "txtColSt"
                                         << "4" << QStringLiteral("αριθμός στηλών (3)");
    QTest::newRow("empty columns") << "txtCol"
                                   << "" << QStringLiteral("περισσότερες απο 0!");
    QTest::newRow("start row 0") << "txtRowSt"
                                 << "0" << QStringLiteral("αριθμός γραμμών (8)");
    QTest::newRow("no paper height") << "txtPaperHeight"
                                     << "0" << QStringLiteral("μεγαλύτερο απο 0!");
}

void tst_frmLabels::checks()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    frmLabels *w = frmLabels::bringForward(frmLabels::Mode::Setup);
    auto *edit = Support::child<QLineEdit>(w, box);
    edit->setText(text);
    QTest::mouseClick(Support::child<QPushButton>(w, QStringLiteral("Command1")), Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(m_home->ui().messages().isEmpty());
        return;
    }
    QCOMPARE(m_home->ui().messages().size(), 1);
    QVERIFY(m_home->ui().messages().first().text.endsWith(message));
    QCOMPARE(m_home->ui().messages().first().icon, MsgIcon::Critical);
    QCOMPARE(edit->selectedText(), text);
}

void tst_frmLabels::oneJobASheetInPostcodeOrder()
{
    for (int i = 1; i <= 30; ++i)
        card(i, QStringLiteral("Κάρτα %1").arg(i, 2, 10, QLatin1Char('0')),
             QStringLiteral("%1").arg(99000 - i), QStringLiteral("Αθήνα"));
    recordJobs();
    print();
    QTRY_VERIFY(!window());
    QCOMPARE(m_jobs.size(), 2);
    QVERIFY(m_jobs.at(0)->ended && m_jobs.at(1)->ended);
    // The lowest postcode first, at the sheet's first label; 24 on the first sheet.
    const RecordingSurface::Op *first = m_jobs.at(0)->find(QStringLiteral("Κάρτα 30 Όνομα"));
    QVERIFY(first);
    QCOMPARE(first->rect.topLeft(), QPointF(150, 150));
    QVERIFY(m_jobs.at(0)->find(QStringLiteral("Κάρτα 07 Όνομα")));
    const RecordingSurface::Op *next = m_jobs.at(1)->find(QStringLiteral("Κάρτα 06 Όνομα"));
    QVERIFY(next);
    QCOMPARE(next->rect.topLeft(), QPointF(150, 150));
    QVERIFY(m_jobs.at(1)->find(QStringLiteral("Τ.Κ. 98999")));
}

void tst_frmLabels::optionalLinesTakeNoPlace()
{
    card(1, QStringLiteral("Άλφα"), QVariant(), QStringLiteral("Αθήνα"));
    recordJobs();
    frmLabels *w = frmLabels::bringForward(frmLabels::Mode::ContactsList);
    Support::child<QCheckBox>(w, QStringLiteral("Check2"))->setChecked(false);
    Support::child<QCheckBox>(w, QStringLiteral("Check4"))->setChecked(false);
    QTest::mouseClick(Support::child<QPushButton>(w, QStringLiteral("cmdPrint")), Qt::LeftButton);
    QCOMPARE(m_jobs.size(), 1);
    QStringList lines;
    for (const RecordingSurface::Op &op : m_jobs.at(0)->texts())
        lines << op.text;
    QCOMPARE(lines, (QStringList{QStringLiteral("Άλφα Όνομα"), QStringLiteral("Επάγγελμα"),
                                 QStringLiteral("Οδός 1"), QStringLiteral("Περιοχή"),
                                 QStringLiteral("Αθήνα")}));
    // No postcode: its line stays in place, empty, so the city is the sixth line.
    const double line = m_jobs.at(0)->find(QStringLiteral("Επάγγελμα"))->rect.top() - 150;
    QCOMPARE(m_jobs.at(0)->find(QStringLiteral("Αθήνα"))->rect.top(), 150 + 5 * line);
}

void tst_frmLabels::eachOpeningTakesTheFilterAnew()
{
    card(1, QStringLiteral("Άλφα"), QStringLiteral("1"), QStringLiteral("Αθήνα"));
    card(2, QStringLiteral("Βήτα"), QStringLiteral("2"), QStringLiteral("Πάτρα"));
    recordJobs();
    // Opened for one city, then brought forward for another before printing.
    Settings::set(QStringLiteral("PrintList"), QStringLiteral("SqlWhr3"), QStringLiteral("Αθήνα"));
    frmLabels::bringForward(frmLabels::Mode::Setup);
    print(QStringLiteral("Πάτρα"));
    QCOMPARE(m_jobs.size(), 1);
    QVERIFY(m_jobs.at(0)->find(QStringLiteral("Βήτα Όνομα")));
    QVERIFY(!m_jobs.at(0)->find(QStringLiteral("Άλφα Όνομα")));
}

void tst_frmLabels::unusableStoredLayoutGivesWayToDefaults()
{
    Settings::set(QStringLiteral("Labels"), QStringLiteral("Col"), QStringLiteral("0"));
    Settings::set(QStringLiteral("Labels"), QStringLiteral("PaperWidth"), QStringLiteral("99999"));
    frmLabels *w = frmLabels::bringForward(frmLabels::Mode::Setup);
    QCOMPARE(Support::child<QLineEdit>(w, QStringLiteral("txtCol"))->text(), QStringLiteral("3"));
    QCOMPARE(Support::child<QLineEdit>(w, QStringLiteral("txtPaperWidth"))->text(),
             QStringLiteral("11500"));
    // Refused at print as well, with the check's message, and nothing printed.
    card(1, QStringLiteral("Άλφα"), QStringLiteral("1"), QStringLiteral("Αθήνα"));
    recordJobs();
    frmLabels::bringForward(frmLabels::Mode::ContactsList);
    Support::child<QLineEdit>(w, QStringLiteral("txtRow"))->setText(QString());
    QTest::mouseClick(Support::child<QPushButton>(w, QStringLiteral("cmdPrint")), Qt::LeftButton);
    QVERIFY(m_jobs.isEmpty());
    QCOMPARE(m_home->ui().messages().size(), 1);
    QVERIFY(window());
}

void tst_frmLabels::sheetPrintedToPdf()
{
    card(1, QStringLiteral("Άλφα"), QStringLiteral("11111"), QStringLiteral("Αθήνα"));
    card(2, QStringLiteral("Βήτα"), QStringLiteral("22222"), QStringLiteral("Πάτρα"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("labels.pdf"));
    PrintJobs::setFactory([file](const QString &) { return PrintJobs::openPdf(file); });
    print();
    const QString text = Support::pdfText(file);
    QVERIFY2(text.contains(QStringLiteral("Άλφα Όνομα")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Τ.Κ. 22222")));
}

void tst_frmLabels::queryCardsWithBoundValues()
{
    card(1, QStringLiteral("Άλφα"), QStringLiteral("3"), QStringLiteral("Αθήνα"));
    card(2, QStringLiteral("Βήτα"), QStringLiteral("2"), QStringLiteral("Λ'Αρνακα"));
    card(3, QStringLiteral("Γάμμα"), QStringLiteral("1"), QStringLiteral("Πάτρα"));
    recordJobs();
    // A query as the query builder hands it over; the contacts list's hand-over plays no part.
    Settings::set(QStringLiteral("PrintList"), QStringLiteral("SqlWhr3"), QStringLiteral("Αθήνα"));
    frmLabels *w =
        frmLabels::bringForwardForQuery({QStringLiteral("πολη = ? OR πολη = ?"),
                                         {QStringLiteral("Λ'Αρνακα"), QStringLiteral("Πάτρα")}});
    QTest::mouseClick(Support::child<QPushButton>(w, QStringLiteral("cmdPrint")), Qt::LeftButton);
    QCOMPARE(m_jobs.size(), 1);
    QStringList names;
    for (const RecordingSurface::Op &op : m_jobs.at(0)->texts())
        if (op.text.endsWith(QStringLiteral(" Όνομα")))
            names << op.text;
    QCOMPARE(names, (QStringList{QStringLiteral("Γάμμα Όνομα"), QStringLiteral("Βήτα Όνομα")}));
    QVERIFY(!MainMod::gLabelsFromQuery);

    // An empty condition: every card, in postcode order.
    m_jobs.clear();
    w = frmLabels::bringForwardForQuery({});
    QTest::mouseClick(Support::child<QPushButton>(w, QStringLiteral("cmdPrint")), Qt::LeftButton);
    QCOMPARE(m_jobs.size(), 1);
    QCOMPARE(m_jobs.at(0)->texts().first().text, QStringLiteral("Γάμμα Όνομα"));
    QVERIFY(m_jobs.at(0)->find(QStringLiteral("Άλφα Όνομα")));
}

QTEST_MAIN(tst_frmLabels)
#include "tst_frmLabels.moc"
