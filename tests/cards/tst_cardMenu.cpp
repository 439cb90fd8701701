// The card window opens from the main window's card menu, once, as a child window.
#include "CardFixture.h"

#include "cards/frmAddress.h"
#include "core/Hooks.h"
#include "core/MDIMain.h"
#include "core/MainMod.h"
#include "platform/Settings.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>

class tst_cardMenu : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuOpensTheCardWindowOnce();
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
    frmAddress::registerCommands();
    auto *main = new MDIMain;
    QVERIFY(main->Load());
    main->show();
    QAction *item = main->menuItem(QStringLiteral("mnuCards"));
    QVERIFY(item);
    QVERIFY(item->isEnabled());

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

    item->trigger();
    QCOMPARE(frmAddress::instance(), w);
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);

    // Closing the child window stores its place and clears the flag.
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmAddress::instance());
    QVERIFY(!MainMod::gCardOpen);
    QCOMPARE(Settings::get("Settings", "AddressLeft", "none"), QStringLiteral("0"));
}

QTEST_MAIN(tst_cardMenu)
#include "tst_cardMenu.moc"
