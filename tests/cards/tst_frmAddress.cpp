// The card window: set-up, showing a card, moving through the cards, list fields and places.
#include "CardFixture.h"

#include "cards/CardPhoto.h"
#include "cards/frmAddress.h"
#include "data/Database.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <malloc.h>
#include <memory>

using CardFixture::addCard;
using Support::child;

namespace {

// Reads what a control shows, whatever its kind, trying a line edit, plain text, combo box, label
// and button in that order under the one name. A name that is not found returns a marker text
// instead of crashing, so a QCOMPARE prints which control was missing.
QString text(const QWidget *w, const QString &name)
{
    if (auto *e = w->findChild<QLineEdit *>(name))
        return e->text();
    if (auto *p = w->findChild<QPlainTextEdit *>(name))
        return p->toPlainText();
    if (auto *c = w->findChild<QComboBox *>(name))
        return c->currentText();
    if (auto *l = w->findChild<QLabel *>(name))
        return l->text();
    if (auto *b = w->findChild<QAbstractButton *>(name))
        return b->text();
    return QStringLiteral("<no %1>").arg(name);
}

// Counts the style and palette changes the window's widgets go through.
class StyleChanges : public QObject
{
public:
    explicit StyleChanges(QWidget *window)
        : m_window(window)
    {
        // The filter is installed on the application so that every widget's events pass through
        // it; it then counts only those inside the window.
        qApp->installEventFilter(this);
    }
    // The number of StyleChange, PaletteChange and Polish events seen on widgets inside the
    // window.
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if ((type == QEvent::StyleChange || type == QEvent::PaletteChange ||
             type == QEvent::Polish) &&
            watched->isWidgetType() && m_window->isAncestorOf(static_cast<QWidget *>(watched)))
            ++count;
        // Returning false lets each event go on to its widget; the filter only counts.
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

// Every test starts from the fixture with the clock fixed in init and the card tables prepared by
// CardFixture::startOn.
class tst_frmAddress : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnFirstCardInSurnameOrder();
    void aLongListIsReadBehindTheFirstCard();
    void emptyTableOpensClearedAndNavigationIsSilent();
    void showsEveryFieldOfACard();
    void nullsShowAsEmptyValues_data();
    void nullsShowAsEmptyValues();
    void nullsShowAsEmptyAfterAFilledCard_data() { nullsShowAsEmptyValues_data(); }
    void nullsShowAsEmptyAfterAFilledCard();
    void navigationAndPositionLine();
    void showingCardsAgainRestylesNothing();
    void goToRecBeforeAndAfterCurrent();
    void goToRecOfCardsAddedOrDeletedSinceLoad();
    void showCardOfMissingCodeBeeps();
    void customFieldsCaptionsAndFlags();
    void hiddenCustomFieldsAreSkippedByTab();
    void listFieldsFillFromTheirTables();
    void fillComboAgainKeepsTheChoices();
    void photoIsDecodedInMemory_data();
    void photoIsDecodedInMemory();
    void photoIsTheCardsShownWhileItsPageWasHidden();
    void linksAndAppointmentsOfTheCard();
    void placeAndColumnWidthsKeptWhereDue();
    void minimisedWindowStoresNothing();
    void restrictedUserSeesCommandsGreyed();
    void readOnlyFileTurnsWritesOffWithTheReason();
    void tabStripShowsOnePage();
    void cardOpenFlagFollowsTheWindow();
    void warmUpShowsNothingAndLeavesTheFocus();

private:
    frmAddress *open()
    {
        m_window = new frmAddress;
        return m_window;
    }

    // Turns null once the window is deleted; placeAndColumnWidthsKeptWhereDue checks this after
    // the deferred deletion.
    QPointer<frmAddress> m_window;
};

void tst_frmAddress::init()
{
    startFixture();
    // A fixed now keeps the date fields that default to today comparable.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    CardFixture::startOn(*m_data);
}

void tst_frmAddress::cleanup()
{
    finishFixture();
}

// A file of more cards than the window reads at once: the first card shows before the whole
// list is in (the window's load does not wait for it), its place follows, and a step taken at
// once waits for the list and lands on the second card, never past the cards read first.
void tst_frmAddress::aLongListIsReadBehindTheFirstCard()
{
    const int cards = 70;
    // Inserts 70 cards named Κάρτα 1001 to Κάρτα 1070, so text order matches insertion order and
    // Κάρτα 1001 comes first.
    QVERIFY(m_data->exec(
        QStringLiteral(
            "INSERT INTO Cards (\"επωνυμο\", \"ονομα\") "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT 'Κάρτα ' || (1000 + i), 'Όνομα' FROM n"),
        {cards}));
    for (int round = 0; round < 2; ++round) {
        frmAddress *w = open();
        QCOMPARE(text(w, "Text7_0"), QStringLiteral("Κάρτα 1001"));
        if (round == 0) {
            // Just after the window is built the list is still being read, and the place line
            // shows no position until the count is known.
            QVERIFY(w->rsCards.reading());
            QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας"));
            QTRY_COMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (1/%1)").arg(cards));
        } else {
            // A step taken before the read ends must wait for it and land on Κάρτα 1002, shown as
            // 2 of 70.
            QTest::mouseClick(child<QLabel>(w, "lblClick_3"), Qt::LeftButton);
            QCOMPARE(text(w, "Text7_0"), QStringLiteral("Κάρτα 1002"));
            QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (2/%1)").arg(cards));
        }
        QCOMPARE(w->rsCards.count(), cards);
        // Deleted at once so that the second round starts from a new window.
        delete w;
    }
    QCOMPARE(m_home->ui().beeps(), 0);
}

void tst_frmAddress::opensOnFirstCardInSurnameOrder()
{
    addCard(*m_data, QStringLiteral("Ζαχαρίου"));
    // This card is added second yet comes first by surname, so the window must sort rather than
    // follow the order the cards were added.
    const qint64 first = addCard(*m_data, QStringLiteral("Αθανασίου"));
    addCard(*m_data, QStringLiteral("Μαρκου"));
    frmAddress *w = open();
    QCOMPARE(w->NowCode, qint64(first));
    QCOMPARE(text(w, "Text7_0"), QStringLiteral("Αθανασίου"));
    QCOMPARE(text(w, "Label1_0"), QStringLiteral("Αθανασίου"));
    QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (1/3)"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Καρτέλα"));
    // History period: the first of the month to today.
    QCOMPARE(text(w, "txtFrom"), QStringLiteral("01/03/2026"));
    QCOMPARE(text(w, "txtTo"), QStringLiteral("15/03/2026"));
    // View mode: fields locked.
    QVERIFY(child<QLineEdit>(w, "Text7_0")->isReadOnly());
    QVERIFY(!child<QComboBox>(w, "Combo1")->isEnabled());
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_frmAddress::emptyTableOpensClearedAndNavigationIsSilent()
{
    frmAddress *w = open();
    // With no cards, NowCode is 0 and the fields are blank.
    QCOMPARE(w->NowCode, qint64(0));
    QCOMPARE(text(w, "Text7_0"), QString());
    QCOMPARE(text(w, "Label4"), QString());
    QVERIFY(child<QLineEdit>(w, "Text7_0")->isReadOnly());
    // Stepping with nothing to step over makes no beep, but ShowCard(true) with no card beeps
    // once.
    QTest::mouseClick(child<QLabel>(w, "lblClick_3"), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>(w, "lblClick_1"), Qt::LeftButton);
    QCOMPARE(m_home->ui().beeps(), 0);
    w->ShowCard(true);
    QCOMPARE(m_home->ui().beeps(), 1);
}

void tst_frmAddress::showsEveryFieldOfACard()
{
    // Categories 4 and 5 exist so that category 5 shows as Προμηθευτής.
    m_data->exec(QStringLiteral("INSERT INTO CardKategory (Code, Description, payable) "
                                "VALUES (4, 'Πελάτης', 0), (5, 'Προμηθευτής', 0)"));
    m_data->exec(QStringLiteral("INSERT INTO NameDay (onoma, hmera) VALUES (?, ?)"),
                 {QStringLiteral("Γεώργιος"), QStringLiteral("2000-04-23")});
    // Combo2 gets Β so that FieldCombo2's value is one of its choices. FieldCombo3's ελεύθερο has
    // no list entry and must still show.
    m_data->exec(QStringLiteral("INSERT INTO Combo2 (Description) VALUES ('Β')"));
    QVariantMap v{{"επωνυμο", "Παπαδόπουλος"},
                  {"ονομα", "Γεώργιος"},
                  {"πατρονυμο", "Νικόλαος"},
                  {"category", 5},
                  {"ΑΝΔΡΑΣ", 1},
                  {"ΗΜ_ΓΕΝΗΣΗΣ", "1970-05-02"},
                  {"KEIM_ΕΟΡΤΗΣ", QStringLiteral("Γεώργιος   23/04")},
                  {"ΤΟΠΟΣ_ΓΕΝΗΣΗΣ", "Λάρισα"},
                  {"επαγγελμα", "Γιατρός"},
                  {"διευθυνση", "Αθηνάς 3"},
                  {"περιοχη", "Κέντρο"},
                  {"ταχ_κωδ", "10551"},
                  {"πολη", "Αθήνα"},
                  {"τηλεφωνο1", "2101111111"},
                  {"τηλεφωνο2", "2102222222"},
                  {"τηλεφωνο3", "2103333333"},
                  {"τηλεφωνο4", "2104444444"},
                  {"ΚΙΝΗΤΟ", "6944444444"},
                  {"FAX", "2105555555"},
                  {"email", "g@example.gr"},
                  {"URL", "example.gr"},
                  {"σχολια", "Γραμμή 1\nΓραμμή 2"},
                  {"εταιρια", "ΑΕ"},
                  {"ΔΙΕΥΘΥΝΣΗ_ΕΡΓΑΣΙΑΣ", "Ερμού 1"},
                  {"ΣΥΣΤΑΣΗ", "Φίλος"},
                  {"ΣΧΟΛΙΑ1", "Σύντομο"},
                  {"FieldChar3", "κείμενο 3"},
                  {"FieldNum1", 12.5},
                  {"FieldNum2", 1234567},
                  {"FieldDate2", "2025-12-31"},
                  {"ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ", "2026-02-01"},
                  {"ΠΟΣΟ_ΚΙΝΗΣΗΣ", 1234.5},
                  {"ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ", 30},
                  {"ΚΕΙΜΕΝΟ1", "πρώτο"},
                  {"ΚΕΙΜΕΝΟ6", "έκτο"},
                  {"FieldYes2", 1},
                  {"FieldCombo2", "Β"},
                  {"FieldCombo3", "ελεύθερο"}};
    const qint64 code = CardFixture::addCardWith(*m_data, v);
    frmAddress *w = open();
    QCOMPARE(w->NowCode, qint64(code));

    // Numbers show in local form: 12.5 as 12,5 and 1234.5 as 1.234,50, and dates show as
    // day/month/year. Text8_12, whose field was not set, shows 0, and txtCustDate_0, also unset,
    // shows today's date from the fixed clock.
    const QList<std::pair<const char *, QString>> expected = {
        {"Text7_0", "Παπαδόπουλος"},
        {"Text7_1", "Γεώργιος"},
        {"Text7_2", "Νικόλαος"},
        {"Text7_3", "Λάρισα"},
        {"Text7_4", "Γιατρός"},
        {"Text7_5", "Αθηνάς 3"},
        {"Text7_6", "Κέντρο"},
        {"Text7_7", "10551"},
        {"Text7_8", "Αθήνα"},
        {"Text7_9", "2101111111"},
        {"Text7_10", "2102222222"},
        {"Text7_11", "6944444444"},
        {"Text7_12", "2105555555"},
        {"Text7_13", "g@example.gr"},
        {"Text7_14", "example.gr"},
        {"Text7_15", "Φίλος"},
        {"Text7_16", "Σύντομο"},
        {"Text7_17", "Γραμμή 1\nΓραμμή 2"},
        {"Text7_18", "ΑΕ"},
        {"Text7_19", "Ερμού 1"},
        {"Text7_20", "2103333333"},
        {"Text7_21", "2104444444"},
        {"Combo1", "Προμηθευτής"},
        {"Combo2", "Άνδρας"},
        {"Combo3", "Γεώργιος   23/04"},
        {"txtDate", "02/05/1970"},
        {"Text8_2", "κείμενο 3"},
        {"Text8_10", "12,5"},
        {"Text8_11", "1234567"},
        {"Text8_12", "0"},
        {"txtCustDate_0", "15/03/2026"},
        {"txtCustDate_1", "31/12/2025"},
        {"txtΤελευταία", "01/02/2026"},
        {"txtΣυνδρομή", "1.234,50"},
        {"txtΣυχνότητα", "30"},
        {"txtMemo_0", "πρώτο"},
        {"txtMemo_5", "έκτο"},
        {"Combo4_1", "Β"},
        {"Combo4_2", "ελεύθερο"},
        {"Combo4_0", ""},
        {"Label1_0", "Παπαδόπουλος"},
        {"Label1_1", "Γεώργιος"},
        {"Label1_2", "2101111111"},
        {"Label4", "Εμφάνιση Καρτέλας (1/1)"}};
    for (const auto &[name, value] : expected)
        QCOMPARE(text(w, QString::fromUtf8(name)), value);
    // FieldYes2 is 1 and FieldYes1 is not set, so only Check1_1 is ticked.
    QVERIFY(!child<QCheckBox>(w, "Check1_0")->isChecked());
    QVERIFY(child<QCheckBox>(w, "Check1_1")->isChecked());
    // The texts page opens on text 1 under its caption.
    QVERIFY(!child<QPlainTextEdit>(w, "txtMemo_0")->isHidden());
    QVERIFY(child<QPlainTextEdit>(w, "txtMemo_5")->isHidden());
    QCOMPARE(text(w, "lblMemeHeader_0"), QLatin1Char(' ') + text(w, "cmdMemo_0"));
}

void tst_frmAddress::nullsShowAsEmptyValues_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");

    const QVariant null;
    // Each row stores one column as Null, or as a value with no match in its list, and names the
    // control and what it must show.
    QTest::newRow("no category") << "category" << null << "Combo1"
                                 << "";
    // Category 99 names no CardKategory row, so the combo shows blank, just as for Null.
    QTest::newRow("category gone") << "category" << QVariant(99) << "Combo1"
                                   << "";
    // A Null ΑΝΔΡΑΣ shows Γυναίκα, the second choice.
    QTest::newRow("ΑΝΔΡΑΣ") << "ΑΝΔΡΑΣ" << null << "Combo2"
                            << "Γυναίκα";
    // A Null birth date shows a fixed early date, while the custom and last-visit dates fall back
    // to the clock's today.
    QTest::newRow("birth date") << "ΗΜ_ΓΕΝΗΣΗΣ" << null << "txtDate"
                                << "01/01/1900";
    QTest::newRow("name day") << "KEIM_ΕΟΡΤΗΣ" << null << "Combo3"
                              << "";
    // A name day text that is not among the NameDay entries shows blank.
    QTest::newRow("name day not listed")
        << "KEIM_ΕΟΡΤΗΣ" << QVariant(QStringLiteral("Άγνωστος   01/01")) << "Combo3"
        << "";
    QTest::newRow("custom date") << "FieldDate1" << null << "txtCustDate_0"
                                 << "15/03/2026";
    QTest::newRow("custom number") << "FieldNum1" << null << "Text8_10"
                                   << "0";
    QTest::newRow("custom text") << "FieldChar1" << null << "Text8_0"
                                 << "";
    QTest::newRow("last visit") << "ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ" << null << "txtΤελευταία"
                                << "15/03/2026";
    QTest::newRow("amount") << "ΠΟΣΟ_ΚΙΝΗΣΗΣ" << null << "txtΣυνδρομή"
                            << "0";
    QTest::newRow("frequency") << "ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ" << null << "txtΣυχνότητα"
                               << "0";
    QTest::newRow("list field") << "FieldCombo1" << null << "Combo4_0"
                                << "";
    QTest::newRow("free text") << "ΚΕΙΜΕΝΟ1" << null << "txtMemo_0"
                               << "";
    QTest::newRow("surname") << "επωνυμο" << null << "Text7_0"
                             << "";
    QTest::newRow("first name") << "ονομα" << null << "Label1_1"
                                << "";
}

void tst_frmAddress::nullsShowAsEmptyValues()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    m_data->exec(QStringLiteral("INSERT INTO CardKategory (Code, Description, payable) "
                                "VALUES (1, 'Α', 0)"));
    m_data->exec(QStringLiteral("INSERT INTO NameDay (onoma, hmera) VALUES ('Γεώργιος', "
                                "'2000-04-23')"));
    QVariantMap v{{"επωνυμο", "Κ"}, {"ονομα", "Λ"}, {"category", 1}};
    // This replaces the base card's value for the tested column, so even category can become Null
    // or 99.
    v[column] = value;
    const qint64 code = CardFixture::addCardWith(*m_data, v);
    frmAddress *w = open();
    QCOMPARE(text(w, control), shown);
    // The show went to its end: the card is current, on show, in view mode.
    QCOMPARE(w->NowCode, qint64(code));
    QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (1/1)"));
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_frmAddress::nullsShowAsEmptyAfterAFilledCard()
{
    // A card is shown over the one before it: nothing of that one may stay.
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    m_data->exec(QStringLiteral("INSERT INTO CardKategory (Code, Description, payable) "
                                "VALUES (1, 'Α', 0)"));
    m_data->exec(QStringLiteral("INSERT INTO NameDay (onoma, hmera) VALUES ('Γεώργιος', "
                                "'2000-04-23')"));
    // The filled card sets every column the data rows test, so each control first shows something
    // other than the expected value.
    const qint64 filled = CardFixture::addCardWith(*m_data, {{"επωνυμο", "Α"},
                                                             {"ονομα", "Μ"},
                                                             {"category", 1},
                                                             {"ΑΝΔΡΑΣ", 1},
                                                             {"ΗΜ_ΓΕΝΗΣΗΣ", "1970-05-02"},
                                                             {"KEIM_ΕΟΡΤΗΣ", "Γεώργιος   23/04"},
                                                             {"FieldDate1", "2025-12-31"},
                                                             {"FieldNum1", 12.5},
                                                             {"FieldChar1", "κείμενο"},
                                                             {"ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ", "2026-02-01"},
                                                             {"ΠΟΣΟ_ΚΙΝΗΣΗΣ", 1234.5},
                                                             {"ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ", 30},
                                                             {"FieldCombo1", "Β"},
                                                             {"ΚΕΙΜΕΝΟ1", "πρώτο"}});
    QVariantMap v{{"επωνυμο", "Κ"}, {"ονομα", "Λ"}, {"category", 1}};
    v[column] = value;
    const qint64 code = CardFixture::addCardWith(*m_data, v);
    frmAddress *w = open();
    w->GoToRec(filled);
    // The starting point must differ, or the test would pass even if nothing were cleared.
    QVERIFY(text(w, control) != shown);
    // GoToRec shows the second card over the first, which is the path where stale values could
    // remain.
    w->GoToRec(code);
    QCOMPARE(text(w, control), shown);
    QCOMPARE(w->NowCode, qint64(code));
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_frmAddress::navigationAndPositionLine()
{
    const qint64 a = addCard(*m_data, QStringLiteral("Α"));
    const qint64 b = addCard(*m_data, QStringLiteral("Β"));
    const qint64 c = addCard(*m_data, QStringLiteral("Γ"));
    frmAddress *w = open();
    auto *previous = child<QLabel>(w, "lblClick_1");
    auto *next = child<QLabel>(w, "lblClick_3");
    QCOMPARE(previous->toolTip(), QStringLiteral("Προηγούμενος"));
    QCOMPARE(next->toolTip(), QStringLiteral("Επόμενος"));

    // Previous on the first card beeps and stays put; the beep count then keeps adding up through
    // the test.
    QTest::mouseClick(previous, Qt::LeftButton);
    QCOMPARE(m_home->ui().beeps(), 1);
    QCOMPARE(w->NowCode, qint64(a));

    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(w->NowCode, qint64(b));
    QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (2/3)"));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(text(w, "Text7_0"), QStringLiteral("Γ"));
    QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (3/3)"));
    // Next on the last card also beeps, for the second beep, and the place line stays at 3/3.
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(m_home->ui().beeps(), 2);
    QCOMPARE(w->NowCode, qint64(c));
    QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (3/3)"));

    QTest::mouseClick(previous, Qt::LeftButton);
    QCOMPARE(w->NowCode, qint64(b));
    QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (2/3)"));
}

void tst_frmAddress::showingCardsAgainRestylesNothing()
{
    const qint64 a = addCard(*m_data, QStringLiteral("Άλφα"));
    addCard(*m_data, QStringLiteral("Βήτα"));
    frmAddress *w = open();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto *next = child<QLabel>(w, "lblClick_3");
    auto *previous = child<QLabel>(w, "lblClick_1");
    // Each round shows two cards and paints them, then runs the posted events and deferred
    // deletions as the event loop would between clicks.
    const auto round = [&] {
        QTest::mouseClick(next, Qt::LeftButton);
        w->repaint();
        QTest::mouseClick(previous, Qt::LeftButton);
        w->repaint();
        // What the event loop does between a user's clicks: what was posted, and deletions.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // A first round before counting lets anything made on the first show be made, so only the
    // repeated cost is measured.
    round();
    StyleChanges changes(w);
#if !defined(__SANITIZE_ADDRESS__)
    // mallinfo2 comes from glibc, and uordblks is the heap bytes in use. AddressSanitizer replaces
    // the allocator, so the check is left out under it.
    const size_t heap = mallinfo2().uordblks;
#endif
    // 500 rounds show 1000 cards, so the 256 KiB allowance is about a quarter of a kilobyte per
    // card.
    for (int i = 0; i < 500; ++i)
        round();
    QCOMPARE(w->NowCode, qint64(a));
    // No style, palette or polish event reached the window's widgets in any round.
    QCOMPARE(changes.count, 0);
#if !defined(__SANITIZE_ADDRESS__)
    // A kilobyte a card shown would be a megabyte here (a new picture of every tinted button at
    // every paint came to twenty).
    QVERIFY2(mallinfo2().uordblks < heap + 256 * 1024,
             qPrintable(QString::number((mallinfo2().uordblks - heap) / 1024) + " KiB more"));
#endif
}

void tst_frmAddress::goToRecBeforeAndAfterCurrent()
{
    QList<qint64> codes;
    // The cards are added out of order. Sorted they run Α, Β, Γ, Δ, Ε, so codes[2] (Γ) is third
    // and codes[3] (Β) is second.
    for (const char *s : {"Δ", "Α", "Γ", "Β", "Ε"})
        codes << addCard(*m_data, QString::fromUtf8(s));
    frmAddress *w = open();
    w->GoToRec(codes[2]); // Γ, after the current card
    QCOMPARE(text(w, "Text7_0"), QStringLiteral("Γ"));
    QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (3/5)"));
    w->GoToRec(codes[3]); // Β, before it
    QCOMPARE(w->NowCode, qint64(codes[3]));
    QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (2/5)"));
    // Previous and next go on from the card shown.
    QTest::mouseClick(child<QLabel>(w, "lblClick_3"), Qt::LeftButton);
    QCOMPARE(text(w, "Text7_0"), QStringLiteral("Γ"));
    QCOMPARE(m_home->ui().beeps(), 0);
}

void tst_frmAddress::goToRecOfCardsAddedOrDeletedSinceLoad()
{
    addCard(*m_data, QStringLiteral("Β"));
    const qint64 gone = addCard(*m_data, QStringLiteral("Γ"));
    frmAddress *w = open();
    // Α is added after the window read its list, and it is still found and placed first of three.
    const qint64 added = addCard(*m_data, QStringLiteral("Α"));
    w->GoToRec(added);
    QCOMPARE(text(w, "Text7_0"), QStringLiteral("Α"));
    QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (1/3)"));

    // A code that was never listed and names no card: a beep, the card stays on show.
    w->GoToRec(gone + 100);
    QCOMPARE(m_home->ui().beeps(), 1);
    QCOMPARE(text(w, "Text7_0"), QStringLiteral("Α"));
    QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (1/3)"));
    // Next from Α goes on through the list to Β.
    QTest::mouseClick(child<QLabel>(w, "lblClick_3"), Qt::LeftButton);
    QCOMPARE(text(w, "Text7_0"), QStringLiteral("Β"));

    // A listed card deleted meanwhile: the beep of a missing card; it leaves the browse, and the
    // card that takes its place (the last, as it was the last) shows, with no blank place.
    m_data->exec(QStringLiteral("DELETE FROM Cards WHERE code = ?"), {gone});
    w->GoToRec(gone);
    QCOMPARE(m_home->ui().beeps(), 2);
    QCOMPARE(text(w, "Text7_0"), QStringLiteral("Β"));
    QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (2/2)"));
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_frmAddress::showCardOfMissingCodeBeeps()
{
    addCard(*m_data, QStringLiteral("Α"));
    frmAddress *w = open();
    // NowCode is set directly to a code no card has. ShowCard(true) then beeps and clears the
    // fields, but leaves NowCode as it was.
    w->NowCode = 424242;
    w->ShowCard(true);
    QCOMPARE(m_home->ui().beeps(), 1);
    QCOMPARE(text(w, "Text7_0"), QString());
    QCOMPARE(w->NowCode, qint64(424242));
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_frmAddress::customFieldsCaptionsAndFlags()
{
    // Each caption column sets a control's text and each flag column its visibility. fd2 = 0 hides
    // Λήξη and its date, and a Null FIELdnum3 with fn3 = 1 shows with an empty caption. fc1 = 1
    // shows ΑΦΜ, FieldCombo4 with fcb4 = 1 shows Combo4_3, and Memo4 names cmdMemo_3.
    m_data->exec(QStringLiteral(
        "UPDATE CustomFields SET FIELddate2 = 'Λήξη', fd2 = 0, FIELdnum3 = NULL, fn3 = 1, "
        "FIELdchar1 = 'ΑΦΜ', fc1 = 1, FieldYes1 = 'Συμβόλαιο', fy1 = 1, fy2 = NULL, "
        "FieldCombo4 = 'Χρώμα', fcb4 = 1, Memo4 = 'Ιατρικό ιστορικό' WHERE id = 1"));
    addCard(*m_data, QStringLiteral("Α"));
    frmAddress *w = open();
    w->selectTab(1);

    // isHidden is used rather than isVisible, because the window is never shown here and isVisible
    // would be false for every control.
    auto shown = [w](const char *name) {
        return !child<QWidget>(w, QString::fromUtf8(name))->isHidden();
    };
    QCOMPARE(text(w, "Label24_17"), QStringLiteral("Λήξη"));
    QVERIFY(!shown("Label24_17"));
    QVERIFY(!shown("txtCustDate_1"));
    QVERIFY(!shown("DTPcustDate_1"));
    QCOMPARE(text(w, "Label24_12"), QString());
    QVERIFY(shown("Label24_12"));
    QVERIFY(shown("Text8_12"));
    QCOMPARE(text(w, "Label24_0"), QStringLiteral("ΑΦΜ"));
    QVERIFY(shown("Label24_0") && shown("Text8_0"));
    QVERIFY(!shown("Text8_1"));
    QCOMPARE(text(w, "Check1_0"), QStringLiteral("Συμβόλαιο"));
    QVERIFY(shown("Check1_0"));
    QVERIFY(!shown("Check1_1")); // a Null flag hides
    QCOMPARE(text(w, "Label24_23"), QStringLiteral("Χρώμα"));
    QVERIFY(shown("Combo4_3") && !shown("Combo4_0"));
    QCOMPARE(text(w, "cmdMemo_3"), QStringLiteral("Ιατρικό ιστορικό"));
    QVERIFY(shown("cmdMemo_0"));
}

void tst_frmAddress::hiddenCustomFieldsAreSkippedByTab()
{
    // fc2 = 0 hides the second text field, which lies between two shown ones.
    m_data->exec(QStringLiteral("UPDATE CustomFields SET fc1 = 1, fc2 = 0, fc3 = 1 WHERE id = 1"));
    addCard(*m_data, QStringLiteral("Α"));
    frmAddress *w = open();
    w->show();
    // Keyboard focus moves only inside an active window, so the test waits until the window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->selectTab(1);
    auto *first = child<QLineEdit>(w, "Text8_0");
    first->setFocus();
    QVERIFY(first->hasFocus());
    // Tab from Text8_0 must skip the hidden Text8_1.
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text8_2"));

    // The main page walks its own order; the tab strip stands between the pages' controls.
    w->selectTab(0);
    child<QLineEdit>(w, "Text7_2")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text7_5"));
    child<QLineEdit>(w, "Text7_16")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("TabStrip1"));
}

void tst_frmAddress::listFieldsFillFromTheirTables()
{
    // The doubled quote in Ο''Νιλ is SQL's way of writing one apostrophe.
    m_data->exec(QStringLiteral("INSERT INTO CardKategory (Code, Description, payable) VALUES "
                                "(1, 'Προμηθευτής', 0), (2, 'άλλος', 1), (3, 'Ο''Νιλ', 0)"));
    m_data->exec(QStringLiteral("INSERT INTO NameDay (onoma, hmera) VALUES "
                                "('Γεώργιος', '2000-04-23'), ('Αθανάσιος', '2000-01-18')"));
    m_data->exec(QStringLiteral("INSERT INTO Combo3 (Description) VALUES ('Μπλε'), ('Άσπρο')"));
    frmAddress *w = open();
    auto items = [w](const char *name) {
        QStringList out;
        auto *c = child<QComboBox>(w, QString::fromUtf8(name));
        for (int i = 0; c && i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    // A blank entry comes first, then the descriptions in an order that ignores case and accents:
    // άλλος, then Ο'Νιλ, then Προμηθευτής.
    QCOMPARE(items("Combo1"), QStringList({"", "άλλος", "Ο'Νιλ", "Προμηθευτής"}));
    // Each name day shows as the name, three spaces, and the day and month from hmera.
    QCOMPARE(items("Combo3"), QStringList({"", "Αθανάσιος   18/01", "Γεώργιος   23/04"}));
    // Combo4_2's choices are the rows of the Combo3 table, sorted, after the blank.
    QCOMPARE(items("Combo4_2"), QStringList({"", "Άσπρο", "Μπλε"}));
    QCOMPARE(items("Combo4_0"), QStringList({""}));
    // Combo2 has two fixed choices and no blank.
    QCOMPARE(items("Combo2"), QStringList({"Άνδρας", "Γυναίκα"}));
    // With no card shown the category list stands on its first category.
    QCOMPARE(text(w, "Combo1"), QStringLiteral("άλλος"));
}

void tst_frmAddress::fillComboAgainKeepsTheChoices()
{
    m_data->exec(QStringLiteral("INSERT INTO CardKategory (Code, Description, payable) VALUES "
                                "(1, 'Πελάτης', 0)"));
    CardFixture::addCardWith(
        *m_data, {{"επωνυμο", "Α"}, {"ονομα", "Β"}, {"category", 1}, {"FieldCombo1", "x"}});
    frmAddress *w = open();
    QCOMPARE(text(w, "Combo1"), QStringLiteral("Πελάτης"));
    m_data->exec(QStringLiteral("INSERT INTO CardKategory (Code, Description, payable) VALUES "
                                "(2, 'Ασθενής', 0)"));
    // FillCombo reloads the lists. Ασθενής takes index 1, after the blank, because it sorts before
    // Πελάτης.
    w->FillCombo();
    QCOMPARE(child<QComboBox>(w, "Combo1")->itemText(1), QStringLiteral("Ασθενής"));
    // The card on show keeps its values, so a card being edited is not saved without them.
    QCOMPARE(text(w, "Combo1"), QStringLiteral("Πελάτης"));
    QCOMPARE(text(w, "Combo4_0"), QStringLiteral("x"));
    // ShowCard(true) after the reload still finds the card's values in the new lists.
    w->ShowCard(true);
    QCOMPARE(text(w, "Combo1"), QStringLiteral("Πελάτης"));
    QCOMPARE(text(w, "Combo4_0"), QStringLiteral("x"));
}

void tst_frmAddress::photoIsDecodedInMemory_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("picture");
    // toStored gives the stored form of a picture file, and a picture stored as it stands must
    // decode too.
    QTest::newRow("widened picture file") << CardPhoto::toStored(CardFixture::pngBytes()) << true;
    QTest::newRow("picture file as it stands") << CardFixture::pngBytes() << true;
    QTest::newRow("no picture") << QByteArray("not a picture at all") << false;
    // Five bytes, an odd length, must not decode as a picture.
    QTest::newRow("odd length") << QByteArray("\x89PNG\x01", 5) << false;
    QTest::newRow("empty") << QByteArray("") << false;
}

void tst_frmAddress::photoIsDecodedInMemory()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, picture);
    CardFixture::addCardWith(*m_data, {{"επωνυμο", "Α"}, {"ονομα", "Β"}, {"photo", stored}});
    frmAddress *w = open();
    w->show();
    auto *image = child<QLabel>(w, "Image1");
    // Drawn only once its page shows: a card stepped through on the main page waits for no
    // photo.
    QVERIFY(image->pixmap().isNull());
    // Tab 3 holds Image1, and showing that tab is what draws the photo.
    w->selectTab(3);
    QString why;
    QVERIFY2(Support::seenWhole(image, &why), qPrintable(why));
    QCOMPARE(!image->pixmap().isNull(), picture);
    QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (1/1)"));
    QVERIFY(m_home->ui().messages().isEmpty());
    // Nothing is written beside the data.
    QVERIFY(!QFile::exists(m_data->folder() + QStringLiteral("/tmp.bmp")));
}

void tst_frmAddress::photoIsTheCardsShownWhileItsPageWasHidden()
{
    CardFixture::addCardWith(*m_data, {{"επωνυμο", "Α"}, {"photo", CardFixture::pngBytes()}});
    CardFixture::addCardWith(*m_data, {{"επωνυμο", "Β"}});
    frmAddress *w = open();
    w->show();
    auto *image = child<QLabel>(w, "Image1");
    auto *next = child<QLabel>(w, "lblClick_3");
    auto *previous = child<QLabel>(w, "lblClick_1");
    w->selectTab(3);
    QString why;
    QVERIFY2(Support::seenWhole(image, &why), qPrintable(why));
    QVERIFY(!image->pixmap().isNull());
    // Stepped on the main page: the notes page shows the photo of the card it now holds.
    w->selectTab(0);
    QTest::mouseClick(next, Qt::LeftButton);
    w->selectTab(3);
    QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (2/2)"));
    // Β has no photo, so the image must be cleared rather than left over from Α.
    QVERIFY(image->pixmap().isNull());
    w->selectTab(0);
    QTest::mouseClick(previous, Qt::LeftButton);
    w->selectTab(3);
    QVERIFY(!image->pixmap().isNull());
}

void tst_frmAddress::linksAndAppointmentsOfTheCard()
{
    const qint64 code = addCard(*m_data, QStringLiteral("Α"));
    const qint64 other = addCard(*m_data, QStringLiteral("Β"));
    // Three links belong to the card and one to the other card; only the card's three may show.
    m_data->exec(QStringLiteral("INSERT INTO Links (codecards, \"ΠΕΡΙΓΡΑΦΗ\", \"ΣΥΝΔΕΣΗ\") VALUES "
                                "(?, 'Συμβόλαιο', '/a/b.pdf'), (?, 'Ακτινογραφία', NULL), "
                                "(?, 'Συμβόλαιο', '/a/c.pdf'), (?, 'Άλλου', '/x')"),
                 {code, code, code, other});
    m_data->exec(QStringLiteral("INSERT INTO Dates (codecard, contact, Subject, Location, Day, "
                                "Start, \"End\", notes, User) VALUES "
                                "(?, 'Α', 'Έλεγχος', 'Ιατρείο', '2026-03-20', '09:30', '10:00', "
                                "NULL, 'Admin')"),
                 {code});
    frmAddress *w = open();
    auto *links = child<QTreeWidget>(w, "ListView2");
    QCOMPARE(links->topLevelItemCount(), 3);
    // Links sort by description, so Ακτινογραφία comes first. The two Συμβόλαιο links keep the
    // order of their ids, which are read from Qt::UserRole.
    QCOMPARE(links->topLevelItem(0)->text(0), QStringLiteral("Ακτινογραφία"));
    QCOMPARE(links->topLevelItem(0)->text(1), QString());
    QCOMPARE(links->topLevelItem(1)->text(1), QStringLiteral("/a/b.pdf"));
    QCOMPARE(links->topLevelItem(2)->text(1), QStringLiteral("/a/c.pdf"));
    QVERIFY(links->topLevelItem(1)->data(0, Qt::UserRole).toLongLong() <
            links->topLevelItem(2)->data(0, Qt::UserRole).toLongLong());
    auto *dates = child<QTreeWidget>(w, "ListView3");
    QCOMPARE(dates->topLevelItemCount(), 1);
    const QStringList row = {dates->topLevelItem(0)->text(0), dates->topLevelItem(0)->text(1),
                             dates->topLevelItem(0)->text(2), dates->topLevelItem(0)->text(3),
                             dates->topLevelItem(0)->text(4), dates->topLevelItem(0)->text(5)};
    // The date shows as day/month/year, and the Null note shows as an empty cell.
    QCOMPARE(row, QStringList({"Έλεγχος", "Ιατρείο", "20/03/2026", "09:30", "10:00", ""}));
    // A card without movements: the ledger's blank and totals lines.
    QCOMPARE(child<QTreeWidget>(w, "ListView1")->topLevelItemCount(), 2);

    // Moving to the other card reloads both lists from that card's own rows.
    w->GoToRec(other);
    QCOMPARE(links->topLevelItemCount(), 1);
    QCOMPARE(dates->topLevelItemCount(), 0);
}

void tst_frmAddress::placeAndColumnWidthsKeptWhereDue()
{
    // The widths a list shows while the user has set none, measured, not restated.
    frmAddress *first = open();
    const int historyDate = child<QTreeWidget>(first, "ListView1")->columnWidth(0);
    const int datesLocation = child<QTreeWidget>(first, "ListView3")->columnWidth(1);
    first->close();
    // The close only schedules the delete; sending DeferredDelete carries it out, so m_window can
    // be checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_window);
    // Clears any link widths left by the first window, so the values stored below come only from
    // the second.
    Settings::remove("lvLinks", "Περιγραφή");
    Settings::remove("lvLinks", "Σύνδεση");

    // The place is kept in twips: 1500 and 300 give the pixel position 100, 20 at 15 twips a
    // pixel.
    Settings::set("Settings", "AddressLeft", 1500);
    Settings::set("Settings", "AddressTop", 300);
    Settings::set("lvDates", "Subject", 3000);
    Settings::set("lvHistory", "Αιτιολογία", 4500);
    frmAddress *w = open();
    QCOMPARE(w->pos(), QPoint(100, 20));
    auto *history = child<QTreeWidget>(w, "ListView1");
    auto *links = child<QTreeWidget>(w, "ListView2");
    auto *dates = child<QTreeWidget>(w, "ListView3");
    // A width the settings hold is taken, under the column's caption.
    QCOMPARE(history->headerItem()->text(1), QStringLiteral("Αιτιολογία"));
    QCOMPARE(history->columnWidth(1), Twips::toPx(4500));
    QCOMPARE(dates->columnWidth(0), Twips::toPx(3000));

    const QString linkColumns[] = {links->headerItem()->text(0), links->headerItem()->text(1)};
    w->move(40, 60);
    links->setColumnWidth(0, 123);
    links->setColumnWidth(1, 77);
    history->setColumnWidth(0, 55);
    dates->setColumnWidth(1, 66);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_window);
    // Moved to 40, 60 pixels, the place is stored as 600 and 900 twips.
    QCOMPARE(Settings::getInt("Settings", "AddressLeft", -1), 600);
    QCOMPARE(Settings::getInt("Settings", "AddressTop", -1), 900);
    // Only the link list keeps what the user set.
    QCOMPARE(Settings::getInt("lvLinks", linkColumns[0], -1), 123 * 15);
    QCOMPARE(Settings::getInt("lvLinks", linkColumns[1], -1), 77 * 15);

    // Reopened: the link list has the widths it was closed with, the other two their own.
    frmAddress *again = open();
    QCOMPARE(child<QTreeWidget>(again, "ListView2")->columnWidth(0), 123);
    QCOMPARE(child<QTreeWidget>(again, "ListView2")->columnWidth(1), 77);
    // The history and dates widths set before the close were not kept, so they are back to the
    // measured defaults.
    QCOMPARE(child<QTreeWidget>(again, "ListView1")->columnWidth(0), historyDate);
    QCOMPARE(child<QTreeWidget>(again, "ListView3")->columnWidth(1), datesLocation);
}

void tst_frmAddress::minimisedWindowStoresNothing()
{
    frmAddress *w = open();
    // Closed while minimised, the window writes neither its place nor the link widths.
    w->showMinimized();
    w->close();
    QCOMPARE(Settings::getInt("Settings", "AddressLeft", -1), -1);
    QCOMPARE(Settings::getInt("lvLinks", "Περιγραφή", -1), -1);
}

void tst_frmAddress::restrictedUserSeesCommandsGreyed()
{
    addCard(*m_data, QStringLiteral("Α"));
    addCard(*m_data, QStringLiteral("Β"));
    // With users on and group 3, the commands numbered 5, 6, 7, 9 and 10 are greyed, while moving
    // and the rest stay enabled.
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = 3;
    frmAddress *w = open();
    for (int k : {5, 6, 7, 9, 10})
        QVERIFY2(!child<QLabel>(w, QStringLiteral("lblClick_%1").arg(k))->isEnabled(),
                 qPrintable(QString::number(k)));
    for (int k : {1, 2, 3, 11, 12})
        QVERIFY(child<QLabel>(w, QStringLiteral("lblClick_%1").arg(k))->isEnabled());
    // Stepping to another card keeps the restrictions in force.
    QTest::mouseClick(child<QLabel>(w, "lblClick_3"), Qt::LeftButton);
    QVERIFY(!child<QLabel>(w, "lblClick_6")->isEnabled());

    // Rights are applied again by ShowCard, so switching to group 2 and showing the card enables
    // command 6.
    MainMod::gUserGroup = 2;
    w->ShowCard(true);
    QVERIFY(child<QLabel>(w, "lblClick_6")->isEnabled());
}

// A read-only data file: adding, editing and deleting are off and say why; a call from another
// window is refused before any typing starts, so nothing typed can be lost at a save.
void tst_frmAddress::readOnlyFileTurnsWritesOffWithTheReason()
{
    addCard(*m_data, QStringLiteral("Αλεξίου"));
    // Owner and group may only read the file, so the data opens read-only.
    QVERIFY(QFile::setPermissions(m_data->mainFile(), QFile::ReadOwner | QFile::ReadGroup));
    settledUser();
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"), m_data->folder());
    // Main starts the program on that folder and records the reason in gReadOnly.
    QVERIFY(MainMod::Main());
    const QString reason = MainMod::gReadOnly;
    QVERIFY2(reason.startsWith(QStringLiteral("Μόνο για ανάγνωση: ") + m_data->mainFile()),
             qPrintable(reason));
    ScriptedUi &ui = m_home->ui();
    // A single message at start gives the reason.
    QCOMPARE(ui.messages().size(), 1);
    for (const char *item : {"mnuImport", "mnuCategory", "mnuEmptyDB", "mnuCompact"}) {
        QAction *a = MDIMain::instance()->menuItem(QString::fromLatin1(item));
        QVERIFY2(!a->isEnabled(), item);
        // Each greyed menu item shows the reason as its status tip.
        QCOMPARE(a->statusTip(), reason);
    }

    frmAddress *w = open();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    for (int k : {5, 6, 7}) {
        auto *command = child<QLabel>(w, QStringLiteral("lblClick_%1").arg(k));
        QVERIFY(!command->isEnabled());
        QCOMPARE(command->toolTip(), reason);
    }
    for (const char *name : {"Command2", "cmdNewAppoiment", "cmdDelAppoiment"}) {
        auto *b = child<QPushButton>(w, QString::fromLatin1(name));
        QVERIFY2(!b->isEnabled(), name);
        QCOMPARE(b->toolTip(), reason);
    }
    // The movements' pop-up menu too: every item writes, every item greyed with the reason.
    auto *movements = child<QTreeWidget>(w, "ListView1");
    auto *tabs = child<QTabBar>(w, "TabStrip1");
    // Steps through the tabs until the movements list is on the page shown.
    for (int t = 0; t < tabs->count() && !movements->isVisible(); ++t)
        tabs->setCurrentIndex(t);
    QVERIFY(movements->isVisible());
    // A right-click in the list opens the MnuPopUpHist menu.
    QTest::mouseClick(movements->viewport(), Qt::RightButton, {}, QPoint(20, 5));
    QMenu *menu = MDIMain::instance()->popupMenu(QStringLiteral("MnuPopUpHist"));
    QVERIFY(menu && menu->isVisible());
    for (const char *item : {"MnuNewHistory", "mnuEditHistory", "MnuDelHistory"}) {
        QAction *a = MDIMain::instance()->menuItem(QString::fromLatin1(item));
        QVERIFY2(!a->isEnabled(), item);
        QCOMPARE(a->toolTip(), reason);
    }
    // Tool tips are turned on for the menu, so the reason shows on its greyed items.
    QVERIFY(menu->toolTipsVisible());
    menu->hide();

    // CardAddNew is refused with a message giving the reason plus the line that no changes can be
    // made.
    w->CardAddNew();
    QCOMPARE(ui.messages().size(), 2);
    QCOMPARE(ui.messages().last().text,
             reason + QStringLiteral("\r\nΔεν μπορούν να γίνουν αλλαγές."));
    if (QWidget *focus = QApplication::focusWidget())
        QTest::keyClicks(focus, QStringLiteral("New"));
    auto *surname = child<QLineEdit>(w, QStringLiteral("Text7_0"));
    QVERIFY(surname->isReadOnly());
    QCOMPARE(surname->text(), QStringLiteral("Αλεξίου"));
    w->CardEdit();
    QCOMPARE(ui.messages().size(), 3);
    QVERIFY(surname->isReadOnly());
}

void tst_frmAddress::tabStripShowsOnePage()
{
    addCard(*m_data, QStringLiteral("Α"));
    frmAddress *w = open();
    // The frames are listed in tab order: tab t shows frames[t] and no other.
    const QStringList frames = {"Frame3", "Frame4", "Frame5", "Frame1",
                                "Frame6", "Frame2", "Frame7"};
    auto *tabs = child<QTabBar>(w, "TabStrip1");
    QCOMPARE(tabs->count(), 7);
    QCOMPARE(tabs->tabText(5), QStringLiteral("Συνδέσεις"));
    for (int t = 0; t < 7; ++t) {
        tabs->setCurrentIndex(t);
        for (int f = 0; f < 7; ++f)
            QCOMPARE(!child<QWidget>(w, frames[f])->isHidden(), f == t);
    }
    tabs->setCurrentIndex(0);
    // Back on tab 0, the card's surname is still shown.
    QCOMPARE(text(w, "Text7_0"), QStringLiteral("Α"));
}

void tst_frmAddress::cardOpenFlagFollowsTheWindow()
{
    // gCardOpen is set while a card window exists and cleared when it closes, and instance()
    // follows the same window.
    QVERIFY(!MainMod::gCardOpen);
    frmAddress *w = open();
    QVERIFY(MainMod::gCardOpen);
    QCOMPARE(frmAddress::instance(), w);
    w->close();
    QVERIFY(!MainMod::gCardOpen);
    QCOMPARE(frmAddress::instance(), nullptr);
}

// The warm-up at the program's start builds the card window unseen: no window shows or opens,
// the focus and the active window stay where the user left them, nothing is said or stored, and
// the card window opened afterwards is the one the user knows; while it is open the warm-up
// leaves it alone.
void tst_frmAddress::warmUpShowsNothingAndLeavesTheFocus()
{
    const qint64 first = addCard(*m_data, QStringLiteral("Αθανασίου"));
    addCard(*m_data, QStringLiteral("Βλάχος"));
    QLineEdit typing;
    // The user's window is a line edit, made active and given the focus before the warm-up.
    typing.show();
    typing.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&typing));
    typing.setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), &typing);

    // Counts Show events on top-level widgets anywhere in the application.
    struct WindowsShown : QObject
    {
        int count = 0;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show && o->isWidgetType() &&
                static_cast<QWidget *>(o)->isWindow())
                ++count;
            return false;
        }
    } shown;
    qApp->installEventFilter(&shown);
    // Top-level widgets are sorted by pointer, so two lists compare by content whatever order Qt
    // returns them in.
    const auto windows = [] {
        QWidgetList all = QApplication::topLevelWidgets();
        std::sort(all.begin(), all.end());
        return all;
    };
    const QWidgetList before = windows();
    frmAddress::warmUp();
    // Lets posted work from warmUp run before the checks.
    QTest::qWait(50);
    qApp->removeEventFilter(&shown);
    QCOMPARE(shown.count, 0);
    QCOMPARE(windows(), before);
    QCOMPARE(QApplication::activeWindow(), &typing);
    QCOMPARE(QApplication::focusWidget(), &typing);
    QCOMPARE(frmAddress::instance(), nullptr);
    QVERIFY(!MainMod::gCardOpen);
    QCOMPARE(m_home->ui().messages().size(), 0);
    QCOMPARE(m_home->ui().beeps(), 0);
    QCOMPARE(Settings::get(QStringLiteral("Settings"), QStringLiteral("AddressLeft"), QString()),
             QString());

    // The window opened after the warm-up starts on the first card with the full count.
    frmAddress *w = open();
    QCOMPARE(w->NowCode, first);
    QCOMPARE(text(w, "Text7_0"), QStringLiteral("Αθανασίου"));
    QCOMPARE(text(w, "Label4"), QStringLiteral("Εμφάνιση Καρτέλας (1/2)"));
    // A warm-up while the window is open leaves that same window on the same card.
    frmAddress::warmUp();
    QCOMPARE(frmAddress::instance(), w);
    QVERIFY(MainMod::gCardOpen);
    QCOMPARE(w->NowCode, first);
    QCOMPARE(text(w, "Label1_0"), QStringLiteral("Αθανασίου"));
}

QTEST_MAIN(tst_frmAddress)
#include "tst_frmAddress.moc"
