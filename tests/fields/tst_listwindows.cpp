/*
 * Qt Test suite that drives the category window and the value-list window through the shared
 * ListEditWindow interface, over the database held by a FieldsFixture. init creates a new fixture
 * before each test and cleanup destroys it, so every test starts from the fixture's data. open()
 * picks the window for a Which value. The helpers then read back what the window shows (shown),
 * what can be used (enabled) and what reached the tables (stored), and rightClick simulates a
 * context-menu click. Messages and answers go through the fixture's ui() recorder: tests queue
 * answers with pushAnswer before the call that asks, and inspect the recorded texts afterwards.
 */
#include "FieldsFixture.h"
#include "fields/FieldsSupport.h"
#include "fields/frmCategory.h"
#include "fields/frmCombos.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

// The category window and the value-list window: states, saving, deleting, ordering and the
// refill of the card window's lists.
class tst_listwindows : public QObject
{
    Q_OBJECT

public:
    // Chooses which window open() returns; data-driven rows carry it as a column, so the same test
    // body runs once per window.
    enum Which { Category, Combos };

private slots:
    void init();
    void cleanup();
    void anotherListWhileTypingSaysWhy();

    void stateTable_data();
    void stateTable();
    void rightClickOffersWhatApplies_data();
    void rightClickOffersWhatApplies();
    void emptyDescriptionRefused_data();
    void emptyDescriptionRefused();
    void blanksAreStoredAsTyped();
    void newAndEditKeepPayable();
    void deleteAsksAndObeys_data();
    void deleteAsksAndObeys();
    void greekOrderIgnoresAccentsAndCase();
    void apostropheInDescription();
    void eachWindowKeepsItsOwnPendingRow();
    void switchingListsInBrowseAndEntry();
    void enterReleasedSaves();
    void closingDropsEntryAndKeepsPlace();
    void cardListsRefilledOnlyWhenCardWindowOpen();
    void restrictedUserCannotChangeCategories();
    void vanishedRowsAreNotActedOn();

private:
    // Category ignores list and brings the single category window forward. Combos asks for value
    // list number list, and the tests show that a second call for another list can return the same
    // window.
    ListEditWindow *open(Which which, int list = 1);
    // Collects column 0 of every top-level item of ListView1 in display order, so the result
    // reflects the window's sort order and not the table's Code order.
    static QStringList shown(ListEditWindow *w);
    // Looks for a QAction first because the toolbar entries are actions, then falls back to a
    // widget of that name. A name that matches neither counts as disabled.
    static bool enabled(ListEditWindow *w, const char *name);
    // A negative row clicks 5 px from the left and 3 px above the bottom of the viewport, which is
    // empty space when the list has only a few rows. Otherwise it clicks the centre of that row,
    // which must exist.
    static void rightClick(ListEditWindow *w, int row);
    // Returns Description in Code order, the order rows were inserted, unlike shown(), which
    // follows the window's sort. The query result is not checked, so a failed query yields an
    // empty list.
    QStringList stored(const QString &table);

    // Owned per test: reset in cleanup and rebuilt in init, so no window state or rows carry over
    // between tests.
    std::unique_ptr<FieldsFixture> m_fx;
};

// Registers Which with the meta-type system, which QTest::addColumn<Which> and QFETCH need.
Q_DECLARE_METATYPE(tst_listwindows::Which)

void tst_listwindows::init()
{
    // A new fixture for every test function, and for every data row of the data-driven ones.
    m_fx = std::make_unique<FieldsFixture>();
}

void tst_listwindows::cleanup()
{
    m_fx.reset();
}

ListEditWindow *tst_listwindows::open(Which which, int list)
{
    if (which == Category)
        return frmCategory::bringForward();
    return frmCombos::openList(list);
}

QStringList tst_listwindows::shown(ListEditWindow *w)
{
    auto *list = w->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

bool tst_listwindows::enabled(ListEditWindow *w, const char *name)
{
    const QString n = QString::fromLatin1(name);
    if (auto *a = w->findChild<QAction *>(n))
        return a->isEnabled();
    auto *widget = w->findChild<QWidget *>(n);
    return widget && widget->isEnabled();
}

void tst_listwindows::rightClick(ListEditWindow *w, int row)
{
    auto *list = w->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    // Default point for row < 0; it is replaced below when a row is given.
    QPoint at(5, list->viewport()->height() - 3);
    if (row >= 0)
        at = list->visualItemRect(list->topLevelItem(row)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
}

QStringList tst_listwindows::stored(const QString &table)
{
    QSqlQuery q(FieldsSupport::db());
    // The table name is spliced in with arg and not bound, because SQL cannot bind identifiers;
    // only fixed names from this file reach it.
    q.exec(QStringLiteral("SELECT Description FROM %1 ORDER BY Code").arg(table));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The expected string packs eight flags in the order given by the column comment. For example,
// "11011100" means New, Edit and Delete are usable and Save is not, lblClick_0 and the list are
// enabled, and Frame1 is disabled and hidden.
void tst_listwindows::stateTable_data()
{
    QTest::addColumn<Which>("which");
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<bool>("entry");
    // Toolbar1_1..4, lblClick_0, ListView1, Frame1 enabled; Frame1 shown
    QTest::addColumn<QString>("expected");

    // With no rows, only New (Toolbar1_1), lblClick_0 and the list are usable. Edit and Delete
    // need a row.
    QTest::newRow("categories browse empty") << Category << false << false << "10001100";
    QTest::newRow("categories browse rows") << Category << true << false << "11011100";
    // Entry state inverts browsing: only Save (Toolbar1_3) is usable, the list is locked, and
    // Frame1 is enabled and shown.
    QTest::newRow("categories entry") << Category << true << true << "00100011";
    QTest::newRow("values browse empty") << Combos << false << false << "10001100";
    QTest::newRow("values browse rows") << Combos << true << false << "11011100";
    QTest::newRow("values entry") << Combos << true << true << "00100011";
}

void tst_listwindows::stateTable()
{
    QFETCH(Which, which);
    QFETCH(bool, withRows);
    QFETCH(bool, entry);
    QFETCH(QString, expected);

    // Removes every category. A value is added to list 1 only for the rows that want content, so
    // the two window kinds are tested under the same conditions.
    m_fx->exec(QStringLiteral("DELETE FROM CardKategory"));
    if (withRows) {
        m_fx->addCategory(QStringLiteral("Πελάτες"), false);
        m_fx->addValue(1, QStringLiteral("Αθήνα"));
    }
    ListEditWindow *w = open(which);
    if (entry)
        w->newEntry();
    auto *frame = w->findChild<QGroupBox *>(QStringLiteral("Frame1"));
    QString got;
    for (const char *name :
         {"Toolbar1_1", "Toolbar1_2", "Toolbar1_3", "Toolbar1_4", "lblClick_0", "ListView1"})
        got += enabled(w, name) ? u'1' : u'0';
    got += frame->isEnabled() ? u'1' : u'0';
    // isVisibleTo asks whether the frame would show when w is shown, so the check does not depend
    // on the window being on screen.
    got += frame->isVisibleTo(w) ? u'1' : u'0';
    QCOMPARE(got, expected);
    if (entry)
        QCOMPARE(w->focusWidget(), w->findChild<QLineEdit *>(QStringLiteral("Text1_1")));
}

void tst_listwindows::rightClickOffersWhatApplies_data()
{
    QTest::addColumn<Which>("which");
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected"); // new, edit, delete enabled; list row selected

    // Row 1 is the second row after sorting ("Β"). Right-clicking a row enables all three actions
    // and selects that row.
    QTest::newRow("categories on a row") << Category << true << 1 << "1111";
    // Empty space leaves only New enabled and clears the selection, even though rows exist.
    QTest::newRow("categories on empty space") << Category << true << -1 << "1000";
    QTest::newRow("categories empty table") << Category << false << -1 << "1000";
    QTest::newRow("values on a row") << Combos << true << 0 << "1111";
    QTest::newRow("values on empty space") << Combos << true << -1 << "1000";
}

void tst_listwindows::rightClickOffersWhatApplies()
{
    QFETCH(Which, which);
    QFETCH(bool, withRows);
    QFETCH(int, row);
    QFETCH(QString, expected);

    m_fx->exec(QStringLiteral("DELETE FROM CardKategory"));
    if (withRows) {
        m_fx->addCategory(QStringLiteral("Α"), false);
        m_fx->addCategory(QStringLiteral("Β"), false);
        m_fx->addValue(1, QStringLiteral("Α"));
    }
    ListEditWindow *w = open(which);
    rightClick(w, row);
    const bool cat = which == Category;
    // The two windows name their popup menus with different capitalisation, and the lookup is
    // case-sensitive.
    QMenu *menu = w->findChild<QMenu *>(cat ? QStringLiteral("MnuPopUpCat")
                                            : QStringLiteral("mnuPopUpCombo"));
    QVERIFY(menu);
    // The menu may appear only after the event loop runs, so QTRY_VERIFY polls until it is visible
    // or times out.
    QTRY_VERIFY(menu->isVisible());
    QString got;
    const QStringList items =
        cat ? QStringList{"mnuNewCategory", "mnuEditCategory", "mnuDelCategory"}
            : QStringList{"mnuNewTimh", "mnuEditTimh", "mnuDelTimh"};
    for (const QString &name : items) {
        QAction *a = nullptr;
        // Each action is found by objectName among the menu's actions; when names repeat, the last
        // match wins.
        for (QAction *x : menu->actions())
            if (x->objectName() == name)
                a = x;
        QVERIFY2(a, qPrintable(name));
        got += a->isEnabled() ? u'1' : u'0';
    }
    auto *list = w->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    // The fourth flag records whether the right click left any list row selected.
    got += list->selectedItems().isEmpty() ? u'0' : u'1';
    // Hidden before the comparison so that a failing QCOMPARE, which returns from the test, does
    // not leave a popup open.
    menu->hide();
    QCOMPARE(got, expected);
    if (row >= 0)
        QCOMPARE(list->selectedItems().first(), list->topLevelItem(row));
}

void tst_listwindows::emptyDescriptionRefused_data()
{
    QTest::addColumn<Which>("which");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("message");
    QTest::newRow("category") << Category << "CardKategory"
                              << "H Περιγραφή κατηγορίας δεν μπορεί να είναι κενή !!!";
    QTest::newRow("value") << Combos << "Combo1"
                           << "H Περιγραφή τιμής δεν μπορεί να είναι κενή !!!";
}

void tst_listwindows::emptyDescriptionRefused()
{
    QFETCH(Which, which);
    QFETCH(QString, table);
    QFETCH(QString, message);

    // A snapshot of the table, so the test can show that the refused save wrote nothing.
    const QStringList before = stored(table);
    ListEditWindow *w = open(which);
    w->newEntry();
    // Triggers Save with the description box left empty by newEntry.
    w->findChild<QAction *>(QStringLiteral("Toolbar1_3"))->trigger();
    // Exactly one message, with no icon and an empty title, and the window stays in entry state
    // with the focus back in the box.
    QCOMPARE(m_fx->ui().messageTexts(), QStringList{message});
    const auto msg = m_fx->ui().lastMessage();
    QCOMPARE(msg.icon, MsgIcon::None);
    QCOMPARE(msg.title, QString());
    QVERIFY(w->inEntryState());
    QCOMPARE(w->focusWidget(), w->findChild<QLineEdit *>(QStringLiteral("Text1_1")));
    QCOMPARE(stored(table), before);
}

// Asking for list 2 while a list-1 value is typed returns the same window, keeps the typed text
// and entry state, and shows one message that names list 2.
void tst_listwindows::anotherListWhileTypingSaysWhy()
{
    ListEditWindow *w = open(Combos, 1);
    w->newEntry();
    w->findChild<QLineEdit *>(QStringLiteral("Text1_1"))->setText(QStringLiteral("Τιμή"));
    // The "..." of list 2 while a value of list 1 is being typed.
    QCOMPARE(open(Combos, 2), w);
    QVERIFY(w->inEntryState());
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("Text1_1"))->text(), QStringLiteral("Τιμή"));
    QCOMPARE(m_fx->ui().messages().size(), 1);
    QVERIFY(m_fx->ui().lastMessage().text.contains(QStringLiteral("τιμές λίστας 2")));
    // The value typed still goes to its own list.
    w->findChild<QAction *>(QStringLiteral("Toolbar1_3"))->trigger();
    QCOMPARE(stored(QStringLiteral("Combo1")), QStringList{QStringLiteral("Τιμή")});
    QVERIFY(stored(QStringLiteral("Combo2")).isEmpty());
}

// A description of only spaces is not treated as empty: no message, and it is stored untrimmed,
// unlike the truly empty case refused above.
void tst_listwindows::blanksAreStoredAsTyped()
{
    ListEditWindow *w = open(Combos, 2);
    w->newEntry();
    w->findChild<QLineEdit *>(QStringLiteral("Text1_1"))->setText(QStringLiteral("   "));
    w->findChild<QAction *>(QStringLiteral("Toolbar1_3"))->trigger();
    QVERIFY(!w->inEntryState());
    QCOMPARE(stored(QStringLiteral("Combo2")), QStringList{QStringLiteral("   ")});
}

// A payable category is drawn in red. Editing keeps payable, and a new category starts not
// payable.
void tst_listwindows::newAndEditKeepPayable()
{
    m_fx->exec(QStringLiteral("DELETE FROM CardKategory"));
    m_fx->addCategory(QStringLiteral("Οφειλέτες"), true);
    ListEditWindow *w = open(Category);
    auto *list = w->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    QCOMPARE(list->topLevelItem(0)->foreground(0).color(), QColor(Qt::red));

    // Edit the red one: renamed, still payable, still red.
    w->editEntry();
    auto *text = w->findChild<QLineEdit *>(QStringLiteral("Text1_1"));
    QCOMPARE(text->text(), QStringLiteral("Οφειλέτες"));
    text->setText(QStringLiteral("Χρεώστες"));
    w->findChild<QAction *>(QStringLiteral("Toolbar1_3"))->trigger();
    // A new one is not payable and keeps the default colour.
    w->newEntry();
    text->setText(QStringLiteral("Άλλοι"));
    w->findChild<QAction *>(QStringLiteral("Toolbar1_3"))->trigger();

    QSqlQuery q(FieldsSupport::db());
    QVERIFY(q.exec(QStringLiteral("SELECT Description, payable FROM CardKategory ORDER BY Code")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Χρεώστες"));
    QCOMPARE(q.value(1).toInt(), 1);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Άλλοι"));
    QCOMPARE(q.value(1).toInt(), 0);
    // The list is sorted, so the new "Άλλοι" comes before "Χρεώστες", while the table keeps Code
    // order.
    QCOMPARE(shown(w), (QStringList{QStringLiteral("Άλλοι"), QStringLiteral("Χρεώστες")}));
    QCOMPARE(list->topLevelItem(0)->foreground(0).color() == QColor(Qt::red), false);
    QCOMPARE(list->topLevelItem(1)->foreground(0).color(), QColor(Qt::red));
    // After the last save, the saved row is the one selected: index 0 here.
    QCOMPARE(list->selectedItems(), QList<QTreeWidgetItem *>{list->topLevelItem(0)});
}

void tst_listwindows::deleteAsksAndObeys_data()
{
    QTest::addColumn<Which>("which");
    QTest::addColumn<bool>("yes");
    QTest::newRow("category yes") << Category << true;
    QTest::newRow("category no") << Category << false;
    QTest::newRow("value yes") << Combos << true;
    QTest::newRow("value no") << Combos << false;
}

void tst_listwindows::deleteAsksAndObeys()
{
    QFETCH(Which, which);
    QFETCH(bool, yes);

    m_fx->exec(QStringLiteral("DELETE FROM CardKategory"));
    // Each description goes both into the categories and into value list 1, so either window shows
    // the same two rows.
    for (const QString &d : {QStringLiteral("Γιατροί"), QStringLiteral("Βιβλία")}) {
        m_fx->addCategory(d, false);
        m_fx->addValue(1, d);
    }
    const QString table =
        which == Category ? QStringLiteral("CardKategory") : QStringLiteral("Combo1");
    ListEditWindow *w = open(which);
    // The alphabetically first row, "Βιβλία", is the one deleteEntry acts on and names in its
    // question.
    QCOMPARE(shown(w).first(), QStringLiteral("Βιβλία"));
    // The queued answer is consumed by the confirmation that deleteEntry raises.
    m_fx->ui().pushAnswer(yes ? MsgAnswer::Yes : MsgAnswer::No);
    w->deleteEntry();
    const auto msg = m_fx->ui().lastMessage();
    QCOMPARE(msg.text, QStringLiteral("Είστε σίγουρος για διαγραφή του : Βιβλία"));
    QCOMPARE(msg.buttons, MsgButtons::YesNo);
    QCOMPARE(msg.icon, MsgIcon::None);
    QCOMPARE(msg.title, QStringLiteral("Kordalin"));
    const QStringList left = yes ? QStringList{QStringLiteral("Γιατροί")}
                                 : QStringList{QStringLiteral("Γιατροί"), QStringLiteral("Βιβλία")};
    // stored() is in Code order, so after a Yes only the first inserted row, "Γιατροί", remains.
    QCOMPARE(stored(table), left);
    QStringList sorted = left;
    // Sorting by UTF-16 code units matches the window here because Β (U+0392) sorts before Γ
    // (U+0393).
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(shown(w), sorted);
}

// Sorting compares letters without accent or case. "Αβγό" precedes "άλφα" because β comes before
// λ, and "ΕΛΑΙΑ" precedes "Έψιλον" because λ comes before ψ.
void tst_listwindows::greekOrderIgnoresAccentsAndCase()
{
    m_fx->exec(QStringLiteral("DELETE FROM CardKategory"));
    const QStringList typed{QStringLiteral("Ωμέγα"),  QStringLiteral("άλφα"),
                            QStringLiteral("Έψιλον"), QStringLiteral("Αβγό"),
                            QStringLiteral("βήτα"),   QStringLiteral("ΕΛΑΙΑ")};
    for (const QString &d : typed) {
        m_fx->addCategory(d, false);
        // The same six descriptions go into value list 4, so both windows must produce the same
        // order.
        m_fx->addValue(4, d);
    }
    const QStringList expected{QStringLiteral("Αβγό"),   QStringLiteral("άλφα"),
                               QStringLiteral("βήτα"),   QStringLiteral("ΕΛΑΙΑ"),
                               QStringLiteral("Έψιλον"), QStringLiteral("Ωμέγα")};
    QCOMPARE(shown(open(Category)), expected);
    QCOMPARE(shown(open(Combos, 4)), expected);
}

void tst_listwindows::apostropheInDescription()
{
    // Inner and trailing apostrophes plus an ampersand check that save, edit and delete each pass
    // the text to SQL intact.
    const QString name = QStringLiteral("O'Brien & Σια'");
    ListEditWindow *w = open(Combos, 3);
    w->newEntry();
    auto *text = w->findChild<QLineEdit *>(QStringLiteral("Text1_1"));
    text->setText(name);
    w->findChild<QAction *>(QStringLiteral("Toolbar1_3"))->trigger();
    QCOMPARE(shown(w), QStringList{name});
    w->editEntry();
    QCOMPARE(text->text(), name);
    text->setText(name + QStringLiteral("'"));
    w->findChild<QAction *>(QStringLiteral("Toolbar1_3"))->trigger();
    QCOMPARE(stored(QStringLiteral("Combo3")), QStringList{name + QStringLiteral("'")});
    m_fx->ui().pushAnswer(MsgAnswer::Yes);
    w->deleteEntry();
    // Delete matched the row whose description ends in two apostrophes, so nothing is left.
    QCOMPARE(stored(QStringLiteral("Combo3")), QStringList{});
}

// Each window keeps its own pending row: the category save must not complete the pending value
// edit, and the reverse.
void tst_listwindows::eachWindowKeepsItsOwnPendingRow()
{
    m_fx->exec(QStringLiteral("DELETE FROM CardKategory"));
    m_fx->addValue(1, QStringLiteral("Παλιά"));
    ListEditWindow *values = open(Combos, 1);
    // Editing the only Combo1 row, so saving replaces "Παλιά" instead of adding beside it.
    values->editEntry(); // pending edit of a Combo1 row
    ListEditWindow *cats = open(Category);
    cats->newEntry(); // pending new category, started while the other is pending
    QVERIFY(values->inEntryState() && cats->inEntryState());

    cats->findChild<QLineEdit *>(QStringLiteral("Text1_1"))
        ->setText(QStringLiteral("Νέα κατηγορία"));
    cats->findChild<QAction *>(QStringLiteral("Toolbar1_3"))->trigger();
    values->findChild<QLineEdit *>(QStringLiteral("Text1_1"))->setText(QStringLiteral("Νέα τιμή"));
    values->findChild<QAction *>(QStringLiteral("Toolbar1_3"))->trigger();

    QCOMPARE(stored(QStringLiteral("CardKategory")), QStringList{QStringLiteral("Νέα κατηγορία")});
    // Combo1 holds only the new text, which shows that the edit rewrote the old row.
    QCOMPARE(stored(QStringLiteral("Combo1")), QStringList{QStringLiteral("Νέα τιμή")});
}

void tst_listwindows::switchingListsInBrowseAndEntry()
{
    m_fx->addValue(1, QStringLiteral("ένα"));
    m_fx->addValue(3, QStringLiteral("τρία"));
    ListEditWindow *w = open(Combos, 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Τιμές λίστας 1"));
    QCOMPARE(shown(w), QStringList{QStringLiteral("ένα")});

    QCOMPARE(open(Combos, 3), w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Τιμές λίστας 3"));
    QCOMPARE(shown(w), QStringList{QStringLiteral("τρία")});
    // The shared gComboTable follows the list the window now shows.
    QCOMPARE(gComboTable, QStringLiteral("Combo3"));

    // In the middle of an entry the window stays on its list; the value lands there.
    w->newEntry();
    w->findChild<QLineEdit *>(QStringLiteral("Text1_1"))->setText(QStringLiteral("τέσσερα"));
    // Asking for another list while typing leaves the window on list 3, so the save goes to
    // Combo3.
    open(Combos, 2);
    QCOMPARE(w->windowTitle(), QStringLiteral("Τιμές λίστας 3"));
    QVERIFY(w->inEntryState());
    w->findChild<QAction *>(QStringLiteral("Toolbar1_3"))->trigger();
    QCOMPARE(stored(QStringLiteral("Combo3")),
             (QStringList{QStringLiteral("τρία"), QStringLiteral("τέσσερα")}));
    QCOMPARE(stored(QStringLiteral("Combo2")), QStringList{});
}

// Return saves when its press and release both reach the box.
void tst_listwindows::enterReleasedSaves()
{
    ListEditWindow *w = open(Combos, 4);
    w->newEntry();
    auto *text = w->findChild<QLineEdit *>(QStringLiteral("Text1_1"));
    text->setText(QStringLiteral("Λευκό"));
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(stored(QStringLiteral("Combo4")), QStringList{QStringLiteral("Λευκό")});
    // A release without its press (the Enter that closed a message box) saves nothing.
    w->newEntry();
    // A release with no matching press does nothing: no message, and the entry stays open.
    QTest::keyRelease(text, Qt::Key_Return);
    QVERIFY(m_fx->ui().messages().isEmpty());
    QVERIFY(w->inEntryState());
}

// Closing during an entry discards the typed row and stores the position as settings. The stored
// values are fifteen times the pixel position: 150 becomes 2250 and 60 becomes 900.
void tst_listwindows::closingDropsEntryAndKeepsPlace()
{
    ListEditWindow *w = open(Category);
    const QStringList before = stored(QStringLiteral("CardKategory"));
    w->move(150, 60);
    w->newEntry();
    w->findChild<QLineEdit *>(QStringLiteral("Text1_1"))->setText(QStringLiteral("Μισή"));
    QVERIFY(w->close());
    // Either the instance is gone or it is hidden; both count as closed.
    QVERIFY(!frmCategory::instance() || !frmCategory::instance()->isVisible());
    QCOMPARE(stored(QStringLiteral("CardKategory")), before);
    QCOMPARE(m_fx->setting(QStringLiteral("CategoryLeft")), QStringLiteral("2250"));
    QCOMPARE(m_fx->setting(QStringLiteral("CategoryTop")), QStringLiteral("900"));
}

// The card window's lists are refilled four times per pass: at category load, after a save, after
// the delete question (even on No), and at the value window's load. Nothing is refilled while the
// card window is closed.
void tst_listwindows::cardListsRefilledOnlyWhenCardWindowOpen()
{
    for (bool open : {false, true}) {
        m_fx->setCardOpen(open);
        const int before = m_fx->cardListFills();
        // this->open is needed because the loop variable open hides the member function.
        ListEditWindow *cats = this->open(Category); // fill at load
        cats->newEntry();
        cats->findChild<QLineEdit *>(QStringLiteral("Text1_1"))->setText(QStringLiteral("Νέα"));
        cats->findChild<QAction *>(QStringLiteral("Toolbar1_3"))->trigger(); // fill after save
        m_fx->ui().pushAnswer(MsgAnswer::No);
        cats->deleteEntry();   // fill after the question
        this->open(Combos, 2); // fill at load
        QCOMPARE(m_fx->cardListFills() - before, open ? 4 : 0);
        // Destroying both windows makes the next pass load them again, so their load-time refills
        // are counted again.
        delete frmCategory::instance();
        delete frmCombos::instance();
    }
}

// With the user set by setUser(true, 3), the category list is still shown, but New, Edit and
// Delete are disabled. Calling the static menu handlers directly does nothing and shows nothing.
void tst_listwindows::restrictedUserCannotChangeCategories()
{
    m_fx->setUser(true, 3);
    ListEditWindow *w = open(Category);
    QVERIFY(!shown(w).isEmpty());
    for (const char *name : {"Toolbar1_1", "Toolbar1_2", "Toolbar1_4"})
        QVERIFY2(!enabled(w, name), name);
    const QStringList before = stored(QStringLiteral("CardKategory"));
    frmCategory::mnuNewCategory_Click();
    frmCategory::mnuEditCategory_Click();
    frmCategory::mnuDelCategory_Click();
    QVERIFY(!w->inEntryState());
    QVERIFY(m_fx->ui().messages().isEmpty());
    QCOMPARE(stored(QStringLiteral("CardKategory")), before);
    // The value lists are the administrator's settings, not a card right.
    m_fx->setUser(true, 2);
    // The window is destroyed so the next open loads it under the new user and reads the rights
    // again.
    delete w;
    w = open(Category);
    QVERIFY(enabled(w, "Toolbar1_1"));
}

// The row exists when the window loads and is then deleted directly in the table, so the window
// still lists it.
void tst_listwindows::vanishedRowsAreNotActedOn()
{
    m_fx->exec(QStringLiteral("DELETE FROM CardKategory"));
    m_fx->addCategory(QStringLiteral("Φίλοι"), false);
    ListEditWindow *w = open(Category);
    // Edit and delete of a row deleted behind the window's back do nothing.
    m_fx->exec(QStringLiteral("DELETE FROM CardKategory"));
    w->editEntry();
    QVERIFY(!w->inEntryState());
    w->deleteEntry();
    QVERIFY(m_fx->ui().messages().isEmpty());
    QCOMPARE(shown(w), QStringList{QStringLiteral("Φίλοι")});
    // An edit whose row vanishes before the save says so and returns to browsing; nothing is
    // added in its place.
    m_fx->addCategory(QStringLiteral("Γνωστοί"), false);
    // Reloads the list from the table, which now holds only "Γνωστοί", before an edit is started
    // on it.
    w->FillList();
    w->editEntry();
    m_fx->exec(QStringLiteral("DELETE FROM CardKategory"));
    w->findChild<QLineEdit *>(QStringLiteral("Text1_1"))->setText(QStringLiteral("Άλλο"));
    w->findChild<QAction *>(QStringLiteral("Toolbar1_3"))->trigger();
    // Saving an edit whose row is gone gives one critical message and returns to browsing, without
    // inserting a replacement row.
    QCOMPARE(m_fx->ui().messages().size(), 1);
    QCOMPARE(m_fx->ui().lastMessage().icon, MsgIcon::Critical);
    QVERIFY(!w->inEntryState());
    QCOMPARE(stored(QStringLiteral("CardKategory")), QStringList{});
    QCOMPARE(shown(w), QStringList{});
}

QTEST_MAIN(tst_listwindows)
#include "tst_listwindows.moc"
