/*
 * Tests the fields subsystem inside the main window. Each menu item opens its window as a single
 * MDI child and brings the same child forward when triggered again. The category window's place is
 * read from and written to Settings. A right click in its list shows the main window's category
 * pop-up with only New enabled. init builds the fixture, registers the fields commands and shows a
 * fresh MDIMain; cleanup drops only the fixture.
 */
#include "FieldsFixture.h"
#include "fields/FieldsCommands.h"
#include "fields/frmCategory.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

// The windows of this subsystem inside the main window: its menu items open them as child
// windows and its hidden pop-up menus serve the category and value-list windows.
class tst_fieldsmenus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuItemsBringTheirWindowForward_data();
    void menuItemsBringTheirWindowForward();
    void categoryWindowOpensWhereItWasClosed();
    void rightClickPopsTheMainWindowMenu();

private:
    std::unique_ptr<FieldsFixture> m_fx;
    QPointer<MDIMain> m_main;
};

void tst_fieldsmenus::init()
{
    m_fx = std::make_unique<FieldsFixture>();
    // The fields commands are registered before the main window is built, whose menu items the
    // tests then look up by name.
    FieldsCommands::registerCommands();
    m_main = new MDIMain;
    m_main->show();
}

void tst_fieldsmenus::cleanup()
{
    m_fx.reset();
}

void tst_fieldsmenus::menuItemsBringTheirWindowForward_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("categories") << "mnuCategory"
                                << "frmCategory"
                                << "Κατηγορίες Καρτέλας";
    QTest::newRow("card fields") << "mnuFieldsCard"
                                 << "frmFields"
                                 << "Παραμετρικά Πεδία Καρτέλας";
    QTest::newRow("movement fields") << "mnuFieldsHistory"
                                     << "frmFields1"
                                     << "Παραμετρικά Πεδία Ιστορικού";
}

void tst_fieldsmenus::menuItemsBringTheirWindowForward()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QAction *a = m_main->menuItem(item);
    QVERIFY(a && a->isEnabled());
    a->trigger();
    QWidget *w = m_main->childWindow(window);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    // The window's parent is a QMdiSubWindow, so the main window's MDI area hosts it as a child
    // rather than as a separate top-level window.
    QVERIFY(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
    a->trigger(); // a second click brings the same window forward
    // A second trigger reuses the open child instead of adding another, and makes it the active
    // subwindow.
    QCOMPARE(m_main->childWindows().size(), 1);
    QCOMPARE(m_main->mdiArea()->activeSubWindow()->widget(), w);
}

void tst_fieldsmenus::categoryWindowOpensWhereItWasClosed()
{
    Settings::set(QStringLiteral("Settings"), QStringLiteral("CategoryLeft"),
                  QStringLiteral("300"));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("CategoryTop"), QStringLiteral("450"));
    m_main->menuItem(QStringLiteral("mnuCategory"))->trigger();
    QWidget *frame = frmCategory::instance()->parentWidget();
    // The stored 300 and 450 place the frame at 20, 30. Moving it to 40, 10 stores 600 and 150 on
    // close. The settings hold fifteen times the pixel position, both when read and when written.
    QCOMPARE(frame->pos(), QPoint(20, 30));
    frame->move(40, 10);
    QVERIFY(frame->close());
    QCOMPARE(m_fx->setting(QStringLiteral("CategoryLeft")), QStringLiteral("600"));
    QCOMPARE(m_fx->setting(QStringLiteral("CategoryTop")), QStringLiteral("150"));
}

void tst_fieldsmenus::rightClickPopsTheMainWindowMenu()
{
    m_main->menuItem(QStringLiteral("mnuCategory"))->trigger();
    frmCategory *w = frmCategory::instance();
    auto *list = w->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    // The click lands at the bottom left of the list's viewport. The pop-up that follows is the
    // main window's MnuPopUpCat, and only its New item is enabled.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                      QPoint(5, list->viewport()->height() - 3));
    QMenu *menu = m_main->popupMenu(QStringLiteral("MnuPopUpCat"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    // Edit and Delete being disabled shows that the click selected no category.
    QVERIFY(m_main->menuItem(QStringLiteral("mnuNewCategory"))->isEnabled());
    QVERIFY(!m_main->menuItem(QStringLiteral("mnuEditCategory"))->isEnabled());
    QVERIFY(!m_main->menuItem(QStringLiteral("mnuDelCategory"))->isEnabled());
    m_main->menuItem(QStringLiteral("mnuNewCategory"))->trigger();
    menu->hide();
    // Triggering New from the main window's pop-up acts on the category window, which enters entry
    // state.
    QVERIFY(w->inEntryState());
    QVERIFY(!w->findChild<QMenu *>(QStringLiteral("MnuPopUpCat"))); // none of its own
}

QTEST_MAIN(tst_fieldsmenus)
#include "tst_fieldsmenus.moc"
