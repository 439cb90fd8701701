// The card window's editing cycle: command bar, add, edit, save, delete, cancel, rights, and
// how the fields behave while typing.
#include "CardFixture.h"

#include "cards/CardSounds.h"
#include "cards/CardStore.h"
#include "cards/frmAddress.h"
#include "data/CardFields.h"
#include "data/Database.h"
#include "kit/FormKit.h"
#include "platform/DateBox.h"
#include "platform/GreekLocale.h"
#include "platform/TypingLimit.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "support/Keys.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <memory>

using CardFixture::addCard;
using Support::child;

namespace {

// The light yellow behind a field being typed into.
bool tinted(const QWidget *field)
{
    // Exact match on the base colour, red FF, green FF, blue C0; any other shade counts as not
    // tinted.
    return field->palette().color(QPalette::Base) == QColor(0xFF, 0xFF, 0xC0);
}

} // namespace

// Tests drive frmAddress through its command labels lblClick_k. In these tests 2 opens the find
// window, 3 steps to the next card, 5 adds, 6 edits, 7 deletes, 9 saves, 10 cancels and 12 prints.
// m_window is a QPointer, so it turns null once a closed window has been deleted, and
// categoryDropDownFitsItsEntries waits on that.
class tst_cardedit : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void validationOrder_data();
    void validationOrder();
    void newCardUntouchedStoresItsDefaults();
    void everyFieldKindRoundTrips();
    void hostileTextsComeBackUnchanged();
    void editKeepsThePhotoAndCancelRestores();
    void cancelOfAnAddShowsTheFirstCard();
    void cancelOfAnAddWithNoCards();
    void deleteAsksQueuesAndShowsTheFirst_data();
    void deleteAsksQueuesAndShowsTheFirst();
    void deletingTheOnlyCardEmptiesTheWindow();
    void failedDeleteSaysSoAndChangesNothing();
    void restrictedUserIsRefusedOnEveryPath();
    void f5SavesOnlyWhileAddingOrEditing();
    void failedSaveStaysAndACorrectedSaveWorks();
    void saveKeepsAnotherCopysChangeToOtherFields_data();
    void saveKeepsAnotherCopysChangeToOtherFields();
    void bothCopiesChangedOneFieldTheUserChooses_data();
    void bothCopiesChangedOneFieldTheUserChooses();
    void longStoredTextsAreShownAndKeptWhole();
    void typingStopsAtTheLimit();
    void f5SavesWhereverTheFocusIsInTheWindow_data();
    void f5SavesWhereverTheFocusIsInTheWindow();
    void pickWhileTypingAsksFirst_data();
    void pickWhileTypingAsksFirst();
    void headingShowsMarkupAsText();
    void longNamesInTheHeadingAreCutWholeInTheirTips();
    void anotherCopyDeletesTheCardBeingEdited_data();
    void anotherCopyDeletesTheCardBeingEdited();
    void pasteGoesThroughTheTypingFilter_data();
    void pasteGoesThroughTheTypingFilter();
    void showingAnotherCardEndsTheEdit();
    void refillingListsKeepsTheEditedChoices();
    void commandBarStatesAndSounds();
    void keyFilters_data();
    void keyFilters();
    void emptiedAmountBecomesZero();
    void tintAndSelectOnEntry();
    void enterMovesOnExceptInManyLineBoxes();
    void invalidDateSaysItsFormAndKeepsFocus();
    void pickerAndBoxInStep();
    void searchPickerOpens_data();
    void searchPickerOpens();
    void savedCardTakesItsPlaceInTheBrowseList_data();
    void savedCardTakesItsPlaceInTheBrowseList();
    void categoryDropDownFitsItsEntries();

private:
    frmAddress *open();
    void click(int k);
    void typeInto(const QString &name, const QString &text);
    [[nodiscard]] QVariant stored(const QString &column, qint64 code);
    [[nodiscard]] int cardCount();
    // A statement run by another copy of the program on the same data file.
    void otherCopy(const QString &sql, const QVariantList &values);

    QPointer<frmAddress> m_window;
};

void tst_cardedit::init()
{
    startFixture();
    // The fixed clock gives the date-field defaults (2026-03-15) and the year used for the name
    // day.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    // The data folder appears in the failed-save message checked in
    // failedSaveStaysAndACorrectedSaveWorks.
    MainMod::gDataPath = m_data->folder();
    CardFixture::clearLookups(*m_data);
    // With the lookups cleared, Combo1 holds an empty first entry, then 4 Πελάτης at index 1 and 5
    // Προμηθευτής at index 2. Index 2 stores category 5, and an untouched new card shows Πελάτης
    // and stores 4.
    m_data->exec(QStringLiteral("INSERT INTO CardKategory (Code, Description, payable) "
                                "VALUES (4, 'Πελάτης', 0), (5, 'Προμηθευτής', 0)"));
    // Every user-defined field switched on.
    QStringList on;
    // Builds one UPDATE with 24 assignments, "fc1 = 1,...,fc10 = 1,fn1 = 1,...,fn6 = 1", then fd
    // and fcb 1 to 4 in pairs, so every custom box the tests use is visible.
    for (int n = 1; n <= 10; ++n)
        on << QStringLiteral("fc%1 = 1").arg(n);
    for (int n = 1; n <= 6; ++n)
        on << QStringLiteral("fn%1 = 1").arg(n);
    for (int n = 1; n <= 4; ++n)
        on << QStringLiteral("fd%1 = 1").arg(n) << QStringLiteral("fcb%1 = 1").arg(n);
    QVERIFY(m_data->exec(QStringLiteral("UPDATE CustomFields SET %1").arg(on.join(','))));
}

void tst_cardedit::cleanup()
{
    finishFixture();
}

// Waits for the window to be active because the focus, key and paste tests need it to get keyboard
// input. A window that does not become active only logs a warning; the checks that follow then
// fail.
frmAddress *tst_cardedit::open()
{
    m_window = new frmAddress;
    m_window->show();
    if (!QTest::qWaitForWindowActive(m_window))
        qWarning("card window not active");
    return m_window;
}

// k picks the label lblClick_k; a missing label gives a null child, and the click cannot reach it.
void tst_cardedit::click(int k)
{
    QTest::mouseClick(child<QLabel>(m_window, QStringLiteral("lblClick_%1").arg(k)),
                      Qt::LeftButton);
}

// A box must select its whole text when it gets focus; the QTRY_COMPARE waits for that, and Delete
// then clears it, so the typed text replaces the old value instead of being added to it.
void tst_cardedit::typeInto(const QString &name, const QString &text)
{
    auto *box = child<QLineEdit>(m_window, name);
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    QTRY_COMPARE(box->selectedText(), box->text());
    QTest::keyClick(box, Qt::Key_Delete);
    // Key by key, as typed (Greek letters too).
    for (const QChar c : text) {
        // Each character travels only as the event's text with Key_unknown, so Greek letters reach
        // the window's key filter just as typed ones do, one press and release each.
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QVariant tst_cardedit::stored(const QString &column, qint64 code)
{
    // The column name is put in double quotes so Greek and mixed-case names are used exactly as
    // given; the code is bound as a value.
    return m_data->scalar(QStringLiteral("SELECT \"%1\" FROM Cards WHERE code=?").arg(column),
                          {code});
}

int tst_cardedit::cardCount()
{
    return m_data->scalar(QStringLiteral("SELECT count(*) FROM Cards")).toInt();
}

void tst_cardedit::otherCopy(const QString &sql, const QVariantList &values)
{
    // Fails the current test if the other copy's statement does not run.
    QVERIFY(m_data->execAsOtherCopy(sql, values));
}

// Each row gives a Combo1 index, surname, first name, the one message expected and the field that
// must hold focus. The checks run category, then surname, then first name, so the first row, with
// all three empty, reports only the category.
void tst_cardedit::validationOrder_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no category, nothing else either") << 0 << ""
                                                      << ""
                                                      << "Δεν έχετε συμπληρώσει την Κατηγορία!"
                                                      << "Combo1";
    QTest::newRow("no surname") << 1 << ""
                                << "Γιώργος"
                                << "Δεν έχετε συμπληρώσει το Επώνυμο!"
                                << "Text7_0";
    QTest::newRow("no first name") << 2 << "Α"
                                   << ""
                                   << "Δεν έχετε συμπληρώσει το Όνομα!"
                                   << "Text7_1";
}

void tst_cardedit::validationOrder()
{
    QFETCH(int, category);
    QFETCH(QString, surname);
    QFETCH(QString, firstName);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    frmAddress *w = open();
    click(5);
    // The add must still be open before the save is tried.
    QVERIFY(w->OnAdd());
    child<QComboBox>(w, "Combo1")->setCurrentIndex(category);
    child<QLineEdit>(w, "Text7_0")->setText(surname);
    child<QLineEdit>(w, "Text7_1")->setText(firstName);
    // The third tab is selected so the test can see the failed save bring the first tab back.
    child<QTabBar>(w, "TabStrip1")->setCurrentIndex(2);
    click(9);
    // Only the first failing check gives a box, with a Critical icon and no title.
    QCOMPARE(m_home->ui().messages().size(), 1);
    const auto m = m_home->ui().lastMessage();
    QCOMPARE(m.text, message);
    QCOMPARE(m.icon, MsgIcon::Critical);
    QCOMPARE(m.title, QString());
    QCOMPARE(child<QTabBar>(w, "TabStrip1")->currentIndex(), 0);
    QTRY_COMPARE(
        QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    // The Enter that closed the message comes up on the field: the focus stays there.
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    // Gives the window time to handle the key release before the focus is checked again.
    QTest::qWait(20);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // After the refusal the window is still adding and nothing has been written.
    QVERIFY(w->OnAdd());
    QCOMPARE(cardCount(), 0);
}

void tst_cardedit::newCardUntouchedStoresItsDefaults()
{
    // One card already exists, so the new "Άλφα" becomes 1 of 2 in surname order.
    addCard(*m_data, QStringLiteral("Ωμέγα"));
    frmAddress *w = open();
    click(5);
    QCOMPARE(child<QLabel>(w, "Label4")->text(), QStringLiteral("Προσθήκη νέας καρτέλας"));
    // Starting an add puts focus on the surname box and shows the default category.
    QVERIFY(child<QLineEdit>(w, "Text7_0")->hasFocus());
    QCOMPARE(child<QComboBox>(w, "Combo1")->currentText(), QStringLiteral("Πελάτης"));
    typeInto(QStringLiteral("Text7_0"), QStringLiteral("Άλφα"));
    typeInto(QStringLiteral("Text7_1"), QStringLiteral("Νίκος"));
    click(9);
    QVERIFY(m_home->ui().messages().isEmpty());
    // A save with no message ends the add.
    QVERIFY(!w->OnAdd());
    const qint64 code = w->NowCode;
    QCOMPARE(stored("επωνυμο", code).toString(), QStringLiteral("Άλφα"));
    QCOMPARE(stored("category", code).toInt(), 4);
    // An untouched birth date is stored as 1900-01-01, while a birth date emptied during an edit
    // is stored as NULL (see everyFieldKindRoundTrips).
    QCOMPARE(stored("ΗΜ_ΓΕΝΗΣΗΣ", code).toString(), QStringLiteral("1900-01-01"));
    QCOMPARE(stored("ΑΝΔΡΑΣ", code).toInt(), 1);
    // The last-movement date and every custom date default to the fixed day.
    for (const char *c : {"ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ", "FieldDate1", "FieldDate4"})
        QCOMPARE(stored(c, code).toString(), QStringLiteral("2026-03-15"));
    for (const char *c : {"ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ", "ΠΟΣΟ_ΚΙΝΗΣΗΣ", "FieldNum1", "FieldNum6"})
        QCOMPARE(stored(c, code).toDouble(), 0.0);
    // Text and memo columns are stored as empty strings, not NULL.
    for (const char *c :
         {"πατρονυμο", "email", "FieldChar1", "FieldCombo1", "ΚΕΙΜΕΝΟ1", "σχολια"}) {
        QVERIFY2(!stored(c, code).isNull(), c);
        QCOMPARE(stored(c, code).toString(), QString());
    }
    QCOMPARE(stored("FieldYes1", code).toInt(), 0);
    // Both name-day columns stay NULL when no name day is picked.
    QVERIFY(stored("ΗΜ_ΕΟΡΤΗΣ", code).isNull());
    QVERIFY(stored("KEIM_ΕΟΡΤΗΣ", code).isNull());
    // With no photo an empty value is stored.
    QCOMPARE(stored("photo", code).toByteArray().size(), 0);
    // The balance is the ledger's: the show after the save writes it.
    QCOMPARE(stored("total", code).toDouble(), 0.0);
    // Shown in its place in surname order, in view mode.
    QCOMPARE(child<QLabel>(w, "Label4")->text(), QStringLiteral("Εμφάνιση Καρτέλας (1/2)"));
    QVERIFY(child<QLineEdit>(w, "Text7_0")->isReadOnly());
    QVERIFY(!child<QLabel>(w, "lblClick_9")->isEnabled());
}

// One value of each field kind. Control names map to columns by index plus one: Text8_0 to Text8_9
// are FieldChar1 to FieldChar10 and Text8_10 to Text8_15 are FieldNum1 to FieldNum6, so Text8_11
// stores FieldNum2. Likewise txtCustDate_2 is FieldDate3, Check1_7 is FieldYes8, Combo4_1 is
// FieldCombo2 and txtMemo_5 is ΚΕΙΜΕΝΟ6.
void tst_cardedit::everyFieldKindRoundTrips()
{
    // The name day is 29 February. In 2026, the fixed clock's year, there is no 29th, so the
    // stored day is 2026-02-28 while the text keeps "29/02".
    m_data->exec(QStringLiteral("INSERT INTO NameDay (onoma, hmera) VALUES (?, '2000-02-29')"),
                 {QStringLiteral("Κασσιανός")});
    // The one entry in Combo2's table becomes index 1 of Combo4_1, so "Β" is stored in
    // FieldCombo2.
    m_data->exec(QStringLiteral("INSERT INTO Combo2 (Description) VALUES ('Β')"));
    frmAddress *w = open();
    click(5);
    // Index 2 is category 5, as the check below shows.
    child<QComboBox>(w, "Combo1")->setCurrentIndex(2);
    child<QLineEdit>(w, "Text7_0")->setText(QStringLiteral("Ιωάννου"));
    child<QLineEdit>(w, "Text7_1")->setText(QStringLiteral("Ελένη"));
    child<QLineEdit>(w, "Text7_21")->setText(QStringLiteral("2104444444"));
    child<QComboBox>(w, "Combo2")->setCurrentIndex(1);
    child<QComboBox>(w, "Combo3")->setCurrentIndex(1);
    child<DateBox>(w, "txtDate")->setText(QStringLiteral("02/05/1970"));
    child<QLineEdit>(w, "Text8_9")->setText(QStringLiteral("δέκατο"));
    // A decimal comma: "1234,5" is stored as 1234.5 and shown back as typed.
    child<QLineEdit>(w, "Text8_11")->setText(QStringLiteral("1234,5"));
    child<DateBox>(w, "txtCustDate_2")->setText(QStringLiteral("31/12/2025"));
    child<QCheckBox>(w, "Check1_7")->setChecked(true);
    child<QComboBox>(w, "Combo4_1")->setCurrentIndex(1);
    child<QComboBox>(w, "Combo4_3")->setEditText(QStringLiteral("ελεύθερο"));
    child<QPlainTextEdit>(w, "txtMemo_5")->setPlainText(QStringLiteral("έκτο\nκείμενο"));
    child<QPlainTextEdit>(w, "Text7_17")->setPlainText(QStringLiteral("σημειώσεις"));
    child<DateBox>(w, "txtΤελευταία")->setText(QStringLiteral("01/02/2026"));
    child<QLineEdit>(w, "txtΣυχνότητα")->setText(QStringLiteral("30"));
    // The amount takes a grouping dot and a comma: "1.234,5" is stored as 1234.5 and shown back
    // with two decimals as "1.234,50".
    child<QLineEdit>(w, "txtΣυνδρομή")->setText(QStringLiteral("1.234,5"));
    click(9);
    QVERIFY2(m_home->ui().messages().isEmpty(), qPrintable(m_home->ui().messageTexts().join('\n')));
    const qint64 code = w->NowCode;
    QCOMPARE(stored("category", code).toInt(), 5);
    QCOMPARE(stored("τηλεφωνο4", code).toString(), QStringLiteral("2104444444"));
    QCOMPARE(stored("ΑΝΔΡΑΣ", code).toInt(), 0);
    QCOMPARE(stored("ΗΜ_ΓΕΝΗΣΗΣ", code).toString(), QStringLiteral("1970-05-02"));
    QCOMPARE(stored("KEIM_ΕΟΡΤΗΣ", code).toString(), QStringLiteral("Κασσιανός   29/02"));
    QCOMPARE(stored("ΗΜ_ΕΟΡΤΗΣ", code).toString(), QStringLiteral("2026-02-28"));
    QCOMPARE(stored("FieldChar10", code).toString(), QStringLiteral("δέκατο"));
    QCOMPARE(stored("FieldNum2", code).toDouble(), 1234.5);
    QCOMPARE(stored("FieldDate3", code).toString(), QStringLiteral("2025-12-31"));
    QCOMPARE(stored("FieldYes8", code).toInt(), 1);
    QCOMPARE(stored("FieldCombo2", code).toString(), QStringLiteral("Β"));
    QCOMPARE(stored("FieldCombo4", code).toString(), QStringLiteral("ελεύθερο"));
    QCOMPARE(stored("ΚΕΙΜΕΝΟ6", code).toString(), QStringLiteral("έκτο\nκείμενο"));
    QCOMPARE(stored("σχολια", code).toString(), QStringLiteral("σημειώσεις"));
    QCOMPARE(stored("ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ", code).toString(), QStringLiteral("2026-02-01"));
    QCOMPARE(stored("ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ", code).toInt(), 30);
    QCOMPARE(stored("ΠΟΣΟ_ΚΙΝΗΣΗΣ", code).toDouble(), 1234.5);
    // Shown back.
    QCOMPARE(child<QComboBox>(w, "Combo3")->currentText(), QStringLiteral("Κασσιανός   29/02"));
    QCOMPARE(child<QLineEdit>(w, "Text8_11")->text(), QStringLiteral("1234,5"));
    QCOMPARE(child<QLineEdit>(w, "txtΣυνδρομή")->text(), QStringLiteral("1.234,50"));

    // Saved again without touching the name day: kept; the birth date emptied: Null.
    click(6);
    QVERIFY(w->OnEdit());
    QCOMPARE(child<QLabel>(w, "Label4")->text(), QStringLiteral("Διόρθωση της καρτέλας"));
    // Index 0 of Combo3 is taken as no new choice, so the stored name day stays.
    child<QComboBox>(w, "Combo3")->setCurrentIndex(0);
    // An emptied birth date is stored as NULL, yet the box then shows 01/01/1900.
    child<DateBox>(w, "txtDate")->clear();
    click(9);
    QVERIFY(!w->OnEdit());
    QCOMPARE(stored("KEIM_ΕΟΡΤΗΣ", code).toString(), QStringLiteral("Κασσιανός   29/02"));
    QVERIFY(stored("ΗΜ_ΓΕΝΗΣΗΣ", code).isNull());
    QCOMPARE(child<DateBox>(w, "txtDate")->displayText(), QStringLiteral("01/01/1900"));
}

void tst_cardedit::hostileTextsComeBackUnchanged()
{
    // Quotes, percent, underscore and the SQL comment mark must reach the file unchanged.
    const QString quotes = QStringLiteral("Ο'Μπράιαν \"Τζ\" 100%_;--");
    const QString html = QStringLiteral("<b>&amp;</b><script>x</script>");
    // 10000 copies of α plus quotes and a percent sign, for the first memo.
    const QString memo = QString(10000, QChar(0x03B1)) + QStringLiteral("'\"%");
    frmAddress *w = open();
    click(5);
    // Cut to 30 and 20 characters. The HTML cut to 20 is "<b>&amp;</b><script>": 3 + 5 + 4 + 8
    // characters.
    child<QLineEdit>(w, "Text7_0")->setText(quotes.left(30));
    child<QLineEdit>(w, "Text7_1")->setText(html.left(20));
    child<QLineEdit>(w, "Text8_0")->setText(html);
    child<QPlainTextEdit>(w, "txtMemo_0")->setPlainText(memo);
    click(9);
    QVERIFY(m_home->ui().messages().isEmpty());
    const qint64 code = w->NowCode;
    QCOMPARE(stored("επωνυμο", code).toString(), quotes.left(30));
    QCOMPARE(stored("ΚΕΙΜΕΝΟ1", code).toString(), memo);
    // Reads the card back from the file into the boxes, so the checks see stored values and not
    // what was typed.
    w->ShowCard(true);
    QCOMPARE(child<QLineEdit>(w, "Text7_0")->text(), quotes.left(30));
    QCOMPARE(child<QLineEdit>(w, "Text7_1")->text(), html.left(20));
    QCOMPARE(child<QLineEdit>(w, "Text8_0")->text(), html);
    QCOMPARE(child<QPlainTextEdit>(w, "txtMemo_0")->toPlainText(), memo);
}

void tst_cardedit::editKeepsThePhotoAndCancelRestores()
{
    // Stored as given, not through CardPhoto, so a later edit must write back exactly these bytes.
    const QByteArray photo("\x42\x00\x4d\x00\x01\x00", 6);
    const qint64 code = CardFixture::addCardWith(
        *m_data, {{"επωνυμο", "Πρώτος"}, {"ονομα", "Α"}, {"category", 4}, {"photo", photo}});
    frmAddress *w = open();
    click(6);
    child<QLineEdit>(w, "Text7_0")->setText(QStringLiteral("Αλλαγμένος"));
    // Cancel puts back the shown values and writes nothing.
    click(10);
    QVERIFY(!w->OnEdit());
    QCOMPARE(child<QLineEdit>(w, "Text7_0")->text(), QStringLiteral("Πρώτος"));
    QCOMPARE(stored("επωνυμο", code).toString(), QStringLiteral("Πρώτος"));
    QVERIFY(child<QLineEdit>(w, "Text7_0")->isReadOnly());

    click(6);
    child<QLineEdit>(w, "Text7_2")->setText(QStringLiteral("Πατέρας"));
    // The photo column must survive an edit save that changed only another field.
    click(9);
    QCOMPARE(stored("πατρονυμο", code).toString(), QStringLiteral("Πατέρας"));
    QCOMPARE(stored("photo", code).toByteArray(), photo);
}

void tst_cardedit::cancelOfAnAddShowsTheFirstCard()
{
    const qint64 first = addCard(*m_data, QStringLiteral("Άλφα"));
    addCard(*m_data, QStringLiteral("Βήτα"));
    frmAddress *w = open();
    // The window moves to the second card before the add is started.
    click(3);
    QCOMPARE(child<QLineEdit>(w, "Text7_0")->text(), QStringLiteral("Βήτα"));
    click(5);
    child<QLineEdit>(w, "Text7_0")->setText(QStringLiteral("Νέος"));
    click(10);
    // Cancelling an add shows the first card in browse order, not the one shown before the add.
    QVERIFY(!w->OnAdd());
    QCOMPARE(w->NowCode, qint64(first));
    QCOMPARE(child<QLabel>(w, "Label4")->text(), QStringLiteral("Εμφάνιση Καρτέλας (1/2)"));
    QCOMPARE(cardCount(), 2);
}

// With no cards, a cancelled add leaves an empty "0/0" view: add is allowed again, save is greyed,
// the boxes are read-only and there is no beep.
void tst_cardedit::cancelOfAnAddWithNoCards()
{
    frmAddress *w = open();
    click(5);
    click(10);
    QVERIFY(!w->OnAdd());
    QCOMPARE(child<QLabel>(w, "Label4")->text(), QStringLiteral("Καρτέλα (0/0)"));
    QVERIFY(child<QLabel>(w, "lblClick_5")->isEnabled());
    QVERIFY(!child<QLabel>(w, "lblClick_9")->isEnabled());
    QVERIFY(child<QLineEdit>(w, "Text7_0")->isReadOnly());
    QCOMPARE(m_home->ui().beeps(), 0);
}

// yes is the answer to the delete question; entryId is the card's sync id, empty for a card stored
// with NULL.
void tst_cardedit::deleteAsksQueuesAndShowsTheFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("entryId");
    QTest::newRow("yes, synchronised card") << true << "uid-3";
    QTest::newRow("yes, never synchronised") << true << "";
    QTest::newRow("no") << false << "uid-3";
}

void tst_cardedit::deleteAsksQueuesAndShowsTheFirst()
{
    QFETCH(bool, yes);
    QFETCH(QString, entryId);
    // Four cards plus "Γ" make the order Α Β Γ Δ Ε, so "Γ" is 3 of 5.
    for (const char *s : {"Α", "Β", "Δ", "Ε"})
        addCard(*m_data, QString::fromUtf8(s));
    const qint64 third = CardFixture::addCardWith(
        *m_data, {{"επωνυμο", "Γ"},
                  {"ονομα", "Χ"},
                  {"outlookEntryId", entryId.isEmpty() ? QVariant() : QVariant(entryId)}});
    // A History row that points at the card; it must still be there after the delete.
    m_data->exec(QStringLiteral("INSERT INTO History (codecards) VALUES (?)"), {third});
    frmAddress *w = open();
    w->GoToRec(third);
    QCOMPARE(child<QLabel>(w, "Label4")->text(), QStringLiteral("Εμφάνιση Καρτέλας (3/5)"));
    // Queues the answer given to the next message box, here the delete question.
    m_home->ui().pushAnswer(yes ? MsgAnswer::Yes : MsgAnswer::No);
    click(7);
    const auto m = m_home->ui().lastMessage();
    QCOMPARE(m.text, QStringLiteral("Είστε σίγουρος για διαγραφή;"));
    QCOMPARE(m.buttons, MsgButtons::YesNo);
    QCOMPARE(m.icon, MsgIcon::None);
    // Answering No changes nothing: five cards, same card shown, nothing queued.
    if (!yes) {
        QCOMPARE(cardCount(), 5);
        QCOMPARE(w->NowCode, qint64(third));
        QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM ToBeDeleted")).toInt(), 0);
        return;
    }
    QCOMPARE(cardCount(), 4);
    // A row is queued in ToBeDeleted even for a never-synchronised card; its NULL EntryID reads as
    // an empty string.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT EntryID FROM ToBeDeleted")).toString(), entryId);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM ToBeDeleted")).toInt(), 1);
    // After the delete the first card is shown, now 1 of 4.
    QCOMPARE(child<QLineEdit>(w, "Text7_0")->text(), QStringLiteral("Α"));
    QCOMPARE(child<QLabel>(w, "Label4")->text(), QStringLiteral("Εμφάνιση Καρτέλας (1/4)"));
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM History")).toInt(), 1);
}

void tst_cardedit::deletingTheOnlyCardEmptiesTheWindow()
{
    addCard(*m_data, QStringLiteral("Μόνος"));
    frmAddress *w = open();
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    click(7);
    // Deleting the last card clears the boxes and the heading counts 0 of 0.
    QCOMPARE(cardCount(), 0);
    QCOMPARE(child<QLineEdit>(w, "Text7_0")->text(), QString());
    QCOMPARE(child<QLabel>(w, "Label4")->text(), QStringLiteral("Καρτέλα (0/0)"));
}

void tst_cardedit::failedDeleteSaysSoAndChangesNothing()
{
    const qint64 code = CardFixture::addCardWith(
        *m_data, {{"επωνυμο", "Α"}, {"outlookEntryId", QStringLiteral("uid-1")}});
    // Every DELETE on Cards now fails with the engine error 'refused'.
    m_data->exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Cards "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    frmAddress *w = open();
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    // The engine's own reason goes to the log; the box says in Greek that there is one.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused")));
    click(7);
    const auto m = m_home->ui().lastMessage();
    QVERIFY(m.text.startsWith(QStringLiteral("Πρόβλημα κατά την διαγραφή της καρτέλας! \n")));
    QVERIFY(m.text.contains(QStringLiteral("γράφτηκε στο αρχείο καταγραφής")));
    QCOMPARE(m.icon, MsgIcon::Critical);
    QCOMPARE(cardCount(), 1);
    // The failed delete queues nothing and the card stays shown as 1 of 1.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM ToBeDeleted")).toInt(), 0);
    QCOMPARE(w->NowCode, qint64(code));
    QCOMPARE(child<QLabel>(w, "Label4")->text(), QStringLiteral("Εμφάνιση Καρτέλας (1/1)"));
}

void tst_cardedit::restrictedUserIsRefusedOnEveryPath()
{
    const qint64 code = addCard(*m_data, QStringLiteral("Α"));
    // Users are switched on and the current user is in group 3.
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = 3;
    frmAddress *w = open();
    // The three entry points are refused without asking; the window stays in view mode and the
    // card is untouched.
    w->CardAddNew();
    QVERIFY(!w->OnAdd());
    w->CardEdit();
    QVERIFY(!w->OnEdit());
    w->CardDelete();
    QCOMPARE(cardCount(), 1);
    QVERIFY(m_home->ui().messages().isEmpty()); // not even asked
    // A save slipped in by any other way writes nothing either: an edit begun before the
    // rights changed.
    MainMod::gUserGroup = 1;
    w->CardEdit();
    QVERIFY(w->OnEdit());
    MainMod::gUserGroup = 3;
    child<QLineEdit>(w, "Text7_0")->setText(QStringLiteral("Β"));
    w->CardSave();
    QCOMPARE(stored("επωνυμο", code).toString(), QStringLiteral("Α"));
    w->CardCancel();
    // Four beeps: the refused add, edit and delete, and the refused save; the cancel adds none.
    QCOMPARE(m_home->ui().beeps(), 4);
    // Greyed, with their greyed pictures; find, browse, close and print work.
    for (int k : {5, 6, 7})
        QVERIFY(!child<QLabel>(w, QStringLiteral("ImgButton_%1").arg(k + 23))->isHidden());
    for (int k : {1, 2, 3, 11, 12})
        QVERIFY(child<QLabel>(w, QStringLiteral("lblClick_%1").arg(k))->isEnabled());
}

void tst_cardedit::f5SavesOnlyWhileAddingOrEditing()
{
    const qint64 code =
        CardFixture::addCardWith(*m_data, {{"επωνυμο", "Άλφα"}, {"ονομα", "Β"}, {"category", 4}});
    frmAddress *w = open();
    auto *surname = child<QLineEdit>(w, "Text7_0");
    surname->setFocus();
    // F5 in view mode saves nothing and asks nothing.
    QTest::keyClick(surname, Qt::Key_F5);
    QVERIFY(m_home->ui().messages().isEmpty());

    click(6);
    typeInto(QStringLiteral("Text7_0"), QStringLiteral("Βήτα"));
    // In edit mode F5 in the surname box saves and ends the edit.
    QTest::keyClick(surname, Qt::Key_F5);
    QVERIFY(!w->OnEdit());
    QCOMPARE(stored("επωνυμο", code).toString(), QStringLiteral("Βήτα"));
}

void tst_cardedit::failedSaveStaysAndACorrectedSaveWorks()
{
    frmAddress *w = open();
    click(5);
    child<QLineEdit>(w, "Text7_0")->setText(QStringLiteral("Α"));
    child<QLineEdit>(w, "Text7_1")->setText(QStringLiteral("Β"));
    // An emptied custom number box (FieldNum1) makes the write fail.
    child<QLineEdit>(w, "Text8_10")->clear();
    click(9);
    QCOMPARE(m_home->ui().messages().size(), 1);
    const auto m = m_home->ui().lastMessage();
    // The box names the data folder, then " Error: " and the engine's error, under the title
    // "Μήνυμα λάθους".
    QVERIFY(m.text.startsWith(QStringLiteral("Πρόβλημα κατά την αποθήκευση των δεμένων! \n"
                                             "Ελέγχετε τα αριθμητικά πεδία οτι είναι αριθμοι! \n") +
                              m_data->folder() + QStringLiteral(" Error: ")));
    QCOMPARE(m.icon, MsgIcon::Critical);
    QCOMPARE(m.title, QStringLiteral("Μήνυμα λάθους"));
    // After the failure the add stays open with what was typed, and no card is stored.
    QVERIFY(w->OnAdd());
    QCOMPARE(child<QLineEdit>(w, "Text7_0")->text(), QStringLiteral("Α"));
    QCOMPARE(cardCount(), 0);

    // Filling the number makes the same add save, storing 7.
    child<QLineEdit>(w, "Text8_10")->setText(QStringLiteral("7"));
    click(9);
    QVERIFY(!w->OnAdd());
    QCOMPARE(cardCount(), 1);
    QCOMPARE(stored("FieldNum1", w->NowCode).toDouble(), 7.0);
}

void tst_cardedit::saveKeepsAnotherCopysChangeToOtherFields_data()
{
    QTest::addColumn<bool>("beforeTheEdit");
    QTest::newRow("changed while editing") << false;
    // The fields show the card as it was when shown, not as it was when the edit began.
    QTest::newRow("changed after the card was shown") << true;
}

// The other copy changes τηλεφωνο1 (shown in Text7_9) while the user changes only επαγγελμα
// (Text7_4). The save must keep the other copy's phone, with no question, and then show it.
void tst_cardedit::saveKeepsAnotherCopysChangeToOtherFields()
{
    QFETCH(bool, beforeTheEdit);
    const qint64 code = CardFixture::addCardWith(
        *m_data, {{"επωνυμο", "Α"}, {"ονομα", "Β"}, {"category", 4}, {"τηλεφωνο1", "210"}});
    frmAddress *w = open();
    const auto phoneChanged = [&] {
        otherCopy(QStringLiteral("UPDATE Cards SET τηλεφωνο1='6900' WHERE code=?"), {code});
    };
    if (beforeTheEdit)
        phoneChanged();
    click(6);
    child<QLineEdit>(w, "Text7_4")->setText(QStringLiteral("Λογιστής"));
    if (!beforeTheEdit)
        phoneChanged();
    click(9);
    QVERIFY(m_home->ui().messages().isEmpty());
    QVERIFY(!w->OnEdit());
    QCOMPARE(stored("επαγγελμα", code).toString(), QStringLiteral("Λογιστής"));
    QCOMPARE(stored("τηλεφωνο1", code).toString(), QStringLiteral("6900"));
    // The window shows the card as now stored.
    QCOMPARE(child<QLineEdit>(w, "Text7_9")->text(), QStringLiteral("6900"));
}

void tst_cardedit::bothCopiesChangedOneFieldTheUserChooses_data()
{
    QTest::addColumn<bool>("keepMine");
    QTest::addColumn<QString>("phone");
    QTest::newRow("keep mine") << true << "2101111";
    QTest::newRow("take theirs") << false << "6900";
}

// Both copies change τηλεφωνο1. The question names only that field, and the answer picks whose
// phone is kept: Yes the user's 2101111, No the other copy's 6900. The user's profession is saved
// either way, and the other copy's πατρονυμο "Γ" is kept and shown.
void tst_cardedit::bothCopiesChangedOneFieldTheUserChooses()
{
    QFETCH(bool, keepMine);
    QFETCH(QString, phone);
    const qint64 code = CardFixture::addCardWith(
        *m_data, {{"επωνυμο", "Α"}, {"ονομα", "Β"}, {"category", 4}, {"τηλεφωνο1", "210"}});
    frmAddress *w = open();
    click(6);
    child<QLineEdit>(w, "Text7_9")->setText(QStringLiteral("2101111"));
    child<QLineEdit>(w, "Text7_4")->setText(QStringLiteral("Λογιστής"));
    otherCopy(QStringLiteral("UPDATE Cards SET τηλεφωνο1='6900', πατρονυμο='Γ' WHERE code=?"),
              {code});
    m_home->ui().pushAnswer(keepMine ? MsgAnswer::Yes : MsgAnswer::No);
    click(9);
    QCOMPARE(m_home->ui().messages().size(), 1);
    const auto m = m_home->ui().lastMessage();
    QCOMPARE(m.buttons, MsgButtons::YesNo);
    QVERIFY2(m.text.contains(QStringLiteral("άλλος χρήστης")), qPrintable(m.text));
    QVERIFY2(m.text.contains(QStringLiteral("Τηλέφωνο Οικίας 1")), qPrintable(m.text));
    QVERIFY2(!m.text.contains(QStringLiteral("Επάγγελμα")), qPrintable(m.text));
    QVERIFY(!w->OnEdit());
    QCOMPARE(stored("τηλεφωνο1", code).toString(), phone);
    QCOMPARE(stored("επαγγελμα", code).toString(), QStringLiteral("Λογιστής"));
    QCOMPARE(stored("πατρονυμο", code).toString(), QStringLiteral("Γ"));
    QCOMPARE(child<QLineEdit>(w, "Text7_9")->text(), phone);
    QCOMPARE(child<QLineEdit>(w, "Text7_2")->text(), QStringLiteral("Γ"));
}

void tst_cardedit::longStoredTextsAreShownAndKeptWhole()
{
    // Filled by an import or another program, past what the boxes let anyone type.
    const QString url = QStringLiteral("https://www.example.com/") + QString(42, QLatin1Char('a'));
    const QString mail = QString(45, QLatin1Char('m')) + QStringLiteral("@example.com");
    const QString surname = QStringLiteral("Παπαδοπούλου-Κωνσταντινοπούλου Αικατερίνη");
    // 24 characters of prefix plus 42 make 66, longer than the 40 a user may type in Text7_14.
    QCOMPARE(url.size(), 66);
    const qint64 code = CardFixture::addCardWith(
        *m_data,
        {{"επωνυμο", surname}, {"ονομα", "Β"}, {"category", 4}, {"URL", url}, {"email", mail}});
    frmAddress *w = open();
    QCOMPARE(child<QLineEdit>(w, "Text7_14")->text(), url);
    QCOMPARE(child<QLineEdit>(w, "Text7_0")->text(), surname);
    // The heading label gets the whole surname as its caption text.
    QCOMPARE(FormKit::captionText(child<QLabel>(w, "Label1_0")), surname);

    // Command6 opens the web address and Command5 the mail address; the second opened URL has the
    // address as its path.
    QTest::mouseClick(child<QPushButton>(w, "Command6"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w, "Command5"), Qt::LeftButton);
    QCOMPARE(m_home->ui().openedUrls().size(), 2);
    QCOMPARE(m_home->ui().openedUrls().at(0).toString(), url);
    QCOMPARE(m_home->ui().openedUrls().at(1).path(), mail);

    // A save that changes only the profession writes the long stored texts back whole.
    click(6);
    child<QLineEdit>(w, "Text7_4")->setText(QStringLiteral("Λογιστής"));
    click(9);
    QVERIFY(!w->OnEdit());
    QCOMPARE(stored("URL", code).toString(), url);
    QCOMPARE(stored("email", code).toString(), mail);
    QCOMPARE(stored("επωνυμο", code).toString(), surname);
    QCOMPARE(stored("επαγγελμα", code).toString(), QStringLiteral("Λογιστής"));
}

void tst_cardedit::typingStopsAtTheLimit()
{
    const QString url = QStringLiteral("https://www.example.com/") + QString(42, QLatin1Char('a'));
    const qint64 code =
        CardFixture::addCardWith(*m_data, {{"επωνυμο", "Α"}, {"ονομα", "Β"}, {"category", 4}});
    frmAddress *w = open();
    click(6);
    // Typed key by key, 35 digits stop at 30.
    typeInto(QStringLiteral("Text7_9"), QString(35, QLatin1Char('2')));
    QCOMPARE(child<QLineEdit>(w, "Text7_9")->text(), QString(30, QLatin1Char('2')));
    // A long text put in by the program stays whole; typing does not make it longer, but
    // it can be shortened.
    auto *box = child<QLineEdit>(w, "Text7_14");
    QCOMPARE(TypingLimit::of(box), 40);
    // Set by the program, so the 66 characters stay although the limit is 40.
    box->setText(url);
    Keys::focus(box);
    Keys::press(Qt::Key_End);
    // Typing at the end of an over-long text adds nothing.
    Keys::type(QStringLiteral("bb"));
    QCOMPARE(box->text(), url);
    // Backspace still works: 66 characters become 65, and that is what is saved.
    Keys::press(Qt::Key_Backspace);
    QCOMPARE(box->text(), url.chopped(1));
    click(9);
    QCOMPARE(stored("τηλεφωνο1", code).toString(), QString(30, QLatin1Char('2')));
    QCOMPARE(stored("URL", code).toString(), url.chopped(1));
}

void tst_cardedit::f5SavesWhereverTheFocusIsInTheWindow_data()
{
    // Focus targets that are not fields: the tab bar, a page frame and the window itself.
    QTest::addColumn<QString>("focus");
    QTest::newRow("tab bar") << "TabStrip1";
    QTest::newRow("page") << "Frame3";
    QTest::newRow("window") << "frmAddress";
}

void tst_cardedit::f5SavesWhereverTheFocusIsInTheWindow()
{
    QFETCH(QString, focus);
    frmAddress *w = open();
    click(5);
    child<QLineEdit>(w, "Text7_0")->setText(QStringLiteral("Άλφα"));
    child<QLineEdit>(w, "Text7_1")->setText(QStringLiteral("Β"));
    // The window's own name picks the window; any other name is one of its children.
    QWidget *target = focus == w->objectName() ? w : child<QWidget>(w, focus);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_F5);
    // F5 on any of these ends the add with one card saved.
    QVERIFY(!w->OnAdd());
    QCOMPARE(cardCount(), 1);
}

void tst_cardedit::pickWhileTypingAsksFirst_data()
{
    // adding picks add or edit; fromCallLog tells showPicked where the pick came from; letGo is
    // the answer to the question about the typed text.
    QTest::addColumn<bool>("adding");
    QTest::addColumn<bool>("fromCallLog");
    QTest::addColumn<bool>("letGo");
    QTest::newRow("add, kept") << true << false << false;
    QTest::newRow("add, let go") << true << false << true;
    QTest::newRow("edit, kept") << false << false << false;
    QTest::newRow("edit, let go") << false << false << true;
    QTest::newRow("add, call log, kept") << true << true << false;
}

void tst_cardedit::pickWhileTypingAsksFirst()
{
    QFETCH(bool, adding);
    QFETCH(bool, fromCallLog);
    QFETCH(bool, letGo);
    const qint64 first = addCard(*m_data, QStringLiteral("Α"));
    const qint64 picked = addCard(*m_data, QStringLiteral("Ω"));
    // Registered before showPicked is called.
    frmAddress::registerCommands();
    frmAddress *w = open();
    click(adding ? 5 : 6);
    child<QLineEdit>(w, "Text7_2")->setText(QStringLiteral("γραμμένο"));
    m_home->ui().pushAnswer(letGo ? MsgAnswer::Yes : MsgAnswer::No);
    // What a pick in the search picker does, for the card window or for the call log.
    frmAddress::showPicked(picked, fromCallLog);
    QCOMPARE(m_home->ui().messages().size(), 1);
    QCOMPARE(m_home->ui().lastMessage().buttons, MsgButtons::YesNo);
    // Yes drops the typing and shows the picked card in view mode; No keeps the add or edit and
    // what was typed.
    if (letGo) {
        QCOMPARE(w->NowCode, qint64(picked));
        QVERIFY(!w->OnAdd() && !w->OnEdit());
        QCOMPARE(child<QLineEdit>(w, "Text7_0")->text(), QStringLiteral("Ω"));
    } else {
        QCOMPARE(w->OnAdd(), adding);
        QCOMPARE(w->OnEdit(), !adding);
        QCOMPARE(child<QLineEdit>(w, "Text7_2")->text(), QStringLiteral("γραμμένο"));
    }
    // The same question when another window asks to show a card.
    if (!letGo) {
        m_home->ui().pushAnswer(MsgAnswer::No);
        Hooks::showCardInWindow(picked, false);
        QCOMPARE(m_home->ui().messages().size(), 2);
        QCOMPARE(child<QLineEdit>(w, "Text7_2")->text(), QStringLiteral("γραμμένο"));
    }
    // Whichever answer, nothing typed is written and no card is added.
    QCOMPARE(stored("πατρονυμο", first).toString(), QString());
    QCOMPARE(cardCount(), 2);
}

void tst_cardedit::headingShowsMarkupAsText()
{
    CardFixture::addCardWith(
        *m_data,
        {{"επωνυμο", "<b>Άλφα</b>"}, {"ονομα", "<i>Β</i>"}, {"τηλεφωνο1", "<a href='x'>210</a>"}});
    frmAddress *w = open();
    // Markup in the stored name and phone must show as literal characters.
    for (const auto &[name, text] : {std::pair{"Label1_0", "<b>Άλφα</b>"},
                                     {"Label1_1", "<i>Β</i>"},
                                     {"Label1_2", "<a href='x'>210</a>"}}) {
        auto *l = child<QLabel>(w, name);
        QCOMPARE(l->text(), QString::fromUtf8(text));
        // PlainText keeps QLabel from reading the text as rich text.
        QCOMPARE(l->textFormat(), Qt::PlainText);
    }
}

void tst_cardedit::longNamesInTheHeadingAreCutWholeInTheirTips()
{
    const QString surname =
        QStringLiteral("Παπαδοπούλου-Κωνσταντινοπούλου-Χατζηαναστασίου Αικατερίνη Μ.");
    // 60 characters, too wide for the surname label.
    QCOMPARE(surname.size(), 60);
    CardFixture::addCardWith(
        *m_data,
        {{"επωνυμο", surname}, {"ονομα", "Γεωργία"}, {"τηλεφωνο1", "2101234567"}, {"category", 4}});
    CardFixture::addCardWith(*m_data, {{"επωνυμο", "Ω"}, {"ονομα", "Άννα"}, {"category", 4}});
    frmAddress *w = open();
    auto *last = child<QLabel>(w, "Label1_0");
    auto *first = child<QLabel>(w, "Label1_1");
    auto *phone = child<QLabel>(w, "Label1_2");
    // Cut where its box ends, which is before the first name's begins; whole in its tip.
    QVERIFY(last->text().endsWith(QStringLiteral("…")));
    QVERIFY(surname.startsWith(last->text().chopped(1)));
    // The cut text fits inside the label, so it does not run into the first-name label.
    QVERIFY(last->fontMetrics().horizontalAdvance(last->text()) <= last->contentsRect().width());
    QVERIFY(last->geometry().right() < first->geometry().left());
    QVERIFY(first->geometry().right() < phone->geometry().left());
    // The whole surname goes to both the tip and the caption text.
    QCOMPARE(last->toolTip(), surname);
    QCOMPARE(FormKit::captionText(last), surname);
    // What fits shows whole, with no tip.
    QCOMPARE(first->text(), QStringLiteral("Γεωργία"));
    QCOMPARE(first->toolTip(), QString());
    QCOMPARE(phone->text(), QStringLiteral("2101234567"));
    // The next card's short name takes no tip of the last one's.
    click(3);
    QCOMPARE(last->text(), QStringLiteral("Ω"));
    QCOMPARE(last->toolTip(), QString());
}

void tst_cardedit::anotherCopyDeletesTheCardBeingEdited_data()
{
    // how is "save" (F5 plus an answer) or "cancel". asNew is the answer: Yes stores a new card,
    // No copies the text to the clipboard. shown and place are the surname and position shown
    // afterwards. Kept as new, "Β" is back at 2 of 3; otherwise "Γ" takes the deleted card's place
    // as 2 of 2.
    QTest::addColumn<QString>("how"); // "save" with the answer, or "cancel"
    QTest::addColumn<bool>("asNew");
    QTest::addColumn<QString>("shown"); // the surname the window shows after
    QTest::addColumn<QString>("place");
    QTest::newRow("kept as a new card") << "save" << true << "Β"
                                        << "(2/3)";
    QTest::newRow("copied to the clipboard") << "save" << false << "Γ"
                                             << "(2/2)";
    QTest::newRow("cancelled") << "cancel" << false << "Γ"
                               << "(2/2)";
}

void tst_cardedit::anotherCopyDeletesTheCardBeingEdited()
{
    QFETCH(QString, how);
    QFETCH(bool, asNew);
    QFETCH(QString, shown);
    QFETCH(QString, place);
    CardFixture::addCardWith(*m_data, {{"επωνυμο", "Α"}, {"ονομα", "α"}, {"category", 4}});
    const qint64 edited = CardFixture::addCardWith(
        *m_data, {{"επωνυμο", "Β"}, {"ονομα", "β"}, {"category", 5}, {"τηλεφωνο1", "210"}});
    CardFixture::addCardWith(*m_data, {{"επωνυμο", "Γ"}, {"ονομα", "γ"}, {"category", 4}});
    // Cleared so the clipboard check sees only what this test's save put there.
    QApplication::clipboard()->clear();
    frmAddress *w = open();
    click(3);
    QCOMPARE(w->NowCode, edited);
    click(6);
    typeInto(QStringLiteral("Text7_4"), QStringLiteral("Λογιστής"));
    // The card being edited is deleted by the other copy before the save or cancel.
    otherCopy(QStringLiteral("DELETE FROM Cards WHERE code=?"), {edited});

    if (how == QLatin1String("save")) {
        m_home->ui().pushAnswer(asNew ? MsgAnswer::Yes : MsgAnswer::No);
        // Keys::press sends F5 to the focused box, which still holds the typed profession.
        Keys::press(Qt::Key_F5);
        QCOMPARE(m_home->ui().messages().size(), 1);
        const auto m = m_home->ui().lastMessage();
        QVERIFY2(m.text.startsWith(
                     QStringLiteral("Η καρτέλα δεν υπάρχει πια (διαγράφηκε από άλλο χρήστη).")),
                 qPrintable(m.text));
        QCOMPARE(m.buttons, MsgButtons::YesNo);
    } else {
        click(10);
        // A cancel after the delete asks nothing.
        QVERIFY(m_home->ui().messages().isEmpty());
    }
    // Out of edit mode, on a card that is there, counted without the deleted one.
    QVERIFY(!w->OnEdit());
    QVERIFY(!w->OnAdd());
    QCOMPARE(child<QLineEdit>(w, "Text7_0")->text(), shown);
    QCOMPARE(child<QLabel>(w, "Label1_0")->text(), shown);
    QCOMPARE(child<QLabel>(w, "Label4")->text(), QStringLiteral("Εμφάνιση Καρτέλας ") + place);
    QVERIFY(child<QLineEdit>(w, "Text7_0")->isReadOnly());
    QVERIFY(child<QLabel>(w, "Label31")->isHidden());
    QCOMPARE(cardCount(), asNew ? 3 : 2);
    if (asNew) {
        const qint64 added = w->NowCode;
        QVERIFY(added != edited);
        QCOMPARE(stored("επαγγελμα", added).toString(), QStringLiteral("Λογιστής"));
        // The new card takes every value shown, not only the edited one: the untouched phone 210
        // and category 5 too.
        QCOMPARE(stored("τηλεφωνο1", added).toString(), QStringLiteral("210"));
        QCOMPARE(stored("category", added).toInt(), 5);
    } else if (how == QLatin1String("save")) {
        const QString copied = QApplication::clipboard()->text();
        // The clipboard text holds each field as a caption, a colon and its value.
        QVERIFY2(copied.contains(QStringLiteral("Επάγγελμα: Λογιστής")), qPrintable(copied));
        QVERIFY2(copied.contains(QStringLiteral(": 210")), qPrintable(copied));
    }
    // No blank place left in the browse: every step shows a card, and F5 says nothing more.
    click(1);
    QCOMPARE(child<QLineEdit>(w, "Text7_0")->text(), QStringLiteral("Α"));
    click(3);
    QCOMPARE(child<QLineEdit>(w, "Text7_0")->text(), shown);
    click(3);
    QCOMPARE(child<QLabel>(w, "Label4")->text().startsWith(QStringLiteral("Εμφάνιση Καρτέλας (")),
             true);
    QVERIFY(!child<QLineEdit>(w, "Text7_0")->text().isEmpty());
    Keys::press(Qt::Key_F5);
    // F5 in view mode adds no message; only the save's one question remains.
    QCOMPARE(m_home->ui().messages().size(), how == QLatin1String("save") ? 1 : 0);
}

void tst_cardedit::pasteGoesThroughTheTypingFilter_data()
{
    // field is the box; pasted what the clipboard holds; left what the box then shows and saves.
    // dropped is the set of characters the box says it removed, empty when it says nothing.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("dropped"); // what the box says it dropped; empty: says nothing
    QTest::newRow("line break in a one-line box")
        << "Text7_8" << QStringLiteral("Αθήνα\nΠειραιάς") << QStringLiteral("Αθήνα Πειραιάς") << "";
    QTest::newRow("line ends of another system, and a last one")
        << "Text7_8" << QStringLiteral("Αθήνα\r\n\r\nΠειραιάς\r\n")
        << QStringLiteral("Αθήνα Πειραιάς") << "";
    QTest::newRow("tabs") << "Text7_5" << QStringLiteral("Οδός\t12") << QStringLiteral("Οδός 12")
                          << "";
    QTest::newRow("longer than the box")
        << "Text7_9" << QString(35, QLatin1Char('2')) << QString(30, QLatin1Char('2')) << "";
    // A custom number keeps digits and the comma, so "abc-7.5" leaves "75" and the message lists
    // "abc-.".
    QTest::newRow("letters into a number") << "Text8_10" << QStringLiteral("abc-7.5")
                                           << QStringLiteral("75") << QStringLiteral("abc-.");
    QTest::newRow("a number with its comma")
        << "Text8_12" << QStringLiteral("12,5") << QStringLiteral("12,5") << "";
    QTest::newRow("a number copied with its line end")
        << "Text8_12" << QStringLiteral("42\n") << QStringLiteral("42") << "";
    // Frequency takes digits only: "1,5 ημέρες" leaves "15".
    QTest::newRow("digits only") << "txtΣυχνότητα" << QStringLiteral("1,5 ημέρες")
                                 << QStringLiteral("15") << QStringLiteral(",ημέρες");
    // Amounts keep the comma but not the grouping dot or the euro sign: "1.234,50 €" leaves
    // "1234,50".
    QTest::newRow("an amount with grouping") << "txtΣυνδρομή" << QStringLiteral("1.234,50 €")
                                             << QStringLiteral("1234,50") << QStringLiteral(".€");
    // A number emptied by the filter shows 0.
    QTest::newRow("nothing of it fits")
        << "Text8_10" << QStringLiteral("abc") << QStringLiteral("0") << QStringLiteral("abc");
    QTest::newRow("a many-line box keeps its lines")
        << "Text7_17" << QStringLiteral("α\nβ\tγ") << QStringLiteral("α\nβ\tγ") << "";
}

void tst_cardedit::pasteGoesThroughTheTypingFilter()
{
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, left);
    QFETCH(QString, dropped);
    const qint64 code =
        CardFixture::addCardWith(*m_data, {{"επωνυμο", "Α"}, {"ονομα", "Β"}, {"category", 4}});
    frmAddress *w = open();
    click(6);
    QWidget *box = child<QWidget>(w, field);
    // Maps the box name to its column and kind, which decide how the stored value is checked
    // below.
    const CardFields::Field *f = CardFields::byControl(field);
    QVERIFY(f);
    // Selects tabs in turn, up to seven, until the box is visible, so it can take focus.
    for (int tab = 0; tab < 7 && !box->isVisible(); ++tab)
        w->selectTab(tab);
    Keys::focus(box);
    const auto text = [box] {
        if (auto *area = qobject_cast<QPlainTextEdit *>(box))
            return area->toPlainText();
        return static_cast<QLineEdit *>(box)->text();
    };
    // A one-line box selects its text on entry; a many-line box needs Ctrl+A. Either way the paste
    // replaces the whole value.
    if (auto *line = qobject_cast<QLineEdit *>(box))
        QTRY_COMPARE(line->selectedText(), line->text());
    else
        Keys::press(Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(pasted);
    Keys::press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text(), left);
    if (dropped.isEmpty()) {
        // Lets any queued message appear before checking that there is none.
        QTest::qWait(0);
        QVERIFY(m_home->ui().messages().isEmpty());
    } else {
        // The drop message may come after the paste returns, so it is waited for.
        QTRY_COMPARE(m_home->ui().messages().size(), 1);
        const auto m = m_home->ui().lastMessage();
        QVERIFY2(m.text.contains(QStringLiteral("«%1»").arg(dropped)), qPrintable(m.text));
        QCOMPARE(m.icon, MsgIcon::Exclamation);
        // The user goes on typing where the paste ended.
        QCOMPARE(QApplication::focusWidget(), box);
    }
    // What is left saves as it shows.
    Keys::press(Qt::Key_F5);
    QVERIFY(!w->OnEdit());
    QCOMPARE(m_home->ui().messages().size(), dropped.isEmpty() ? 0 : 1);
    const QVariant saved = stored(f->column, code);
    // Text columns must equal what shows; numbers are read with the Greek locale, so "12,5" is
    // 12.5 and "1234,50" is 1234.5.
    if (f->kind == CardFields::Kind::Text)
        QCOMPARE(saved.toString(), left);
    else
        QCOMPARE(saved.toDouble(), QLocale(QLocale::Greek).toDouble(left));
}

void tst_cardedit::showingAnotherCardEndsTheEdit()
{
    const qint64 a = addCard(*m_data, QStringLiteral("Α"));
    const qint64 b = addCard(*m_data, QStringLiteral("Β"));
    frmAddress *w = open();
    click(6);
    child<QLineEdit>(w, "Text7_2")->setText(QStringLiteral("για το Α"));
    // Moving to another card while editing ends the edit without saving, and without a message
    // box.
    w->GoToRec(b);
    QVERIFY(!w->OnEdit());
    QVERIFY(child<QLineEdit>(w, "Text7_0")->isReadOnly());
    // F5 is now in view mode, so the typed text for the first card is never written and the second
    // card is untouched.
    QTest::keyClick(child<QLineEdit>(w, "Text7_0"), Qt::Key_F5);
    QCOMPARE(stored("πατρονυμο", a).toString(), QString());
    QCOMPARE(stored("επωνυμο", b).toString(), QStringLiteral("Β"));
}

void tst_cardedit::refillingListsKeepsTheEditedChoices()
{
    m_data->exec(QStringLiteral("INSERT INTO Combo1 (Description) VALUES ('Χ')"));
    frmAddress *w = open();
    click(5);
    child<QComboBox>(w, "Combo1")->setCurrentIndex(2);
    child<QComboBox>(w, "Combo4_0")->setEditText(QStringLiteral("πληκτρολογημένο"));
    // A new category appears while an add is open; refilling the lists must keep the chosen
    // category and the typed custom combo text.
    m_data->exec(QStringLiteral("INSERT INTO CardKategory (Code, Description) VALUES (1, 'Άλλη')"));
    w->FillCombo();
    QCOMPARE(child<QComboBox>(w, "Combo1")->currentText(), QStringLiteral("Προμηθευτής"));
    QCOMPARE(child<QComboBox>(w, "Combo4_0")->currentText(), QStringLiteral("πληκτρολογημένο"));
}

void tst_cardedit::commandBarStatesAndSounds()
{
    // Both sound files must exist on disk for the played-sound checks below.
    QVERIFY(QFile::exists(CardSounds::click()));
    QVERIFY(QFile::exists(CardSounds::over()));
    addCard(*m_data, QStringLiteral("Α"));
    frmAddress *w = open();
    auto *next = child<QLabel>(w, "lblClick_3");
    auto *hover = child<QLabel>(w, "ImgButton_3");
    // For label 3, ImgButton_3 is its hover picture and ImgButton_14 its pressed picture.
    auto *pressed = child<QLabel>(w, "ImgButton_14");
    // View: save and cancel greyed.
    for (int k = 1; k <= 11; ++k) {
        if (k == 4 || k == 8)
            continue;
        const bool greyed = k == 9 || k == 10;
        QCOMPARE(
            child<QLabel>(w, QStringLiteral("ImgButton_%1").arg(k == 11 ? 35 : k + 23))->isHidden(),
            !greyed);
    }
    // Three moves inside the same label play the hover sound once.
    QTest::mouseMove(next, QPoint(5, 5));
    QTest::mouseMove(next, QPoint(8, 8));
    QTest::mouseMove(next, QPoint(10, 10));
    QVERIFY(!hover->isHidden());
    QCOMPARE(m_home->ui().sounds(), QStringList{CardSounds::over()});
    // Pressing swaps hover for pressed and plays the click sound.
    QTest::mousePress(next, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(hover->isHidden());
    QVERIFY(!pressed->isHidden());
    QCOMPARE(m_home->ui().sounds().last(), CardSounds::click());
    QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(next, QPoint(12, 12));
    // After the release and one more move the list holds three sounds in all.
    QCOMPARE(m_home->ui().sounds().size(), 3);
    QVERIFY(pressed->isHidden());
    // Leaving onto lbloff hides the hover picture.
    QTest::mouseMove(child<QLabel>(w, "lbloff"), QPoint(2, 2));
    QVERIFY(hover->isHidden());

    // Adding or editing: only save and cancel, and print.
    click(6);
    for (int k : {1, 2, 3, 5, 6, 7, 11})
        QVERIFY(!child<QLabel>(w, QStringLiteral("lblClick_%1").arg(k))->isEnabled());
    for (int k : {9, 10, 12})
        QVERIFY(child<QLabel>(w, QStringLiteral("lblClick_%1").arg(k))->isEnabled());
    // ImgButton_35 (label 11 greyed) shows and ImgButton_32 (label 9 greyed) is hidden, so save is
    // live; Label31 shows while editing.
    QVERIFY(!child<QLabel>(w, "ImgButton_35")->isHidden());
    QVERIFY(child<QLabel>(w, "ImgButton_32")->isHidden());
    QVERIFY(!child<QLabel>(w, "Label31")->isHidden());
    // A disabled label reacts to nothing.
    const int sounds = m_home->ui().sounds().size();
    QTest::mouseClick(child<QLabel>(w, "lblClick_5"), Qt::LeftButton);
    QCOMPARE(m_home->ui().sounds().size(), sounds);
    QVERIFY(!w->OnAdd());
}

void tst_cardedit::keyFilters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    // Typed key by key. Custom numbers drop the minus sign and letters but take a comma each time;
    // frequency takes digits only; the amount drops letters; the telephone and custom text take
    // anything.
    QTest::newRow("custom number, decimal comma") << "Text8_12"
                                                  << "12,5"
                                                  << "12,5";
    QTest::newRow("custom number, minus dropped") << "Text8_12"
                                                  << "-3"
                                                  << "3";
    QTest::newRow("custom number, letter dropped") << "Text8_10"
                                                   << "a"
                                                   << "";
    QTest::newRow("custom number, second comma kept") << "Text8_15"
                                                      << "1,2,3"
                                                      << "1,2,3";
    QTest::newRow("custom text takes anything") << "Text8_0"
                                                << "a-1,b"
                                                << "a-1,b";
    QTest::newRow("frequency, digits only") << "txtΣυχνότητα"
                                            << "1,5"
                                            << "15";
    QTest::newRow("amount, decimal comma") << "txtΣυνδρομή"
                                           << "1,5x"
                                           << "1,5";
    QTest::newRow("telephone takes anything") << "Text7_9"
                                              << "+30 (210)"
                                              << "+30 (210)";
}

void tst_cardedit::keyFilters()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    frmAddress *w = open();
    click(5);
    auto *box = child<QLineEdit>(w, field);
    // Custom Text8 boxes are on tab 1, txt boxes on tab 2, the rest on tab 0: "txtΣυχνότητα" gives
    // 2, "Text7_9" gives 0.
    const int tab = field.startsWith(QLatin1String("Text8"))
                        ? 1
                        : (field.startsWith(QLatin1String("txt")) ? 2 : 0);
    w->selectTab(tab);
    typeInto(field, typed);
    QCOMPARE(box->text(), left);
}

void tst_cardedit::emptiedAmountBecomesZero()
{
    frmAddress *w = open();
    click(5);
    w->selectTab(2);
    // An empty string only selects and deletes, leaving the amount empty while it has focus.
    typeInto(QStringLiteral("txtΣυνδρομή"), QString());
    QCOMPARE(child<QLineEdit>(w, "txtΣυνδρομή")->text(), QString());
    child<QLineEdit>(w, "txtΣυχνότητα")->setFocus();
    // Leaving the emptied amount puts 0 in it.
    QTRY_COMPARE(child<QLineEdit>(w, "txtΣυνδρομή")->text(), QStringLiteral("0"));
}

void tst_cardedit::tintAndSelectOnEntry()
{
    addCard(*m_data, QStringLiteral("Άλφα"));
    frmAddress *w = open();
    auto *surname = child<QLineEdit>(w, "Text7_0");
    // View mode: selected, not tinted.
    child<QLineEdit>(w, "Text7_1")->setFocus();
    surname->setFocus();
    // In view mode entering a box selects its text without tinting it.
    QTRY_COMPARE(surname->selectedText(), QStringLiteral("Άλφα"));
    QVERIFY(!tinted(surname));

    click(6);
    // After the edit starts, the surname, which already has focus, is tinted.
    QVERIFY(tinted(surname));
    auto *combo1 = child<QComboBox>(w, "Combo1");
    combo1->setFocus();
    QTRY_VERIFY(combo1->hasFocus());
    QVERIFY(tinted(combo1));
    // The tint follows the focus: the combo is tinted and the surname is no longer.
    QVERIFY(!tinted(surname));
    auto *combo3 = child<QComboBox>(w, "Combo3");
    combo3->setFocus();
    QTRY_VERIFY(combo3->hasFocus());
    // Combo3, the name day, is never tinted.
    QVERIFY(!tinted(combo3));
}

void tst_cardedit::enterMovesOnExceptInManyLineBoxes()
{
    frmAddress *w = open();
    click(5);
    auto *comment = child<QLineEdit>(w, "Text7_16");
    comment->setFocus();
    QTRY_VERIFY(comment->hasFocus());
    // Enter in a one-line box moves focus on.
    QTest::keyClick(comment, Qt::Key_Return);
    QTRY_VERIFY(!comment->hasFocus());
    // Enter that picks in the category's drop-down comes up on the list and moves on.
    auto *category = child<QComboBox>(w, "Combo1");
    category->setFocus();
    QTRY_VERIFY(category->hasFocus());
    category->showPopup();
    QTRY_VERIFY(category->view()->isVisible());
    QTest::keyClick(category->view(), Qt::Key_Down);
    // Return is pressed on the open list; its release arrives on the combo once the list has
    // closed, and that moves focus on.
    QTest::keyPress(category->view(), Qt::Key_Return);
    QTRY_VERIFY(!category->view()->isVisible());
    QTest::keyRelease(category, Qt::Key_Return);
    QTRY_VERIFY(!category->hasFocus());
    // Tab 3 holds the notes box, which must be visible to take focus.
    w->selectTab(3);
    auto *notes = child<QPlainTextEdit>(w, "Text7_17");
    notes->setFocus();
    QTRY_VERIFY(notes->hasFocus());
    QTest::keyClicks(notes, QStringLiteral("a"));
    // In a many-line box Enter inserts a line break and focus stays.
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("b"));
    QVERIFY(notes->hasFocus());
    QCOMPARE(notes->toPlainText(), QStringLiteral("a\nb"));
}

void tst_cardedit::invalidDateSaysItsFormAndKeepsFocus()
{
    frmAddress *w = open();
    click(5);
    auto *date = child<DateBox>(w, "txtDate");
    // Typed as digits only: 31 February 2005 is no date, so the box shows one message with the
    // expected date form.
    typeInto(QStringLiteral("txtDate"), QStringLiteral("31022005"));
    QTest::keyClick(date, Qt::Key_Return);
    QTRY_COMPARE(m_home->ui().messages().size(), 1);
    QCOMPARE(m_home->ui().lastMessage().text, GreekLocale::typedDateForm());
    // The box keeps focus, there is no beep, and the picker stays on 1900-01-01.
    QTRY_VERIFY(date->hasFocus());
    QCOMPARE(m_home->ui().beeps(), 0);
    QCOMPARE(child<DatePicker>(w, "DTPicker1")->date(), QDate(1900, 1, 1));
    // A real date, 28 February 2005, passes: focus moves on and the picker follows the box.
    typeInto(QStringLiteral("txtDate"), QStringLiteral("28022005"));
    QTest::keyClick(date, Qt::Key_Return);
    QTRY_VERIFY(!date->hasFocus());
    QCOMPARE(m_home->ui().messages().size(), 1);
    QCOMPARE(child<DatePicker>(w, "DTPicker1")->date(), QDate(2005, 2, 28));
}

void tst_cardedit::pickerAndBoxInStep()
{
    frmAddress *w = open();
    click(5);
    w->selectTab(1);
    auto *box = child<DateBox>(w, "txtCustDate_2");
    box->setText(QStringLiteral("15/03/2006"));
    auto *picker = child<DatePicker>(w, "DTPcustDate_2");
    // The calendar drops down on the box's date.
    emit picker->menu()->aboutToShow();
    QCOMPARE(picker->date(), QDate(2006, 3, 15));
    QCOMPARE(child<DatePicker>(w, "DTPicker1")->date(), QDate(1900, 1, 1));
    QCOMPARE(child<DateBox>(w, "txtDate")->displayText(), QStringLiteral("01/01/1900"));
    // A clicked day is written back into the box as dd/MM/yyyy.
    emit picker->calendar()->clicked(QDate(2006, 5, 1));
    QCOMPARE(box->displayText(), QStringLiteral("01/05/2006"));
}

void tst_cardedit::searchPickerOpens_data()
{
    QTest::addColumn<bool>("byToolbar");
    QTest::newRow("F3 in a telephone box") << false;
    QTest::newRow("the find label") << true;
}

void tst_cardedit::searchPickerOpens()
{
    QFETCH(bool, byToolbar);
    addCard(*m_data, QStringLiteral("Α"));
    const qint64 picked = addCard(*m_data, QStringLiteral("Ωμέγα"));
    frmAddress::registerCommands();
    frmAddress *w = open();
    QString opened;
    // The card picked there shows in the card window.
    Support::onNextModal([&opened](QWidget *modal) {
        opened = modal->objectName();
        auto *box = child<QLineEdit>(modal, "Text1_0");
        box->setText(QStringLiteral("ωμ"));
        QTest::keyClick(box, Qt::Key_Return);
        auto *list = child<QTreeView>(modal, "ListView1");
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
    });
    if (byToolbar) {
        click(2);
    } else {
        auto *phone = child<QLineEdit>(w, "Text7_9");
        phone->setFocus();
        QTRY_VERIFY(phone->hasFocus());
        QTest::keyClick(phone, Qt::Key_F3);
    }
    // Both ways must open the frmFind window and show its pick in the card window.
    QCOMPARE(opened, QStringLiteral("frmFind"));
    QCOMPARE(w->NowCode, picked);
    QCOMPARE(child<QLineEdit>(w, "Text7_0")->text(), QStringLiteral("Ωμέγα"));
}

// Each card window's category drop-down is as wide as its longest entry as the file holds them
// when it opens: wider once a long category is added, back again once it is gone.
void tst_cardedit::categoryDropDownFitsItsEntries()
{
    // Opens a new window each time, reads the minimum width of the category list, closes it, and
    // waits for the window to be deleted so the next open reads the file afresh. It returns -1 if
    // the window is never deleted, which fails the comparisons.
    const auto dropDownWidth = [this] {
        frmAddress *w = open();
        const int width = child<QComboBox>(w, "Combo1")->view()->minimumWidth();
        w->close();
        return QTest::qWaitFor([this] { return !m_window; }) ? width : -1;
    };
    const int shortOnes = dropDownWidth();
    const QString longName = QStringLiteral("Προμηθευτές υλικών καθαριότητας και γραφικής ύλης");
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO CardKategory (Code, Description, payable) "
                                        "VALUES (6, ?, 0)"),
                         {longName}));
    const int withLong = dropDownWidth();
    QVERIFY(withLong > shortOnes);
    frmAddress *w = open();
    auto *category = child<QComboBox>(w, "Combo1");
    // The widened list must be at least the long name's width in the list's own font.
    QVERIFY(withLong >= QFontMetrics(category->view()->font()).horizontalAdvance(longName));
    w->close();
    QTRY_VERIFY(!m_window);
    // With the long category gone, a new window's width goes back to the first one read.
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM CardKategory WHERE Code = 6")));
    QCOMPARE(dropDownWidth(), shortOnes);
}

void tst_cardedit::savedCardTakesItsPlaceInTheBrowseList_data()
{
    // edit chooses between changing the card "Γάμμα Χ" and adding a new one; surname and name are
    // what is typed in.
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::newRow("new, among equal surnames") << false << "ΒΗΤΑ"
                                               << "Μαρία";
    QTest::newRow("new, first") << false << "Α"
                                << "Α";
    QTest::newRow("new, last") << false << "Ωμέγα"
                               << "Ω";
    // Same surname and first name as an existing card, so only the code decides: the new, higher
    // code goes after it.
    QTest::newRow("new, same names as another") << false << "Βήτα"
                                                << "Νίκος";
    QTest::newRow("edited, moves up") << true << "Αβ"
                                      << "Χ";
    QTest::newRow("edited, moves down") << true << "Ψι"
                                        << "Χ";
}

void tst_cardedit::savedCardTakesItsPlaceInTheBrowseList()
{
    QFETCH(bool, edit);
    QFETCH(QString, surname);
    QFETCH(QString, name);
    const QString s = QStringLiteral("επωνυμο"), n = QStringLiteral("ονομα");
    // Cards with no surname and with an empty one, differently cased and accented "Βήτα", one with
    // no first name, and "Άλφα", so the saved card has equal and near neighbours on each side.
    CardFixture::addCardWith(*m_data, {{n, QStringLiteral("Α")}});
    CardFixture::addCardWith(*m_data, {{s, QString()}, {n, QStringLiteral("Β")}});
    addCard(*m_data, QStringLiteral("Βήτα"), QStringLiteral("Νίκος"));
    addCard(*m_data, QStringLiteral("βητα"), QStringLiteral("Άννα"));
    CardFixture::addCardWith(*m_data, {{s, QStringLiteral("Βήτα")}});
    const qint64 gamma = CardFixture::addCardWith(
        *m_data, {{s, QStringLiteral("Γάμμα")}, {n, QStringLiteral("Χ")}, {"category", 4}});
    addCard(*m_data, QStringLiteral("Άλφα"), QStringLiteral("Ζ"));
    frmAddress *w = open();
    if (edit) {
        w->GoToRec(gamma);
        click(6);
    } else {
        click(5);
    }
    typeInto(QStringLiteral("Text7_0"), surname);
    typeInto(QStringLiteral("Text7_1"), name);
    click(9);
    QVERIFY2(m_home->ui().messages().isEmpty(), qPrintable(m_home->ui().lastMessage().text));
    const auto codes = CardStore::browseCodes(m_data->main());
    QVERIFY(codes.ok());
    std::vector<qint64> shown;
    // The window's list is read position by position, 1 to count, and must equal the stored browse
    // order.
    for (int i = 1; i <= w->rsCards.count(); ++i)
        shown.push_back(w->rsCards.codeAt(i));
    QCOMPARE(shown, *codes.value);
    // The saved card is current, at its sorted place.
    QCOMPARE(w->rsCards.currentCode(), w->NowCode);
    QCOMPARE(child<QLineEdit>(w, "Text7_0")->text(), surname);
}

// Creates the application object the card windows need and runs each private slot in turn, with
// init and cleanup around each one.
QTEST_MAIN(tst_cardedit)
#include "tst_cardedit.moc"
