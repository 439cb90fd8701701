// The drug list, the MedDRA dictionary and the card text search: what a search finds, sorting by
// a header, printing, opening a card and the widths shared with the contacts list.
#include "kit/OffThread.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "printing/frmList3.h"
#include "printing/frmList4.h"
#include "printing/frmList5.h"
#include "printing/frmPrint.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <functional>

// Each test opens one of three lookup windows over the fixture database that init fills. Search
// results are read from the window's tree view model.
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
    void longListFillsWholeAndYieldsToSearchAndClose();

private:
    [[nodiscard]] static LookupWindow *open(int member);
    [[nodiscard]] static QStringList firstColumn(const LookupWindow *w);
    [[nodiscard]] static QTreeView *view(const LookupWindow *w);
    [[nodiscard]] static QString text(const LookupWindow *w, int row, int column);
};

// Points MainMod::gDataPath at the fixture folder before any window opens, then seeds the tables.
// The drugs hold a quote, a percent sign, an underscore and a null substance, so searches can
// prove literal matching. Card 2 has category 99, which has no CardKategory row, and card 3 has no
// free text.
void tst_lookups::init()
{
    startFixture();
    MainMod::gDataPath = m_data->folder();
    const QString drug = QStringLiteral("INSERT INTO farmaka VALUES (?,?,?,?)");
    // A default QVariant binds as SQL NULL.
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

// Member 3 gives the drug list, 4 the MedDRA dictionary, and any other number the card text
// search, as the search rows use them.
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

// Every lookup window keeps its rows in the tree view named ListView1.
QTreeView *tst_lookups::view(const LookupWindow *w)
{
    return Support::child<QTreeView>(w, QStringLiteral("ListView1"));
}

// Reads display data through the model, so it sees what the view shows in that row and column.
// Out-of-range rows give an empty string.
QString tst_lookups::text(const LookupWindow *w, int row, int column)
{
    return view(w)->model()->index(row, column).data().toString();
}

QStringList tst_lookups::firstColumn(const LookupWindow *w)
{
    QStringList list;
    for (int i = 0; i < view(w)->model()->rowCount(); ++i)
        list << text(w, i, 0);
    return list;
}

// member picks the window, and text is typed into Text1. found is the whole first column after
// Return, in the order shown.
void tst_lookups::search_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    const QStringList allDrugs{QStringLiteral("Depon"), QStringLiteral("O'Brien"),
                               QStringLiteral("Ασπιρίνη")};
    // An empty text lists every drug, sorted by name.
    QTest::newRow("drugs, empty text") << 3 << QString() << allDrugs;
    QTest::newRow("drugs, a quote")
        << 3 << QStringLiteral("'b") << QStringList{QStringLiteral("O'Brien")};
    // Capitals without accents still match lower-case accented text.
    QTest::newRow("drugs, Greek case and accents")
        << 3 << QStringLiteral("ΠΥΡΕΤΟΣ") << QStringList{QStringLiteral("Ασπιρίνη")};
    QTest::newRow("drugs, active substance")
        << 3 << QStringLiteral("παρακεταμολη") << QStringList{QStringLiteral("Depon")};
    // % and _ are matched as characters, not as SQL wildcards: only the drug holding each one is
    // found.
    QTest::newRow("drugs, % typed literally")
        << 3 << QStringLiteral("%") << QStringList{QStringLiteral("Ασπιρίνη")};
    QTest::newRow("drugs, _ typed literally")
        << 3 << QStringLiteral("_") << QStringList{QStringLiteral("O'Brien")};
    QTest::newRow("drugs, nothing") << 3 << QStringLiteral("xyz") << QStringList{};
    QTest::newRow("MedDRA, English term")
        << 4 << QStringLiteral("headache") << QStringList{QStringLiteral("10019211")};
    QTest::newRow("MedDRA, Greek class")
        << 4 << QStringLiteral("νευρικου") << QStringList{QStringLiteral("10019211")};
    // A class code matches as text too, finding the term filed under it.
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

// The window opens with an empty list, and a search runs only when Return is pressed in the box.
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

// Return is never pressed here: clicking a header section runs the search with the box's text and
// sorts by that column.
void tst_lookups::headerSortsTheCardsByCategoryCode()
{
    LookupWindow *w = open(5);
    Support::child<QLineEdit>(w, QStringLiteral("Text1"))->setText(QStringLiteral("α"));
    view(w)->header()->sectionClicked(1); // by first name: Άννα before Ζωή
    QCOMPARE(firstColumn(w), (QStringList{QStringLiteral("Βήτα"), QStringLiteral("Άλφα")}));
    view(w)->header()->sectionClicked(2); // by code 2 before 99, not by the description
    QCOMPARE(firstColumn(w), (QStringList{QStringLiteral("Άλφα"), QStringLiteral("Βήτα")}));
    // A category with no row shows an empty cell.
    QCOMPARE(text(w, 0, 2), QStringLiteral("Πελάτες"));
    QCOMPARE(text(w, 1, 2), QString());
}

// The card hook is replaced to record codes instead of opening windows. With an empty text,
// lblClick_0 lists the two cards that have free text, so row 1 is card 2. A double click there
// must ask for card 2.
void tst_lookups::printAndOpenTheCard()
{
    QList<qint64> shown;
    Hooks::showCardInWindow.set([&shown](qint64 code, bool) { shown << code; });
    LookupWindow *w = open(5);
    QTest::mouseClick(Support::child<QToolButton>(w, QStringLiteral("lblClick_0")), Qt::LeftButton);
    const QModelIndex second = view(w)->model()->index(1, 3);
    view(w)->setCurrentIndex(second);
    view(w)->doubleClicked(second);
    QCOMPARE(shown, QList<qint64>{2});

    // On the drug list, lblClick_0 lists and lblClick_1 prints.
    LookupWindow *drugs = open(3);
    QTest::mouseClick(Support::child<QToolButton>(drugs, QStringLiteral("lblClick_0")),
                      Qt::LeftButton);
    QTest::mouseClick(Support::child<QToolButton>(drugs, QStringLiteral("lblClick_1")),
                      Qt::LeftButton);
    // The page is made as a job; the window shows once it has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QVERIFY(frmPrint::instance());
    const QString page =
        Support::child<QTextBrowser>(frmPrint::instance(), QStringLiteral("Browse"))->toPlainText();
    QVERIFY(page.contains(QStringLiteral("Κατάσταση Φαρμάκων")));
    QVERIFY(page.contains(QStringLiteral("Παρακεταμόλη")));
}

// Column widths are stored in twips in the contacts list's lvList group, under a field name. A
// saved 2400 must size column 4 when the window opens. lblClick_2 writes column 6 back, expected
// through toPx and fromPx, because whole pixels lose twips.
void tst_lookups::widthsAreSharedWithTheContactsList()
{
    Settings::set(QStringLiteral("lvList"), QStringLiteral("πολη"), 2400);
    LookupWindow *w = open(5);
    QCOMPARE(view(w)->columnWidth(4), Twips::toPx(2400));
    view(w)->setColumnWidth(6, Twips::toPx(3000));
    QTest::mouseClick(Support::child<QToolButton>(w, QStringLiteral("lblClick_2")), Qt::LeftButton);
    QCOMPARE(Settings::getInt(QStringLiteral("lvList"), QStringLiteral("επαγγελμα"), 0),
             Twips::fromPx(Twips::toPx(3000)));
}

void tst_lookups::longListFillsWholeAndYieldsToSearchAndClose()
{
    // Far more than a screen, and long enough to read that the fill shows rows and yields
    // before it has them all.
    const int n = 40000;
    // Seeds 40000 drugs with a recursive CTE. The names are zero-padded to five digits, so name
    // order is number order and the last one is Φ40000.
    QVERIFY(m_data->exec(
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
            "INSERT INTO farmaka SELECT printf('Φ%05d', i), 'Εταιρία', 'Χρήση', "
            "'Ουσία' FROM k"),
        {n}));
    LookupWindow *w = open(3);
    auto *box = Support::child<QLineEdit>(w, QStringLiteral("Text1"));
    box->setText(QStringLiteral("Φ"));
    QTest::keyClick(box, Qt::Key_Return);
    // Without interference the fill reaches all n rows in order, with the fourth column filled.
    QCOMPARE(view(w)->model()->rowCount(), n);
    QCOMPARE(text(w, 0, 0), QStringLiteral("Φ00001"));
    QCOMPARE(text(w, n - 1, 0), QStringLiteral("Φ%1").arg(n));
    QCOMPARE(text(w, n - 1, 3), QStringLiteral("Ουσία"));

    // Once the fill shows its first rows (it hears events before them too), do this.
    const auto onceRowsShow = [&](const std::function<void()> &action) {
        Support::onceReady(
            w,
            [&] {
                // The old rows stay until the new ones replace them.
                const int rows = view(w)->model()->rowCount();
                // Only a partly filled view matches, with more than none and fewer than n rows.
                return rows > 0 && rows < n;
            },
            action);
    };

    // Another search while the list fills: that fill stops and the newest text follows it.
    int shown = -1;
    // Armed before the search it reacts to: it records the partial row count and starts a Depon
    // search that must replace the running fill.
    onceRowsShow([&] {
        shown = view(w)->model()->rowCount();
        box->setText(QStringLiteral("Depon"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    box->setText(QStringLiteral("Φ"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY2(shown > 0 && shown < n, qPrintable(QString::number(shown)));
    QTRY_COMPARE(firstColumn(w), QStringList{QStringLiteral("Depon")});

    // Closed while it fills: it closes once the fill has stopped.
    const QPointer<LookupWindow> window = w;
    shown = -1;
    onceRowsShow([&] {
        shown = view(w)->model()->rowCount();
        // close is refused while the fill runs. The window then closes itself once the fill stops,
        // which the QPointer sees as null, and no message may be left.
        QVERIFY(!window->close());
    });
    box->setText(QStringLiteral("Φ"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY2(shown > 0 && shown < n, qPrintable(QString::number(shown)));
    QTRY_VERIFY(window.isNull());
    QVERIFY(m_home->ui().messages().isEmpty());
}

QTEST_MAIN(tst_lookups)
#include "tst_lookups.moc"
