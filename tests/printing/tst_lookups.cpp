// The drug list, the MedDRA dictionary and the card text search: what a search finds, sorting by
// a header, printing, opening a card and the widths shared with the contacts list.
#include "core/Hooks.h"
#include "core/MainMod.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "printing/frmList3.h"
#include "printing/frmList4.h"
#include "printing/frmList5.h"
#include "printing/frmPrint.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

class tst_lookups : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void search_data();
    void search();
    void headerSortsTheCardsByCategoryCode();
    void printAndOpenTheCard();
    void widthsAreSharedWithTheContactsList();

private:
    [[nodiscard]] static LookupWindow *open(int member);
    [[nodiscard]] static QStringList firstColumn(const LookupWindow *w);
};

void tst_lookups::init()
{
    startFixture();
    MainMod::gDataPath = m_data->folder();
    const QString drug = QStringLiteral("INSERT INTO farmaka VALUES (?,?,?,?)");
    const QVariant null;
    QVERIFY(m_data->exec(drug, {QStringLiteral("Depon"), QStringLiteral("Bristol"),
                                QStringLiteral("Πόνος"), QStringLiteral("Παρακεταμόλη")}));
    QVERIFY(m_data->exec(drug, {QStringLiteral("Ασπιρίνη"), QStringLiteral("Bayer"),
                                QStringLiteral("Πυρετός 100%"), null}));
    QVERIFY(m_data->exec(drug, {QStringLiteral("O'Brien"), QStringLiteral("X_Y"), null, null}));
    const QString term = QStringLiteral("INSERT INTO MEDRA VALUES (?,?,?,?,?,?)");
    QVERIFY(m_data->exec(term, {QStringLiteral("10019211"), QStringLiteral("Headache"),
                                QStringLiteral("Κεφαλαλγία"), QStringLiteral("10029205"),
                                QStringLiteral("Nervous system disorders"),
                                QStringLiteral("Διαταραχές του νευρικού συστήματος")}));
    QVERIFY(m_data->exec(term, {QStringLiteral("10037660"), QStringLiteral("Pyrexia"),
                                QStringLiteral("Πυρεξία"), QStringLiteral("10018065"),
                                QStringLiteral("General disorders"),
                                QStringLiteral("Γενικές διαταραχές")}));
    QVERIFY(m_data->exec(QStringLiteral(
        "INSERT INTO CardKategory (Code, Description, payable) VALUES (2, 'Πελάτες', 0)")));
    const QString card = QStringLiteral("INSERT INTO Cards (code, επωνυμο, ονομα, category, "
                                        "ΚΕΙΜΕΝΟ3, ΚΕΙΜΕΝΟ6) VALUES (?,?,?,?,?,?)");
    QVERIFY(m_data->exec(card, {1, QStringLiteral("Άλφα"), QStringLiteral("Ζωή"), 2,
                                QStringLiteral("Αλλεργία στην πενικιλίνη"), null}));
    QVERIFY(m_data->exec(card, {2, QStringLiteral("Βήτα"), QStringLiteral("Άννα"), 99, null,
                                QStringLiteral("ΑΛΛΕΡΓΙΑ 50%")}));
    QVERIFY(
        m_data->exec(card, {3, QStringLiteral("Γάμμα"), QStringLiteral("Ελένη"), 1, null, null}));
}

void tst_lookups::cleanup()
{
    finishFixture();
}

LookupWindow *tst_lookups::open(int member)
{
    switch (member) {
    case 3:
        return frmList3::bringForward();
    case 4:
        return frmList4::bringForward();
    default:
        return frmList5::bringForward();
    }
}

QStringList tst_lookups::firstColumn(const LookupWindow *w)
{
    const auto *view = Support::child<QTreeWidget>(w, QStringLiteral("ListView1"));
    QStringList list;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        list << view->topLevelItem(i)->text(0);
    return list;
}

void tst_lookups::search_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    const QStringList allDrugs{QStringLiteral("Depon"), QStringLiteral("O'Brien"),
                               QStringLiteral("Ασπιρίνη")};
    QTest::newRow("drugs, empty text") << 3 << QString() << allDrugs;
    QTest::newRow("drugs, a quote")
        << 3 << QStringLiteral("'b") << QStringList{QStringLiteral("O'Brien")};
    QTest::newRow("drugs, Greek case and accents")
        << 3 << QStringLiteral("ΠΥΡΕΤΟΣ") << QStringList{QStringLiteral("Ασπιρίνη")};
    QTest::newRow("drugs, active substance")
        << 3 << QStringLiteral("παρακεταμολη") << QStringList{QStringLiteral("Depon")};
    QTest::newRow("drugs, % typed literally")
        << 3 << QStringLiteral("%") << QStringList{QStringLiteral("Ασπιρίνη")};
    QTest::newRow("drugs, _ typed literally")
        << 3 << QStringLiteral("_") << QStringList{QStringLiteral("O'Brien")};
    QTest::newRow("drugs, nothing") << 3 << QStringLiteral("xyz") << QStringList{};
    QTest::newRow("MedDRA, English term")
        << 4 << QStringLiteral("headache") << QStringList{QStringLiteral("10019211")};
    QTest::newRow("MedDRA, Greek class")
        << 4 << QStringLiteral("νευρικου") << QStringList{QStringLiteral("10019211")};
    QTest::newRow("MedDRA, class code")
        << 4 << QStringLiteral("10018065") << QStringList{QStringLiteral("10037660")};
    QTest::newRow("card texts, Greek case")
        << 5 << QStringLiteral("αλλεργια")
        << QStringList{QStringLiteral("Άλφα"), QStringLiteral("Βήτα")};
    // A card with no free text is never found.
    QTest::newRow("card texts, empty text")
        << 5 << QString() << QStringList{QStringLiteral("Άλφα"), QStringLiteral("Βήτα")};
    QTest::newRow("card texts, % typed literally")
        << 5 << QStringLiteral("50%") << QStringList{QStringLiteral("Βήτα")};
}

void tst_lookups::search()
{
    QFETCH(int, member);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    LookupWindow *w = open(member);
    QVERIFY(firstColumn(w).isEmpty());
    auto *box = Support::child<QLineEdit>(w, QStringLiteral("Text1"));
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(firstColumn(w), found);
}

void tst_lookups::headerSortsTheCardsByCategoryCode()
{
    LookupWindow *w = open(5);
    Support::child<QLineEdit>(w, QStringLiteral("Text1"))->setText(QStringLiteral("α"));
    auto *view = Support::child<QTreeWidget>(w, QStringLiteral("ListView1"));
    view->header()->sectionClicked(1); // by first name: Άννα before Ζωή
    QCOMPARE(firstColumn(w), (QStringList{QStringLiteral("Βήτα"), QStringLiteral("Άλφα")}));
    view->header()->sectionClicked(2); // by code 2 before 99, not by the description
    QCOMPARE(firstColumn(w), (QStringList{QStringLiteral("Άλφα"), QStringLiteral("Βήτα")}));
    // A category with no row shows an empty cell.
    QCOMPARE(view->topLevelItem(0)->text(2), QStringLiteral("Πελάτες"));
    QCOMPARE(view->topLevelItem(1)->text(2), QString());
}

void tst_lookups::printAndOpenTheCard()
{
    QList<qint64> shown;
    Hooks::showCardInWindow.set([&shown](qint64 code, bool) { shown << code; });
    LookupWindow *w = open(5);
    QTest::mouseClick(Support::child<QToolButton>(w, QStringLiteral("lblClick_0")), Qt::LeftButton);
    auto *view = Support::child<QTreeWidget>(w, QStringLiteral("ListView1"));
    view->setCurrentItem(view->topLevelItem(1));
    view->itemDoubleClicked(view->topLevelItem(1), 0);
    QCOMPARE(shown, QList<qint64>{2});

    LookupWindow *drugs = open(3);
    QTest::mouseClick(Support::child<QToolButton>(drugs, QStringLiteral("lblClick_0")),
                      Qt::LeftButton);
    QTest::mouseClick(Support::child<QToolButton>(drugs, QStringLiteral("lblClick_1")),
                      Qt::LeftButton);
    QVERIFY(frmPrint::instance());
    const QString page =
        Support::child<QTextBrowser>(frmPrint::instance(), QStringLiteral("Browse"))->toPlainText();
    QVERIFY(page.contains(QStringLiteral("Κατάσταση Φαρμάκων")));
    QVERIFY(page.contains(QStringLiteral("Παρακεταμόλη")));
}

void tst_lookups::widthsAreSharedWithTheContactsList()
{
    Settings::set(QStringLiteral("lvList"), QStringLiteral("πολη"), 2400);
    LookupWindow *w = open(5);
    auto *view = Support::child<QTreeWidget>(w, QStringLiteral("ListView1"));
    QCOMPARE(view->columnWidth(4), Twips::toPx(2400));
    view->setColumnWidth(6, Twips::toPx(3000));
    QTest::mouseClick(Support::child<QToolButton>(w, QStringLiteral("lblClick_2")), Qt::LeftButton);
    QCOMPARE(Settings::getInt(QStringLiteral("lvList"), QStringLiteral("επαγγελμα"), 0),
             Twips::fromPx(Twips::toPx(3000)));
}

QTEST_MAIN(tst_lookups)
#include "tst_lookups.moc"
