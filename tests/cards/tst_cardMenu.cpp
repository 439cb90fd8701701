// The card window opens from the main window's card menu, once, as a child window.
#include "CardFixture.h"

#include "cards/frmAddress.h"
#include "core/Hooks.h"
#include "core/MDIMain.h"
#include "core/MainMod.h"
#include "platform/Settings.h"
#include "support/TestHome.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>

class TestCardMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuOpensTheCardWindowOnce();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestData> m_data;
};

void TestCardMenu::init()
{
    m_home = std::make_unique<TestHome>();
    m_data = std::make_unique<TestData>();
    QVERIFY2(m_data->ok(), qPrintable(m_data->error()));
    MainMod::gDataPath = m_data->folder();
    MainMod::gCardOpen = false;
    // A user who accepted the terms and gave the owner's name; no start-up windows.
    Settings::set("Settings", "Agree", "OK");
    Settings::set("Settings", "Name", "Ιατρείο");
    Hooks::reset();
}

void TestCardMenu::cleanup()
{
    delete MDIMain::instance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Hooks::reset();
    m_data.reset();
    m_home.reset();
}

void TestCardMenu::menuOpensTheCardWindowOnce()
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

QTEST_MAIN(TestCardMenu)
#include "tst_cardMenu.moc"
