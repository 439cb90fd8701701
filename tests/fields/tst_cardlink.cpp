/*
 * Tests how the card window's category and value-list combo boxes follow their editors. Saving or
 * deleting an entry refills the lists, while the card's current choices stay selected. A card in
 * edit mode still saves its original choices. With no card open, the editors raise no message and
 * create no card window. The category button and menu item follow the user group. init rebuilds
 * the fixture for each test, points the refill hook at the open card's FillCombo, and seeds one
 * category, one list-1 value and one card that uses both.
 */
#include "FieldsFixture.h"
#include "cards/frmAddress.h"
#include "fields/FieldsCommands.h"
#include "fields/frmCategory.h"
#include "fields/frmCombos.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// The card window and the category and value-list editors: the card's lists follow every
// change while it is open, and the card on show keeps what it holds.
class tst_cardlink : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openCardFollowsChangesAndKeepsItsTexts();
    void cardBeingEditedIsSavedWithItsChoices();
    void closedCardIsLeftAlone();
    void categoryButtonOpensTheEditor_data();
    void categoryButtonOpensTheEditor();

private:
    static QStringList entries(QComboBox *box);
    void save(ListEditWindow *w, const QString &text);

    std::unique_ptr<FieldsFixture> m_fx;
};

void tst_cardlink::init()
{
    m_fx = std::make_unique<FieldsFixture>();
    // As the program wires it.
    Hooks::refillCardLists.set([] {
        if (frmAddress *w = frmAddress::instance())
            w->FillCombo();
    });
    // The table is emptied first so that the seeded category is its only row, and the scalar query
    // below reads that row's Code.
    m_fx->exec(QStringLiteral("DELETE FROM CardKategory"));
    m_fx->addCategory(QStringLiteral("Πελάτες"), false);
    m_fx->addValue(1, QStringLiteral("Αθήνα"));
    // The generated code links the card to the category, so the card opens with Πελάτες selected.
    const qint64 code =
        m_fx->data().scalar(QStringLiteral("SELECT Code FROM CardKategory")).toLongLong();
    QVERIFY(m_fx->exec(QStringLiteral("INSERT INTO Cards (επωνυμο, ονομα, category, FieldCombo1) "
                                      "VALUES ('Αθανασίου', 'Ελένη', ?, 'Αθήνα')"),
                       {code}));
}

void tst_cardlink::cleanup()
{
    m_fx.reset();
}

QStringList tst_cardlink::entries(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

void tst_cardlink::save(ListEditWindow *w, const QString &text)
{
    // Works the editor as a user would: start a new entry, type into its first box, then trigger
    // the toolbar action this test uses to save.
    w->newEntry();
    w->findChild<QLineEdit *>(QStringLiteral("Text1_1"))->setText(text);
    w->findChild<QAction *>(QStringLiteral("Toolbar1_3"))->trigger();
}

void tst_cardlink::openCardFollowsChangesAndKeepsItsTexts()
{
    frmAddress *card = frmAddress::showWindow();
    QVERIFY(MainMod::gCardOpen);
    auto *category = card->findChild<QComboBox *>(QStringLiteral("Combo1"));
    auto *list1 = card->findChild<QComboBox *>(QStringLiteral("Combo4_0"));
    QVERIFY(category && list1);
    QCOMPARE(category->currentText(), QStringLiteral("Πελάτες"));
    QCOMPARE(list1->currentText(), QStringLiteral("Αθήνα"));

    save(frmCategory::bringForward(), QStringLiteral("Ασθενείς"));
    // The refilled list starts with an empty entry, and the selection stays on Πελάτες even though
    // the items were rebuilt.
    QCOMPARE(entries(category),
             (QStringList{QString(), QStringLiteral("Ασθενείς"), QStringLiteral("Πελάτες")}));
    QCOMPARE(category->currentText(), QStringLiteral("Πελάτες"));

    save(frmCombos::openList(1), QStringLiteral("Άργος"));
    QCOMPARE(entries(list1),
             (QStringList{QString(), QStringLiteral("Αθήνα"), QStringLiteral("Άργος")}));
    QCOMPARE(list1->currentText(), QStringLiteral("Αθήνα"));
    QCOMPARE(category->currentText(), QStringLiteral("Πελάτες"));

    // A deleted category leaves the list at once.
    frmCategory *cats = frmCategory::instance();
    // The queued Yes answers the confirmation that deleteEntry asks before removing the row.
    m_fx->ui().pushAnswer(MsgAnswer::Yes);
    cats->deleteEntry(); // the first row: Ασθενείς
    QCOMPARE(entries(category), (QStringList{QString(), QStringLiteral("Πελάτες")}));
}

void tst_cardlink::cardBeingEditedIsSavedWithItsChoices()
{
    frmAddress *card = frmAddress::showWindow();
    // The card's commands are labels named lblClick_k, so the lambda sends a left click to label
    // k.
    const auto click = [card](int k) {
        QTest::mouseClick(card->findChild<QLabel *>(QStringLiteral("lblClick_%1").arg(k)),
                          Qt::LeftButton);
    };
    click(6); // edit
    QVERIFY(card->OnEdit());
    // Both editors save while the card is in edit mode, so both lists are refilled. OnEdit still
    // being true shows that the refills did not end the edit.
    save(frmCategory::bringForward(), QStringLiteral("Ασθενείς"));
    save(frmCombos::openList(1), QStringLiteral("Άργος"));
    QVERIFY(card->OnEdit());
    click(9); // save
    QVERIFY(!card->OnEdit());
    // After the save, the row still names the seeded category and value, so the refills did not
    // change the choices being written.
    const QVariant category = m_fx->data().scalar(QStringLiteral(
        "SELECT k.Description FROM CardKategory k, Cards c WHERE k.Code = c.category"));
    QCOMPARE(category.toString(), QStringLiteral("Πελάτες"));
    QCOMPARE(m_fx->data().scalar(QStringLiteral("SELECT FieldCombo1 FROM Cards")).toString(),
             QStringLiteral("Αθήνα"));
}

void tst_cardlink::closedCardIsLeftAlone()
{
    // The QPointer becomes null once the closed window is deleted, and QTRY_VERIFY waits for that.
    QPointer<frmAddress> card = frmAddress::showWindow();
    QVERIFY(card->close());
    QTRY_VERIFY(!card);
    QVERIFY(!MainMod::gCardOpen);
    // With no card open, the hook finds no instance. No message is raised, and no card window is
    // created.
    save(frmCategory::bringForward(), QStringLiteral("Νέα"));
    QCOMPARE(m_fx->ui().messages().size(), 0);
    QVERIFY(!frmAddress::instance());
}

void tst_cardlink::categoryButtonOpensTheEditor_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("mayChange");
    QTest::newRow("administrator") << 1 << true;
    QTest::newRow("ordinary user") << 2 << true;
    QTest::newRow("restricted user") << 3 << false;
}

void tst_cardlink::categoryButtonOpensTheEditor()
{
    QFETCH(int, group);
    QFETCH(bool, mayChange);
    m_fx->setUser(true, group);
    // Earlier command registrations are cleared before the fields commands are registered again,
    // so each data row starts from the same set.
    Hooks::command.reset();
    FieldsCommands::registerCommands();
    auto *main = new MDIMain;
    main->show();
    frmAddress *card = frmAddress::showWindow();
    auto *button = card->findChild<QPushButton *>(QStringLiteral("Command2"));
    // Group 3 gets a disabled Command2 button. Clicking it then opens no category window, which
    // the next comparison checks.
    QCOMPARE(button->isEnabled(), mayChange);
    button->click();
    auto *cats = qobject_cast<frmCategory *>(main->childWindow(QStringLiteral("frmCategory")));
    QCOMPARE(cats != nullptr, mayChange);
    // Whichever way the window is reached, a restricted user cannot change categories.
    main->menuItem(QStringLiteral("mnuCategory"))->trigger();
    cats = qobject_cast<frmCategory *>(main->childWindow(QStringLiteral("frmCategory")));
    QVERIFY(cats);
    QCOMPARE(cats->findChild<QAction *>(QStringLiteral("Toolbar1_1"))->isEnabled(), mayChange);
    QCOMPARE(cats->findChild<QAction *>(QStringLiteral("Toolbar1_2"))->isEnabled(), mayChange);
    QCOMPARE(cats->findChild<QAction *>(QStringLiteral("Toolbar1_4"))->isEnabled(), mayChange);
    main->menuItem(QStringLiteral("mnuNewCategory"))->trigger();
    // mnuNewCategory puts the window into entry state only for groups allowed to change
    // categories.
    QCOMPARE(cats->inEntryState(), mayChange);
}

QTEST_MAIN(tst_cardlink)
#include "tst_cardlink.moc"
