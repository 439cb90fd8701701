// The card window opens from the main window's card menu, once, as a child window.
#include "CardFixture.h"

#include "cards/frmAddress.h"
#include "platform/Settings.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>

// Each test starts from a settled user on this test's data folder and reaches the card window only
// through MDIMain's mnuCards action.
class tst_cardMenu : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuOpensTheCardWindowOnce();
    void f5SavesWithTheFocusAnywhereInTheCardWindow_data();
    void f5SavesWithTheFocusAnywhereInTheCardWindow();
};

void tst_cardMenu::init()
{
    startFixture();
    MainMod::gDataPath = m_data->folder();
    // A user who accepted the terms and gave the owner's name; no start-up windows.
    settledUser();
}

void tst_cardMenu::cleanup()
{
    finishFixture();
}

void tst_cardMenu::menuOpensTheCardWindowOnce()
{
    CardFixture::addCard(*m_data, QStringLiteral("Μαρκου"));
    // The card window's commands are registered before the main window loads its menu.
    frmAddress::registerCommands();
    auto *main = new MDIMain;
    QVERIFY(main->Load());
    main->show();
    QAction *item = main->menuItem(QStringLiteral("mnuCards"));
    QVERIFY(item);
    QVERIFY(item->isEnabled());

    // The first trigger opens the window in an MDI sub window, makes it active and shows the
    // single card's surname.
    item->trigger();
    frmAddress *w = frmAddress::instance();
    QVERIFY(w);
    QVERIFY(MainMod::gCardOpen);
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    QVERIFY(sub);
    QVERIFY(sub->isVisible());
    QCOMPARE(main->mdiArea()->activeSubWindow(), sub);
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("Text7_0"))->text(),
             QStringLiteral("Μαρκου"));

    // A second trigger reuses the open window: the same instance and still one sub window.
    item->trigger();
    QCOMPARE(frmAddress::instance(), w);
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);

    // Closing the child window stores its place and clears the flag.
    sub->close();
    // Runs the deletions queued by the close, so instance() and gCardOpen can be read after the
    // window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmAddress::instance());
    QVERIFY(!MainMod::gCardOpen);
    // The "none" default would show if nothing were written; closing must have stored "0".
    QCOMPARE(Settings::get("Settings", "AddressLeft", "none"), QStringLiteral("0"));
}

void tst_cardMenu::f5SavesWithTheFocusAnywhereInTheCardWindow_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::newRow("tab bar") << "TabStrip1";
    QTest::newRow("page") << "Frame3";
    QTest::newRow("command bar") << "lblClick_9";
    // "frame" stands for the QMdiSubWindow itself rather than a child found by name.
    QTest::newRow("window frame") << "frame";
    // The field that had it was hidden with its page.
    QTest::newRow("none") << "none";
}

void tst_cardMenu::f5SavesWithTheFocusAnywhereInTheCardWindow()
{
    QFETCH(QString, clicked);
    m_data->exec(QStringLiteral("INSERT INTO CardKategory (Code, Description) VALUES (4, 'Π')"));
    frmAddress::registerCommands();
    auto *main = new MDIMain;
    QVERIFY(main->Load());
    main->show();
    // Waits until the main window is active so focus and key clicks reach it.
    QVERIFY(QTest::qWaitForWindowActive(main));
    main->menuItem(QStringLiteral("mnuCards"))->trigger();
    frmAddress *w = frmAddress::instance();
    QVERIFY(w);
    // A new card is started and its first two text fields filled, so F5 has something to save.
    w->CardAddNew();
    w->findChild<QLineEdit *>(QStringLiteral("Text7_0"))->setText(QStringLiteral("Άλφα"));
    w->findChild<QLineEdit *>(QStringLiteral("Text7_1"))->setText(QStringLiteral("Β"));
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    // Clearing focus leaves no focus widget, so F5 goes to the main window itself.
    if (clicked == QStringLiteral("none")) {
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        QVERIFY(!QApplication::focusWidget());
        QTest::keyClick(main, Qt::Key_F5);
    } else {
        QWidget *target =
            clicked == QStringLiteral("frame") ? sub : w->findChild<QWidget *>(clicked);
        QVERIFY(target);
        // The sub window and the tab bar take focus directly; the page and the command label are
        // clicked at (2, 2).
        if (clicked == QStringLiteral("frame") || clicked == QStringLiteral("TabStrip1"))
            target->setFocus();
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, 2));
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_F5);
    }
    // After F5 the window has left add mode and exactly one card is in the table.
    QVERIFY(!w->OnAdd());
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM Cards")).toInt(), 1);
    // The main window has no parent, so it is deleted here.
    delete main;
}

QTEST_MAIN(tst_cardMenu)
#include "tst_cardMenu.moc"
