/*
 * Tests frmFixaa, which shows options.aa (set to 41 by init) in the txtΣυχνότητα box and writes a
 * new value only when Command1 is pressed. The tests cover the save and its information message, a
 * box that takes only digits and at most nine of them, an emptied box that turns into 0 without
 * saving, and the window position stored in FixFilesLeft and FixFilesTop at fifteen units per
 * pixel. A last test checks that the mnuPizza menu item opens a single frmFixaa child in MDIMain
 * however often it is triggered.
 */
#include "callerid/CallerId.h"
#include "callerid/frmFixaa.h"
#include "platform/Settings.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

class tst_frmfixaa : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsAndSetsTheNextNumber();
    void acceptsDigitsOnly();
    void emptyBoxBecomesZero();
    void placeIsRemembered();
    void menuOpensOneChildWindow();
};

void tst_frmfixaa::init()
{
    startFixture();
    // Starting every test from 41 makes any write show as a change.
    m_data->exec(QStringLiteral("UPDATE options SET aa = 41"));
}

void tst_frmfixaa::cleanup()
{
    finishFixture();
}

void tst_frmfixaa::showsAndSetsTheNextNumber()
{
    // The QPointer turns null once the window is deleted, which is what the final QTRY_VERIFY
    // waits for after the save.
    QPointer<frmFixaa> w = frmFixaa::showWindow();
    auto *box = Support::child<QLineEdit>(w, QStringLiteral("txtΣυχνότητα"));
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("41"));
    box->setText(QStringLiteral("7"));
    Support::child<QPushButton>(w, QStringLiteral("Command1"))->click();
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT aa FROM options")).toInt(), 7);
    QCOMPARE(m_home->ui().lastMessage().text, QStringLiteral("Η Ενημέρωση έγινε!"));
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Information);
    QTRY_VERIFY(!w);
}

void tst_frmfixaa::acceptsDigitsOnly()
{
    frmFixaa w;
    w.show();
    auto *box = Support::child<QLineEdit>(&w, QStringLiteral("txtΣυχνότητα"));
    box->clear();
    box->setFocus();
    // "1a2,-3 4" keeps its four digits; the nine further digits stop at a total length of nine.
    QTest::keyClicks(box, QStringLiteral("1a2,-3 4"));
    QCOMPARE(box->text(), QStringLiteral("1234"));
    QTest::keyClicks(box, QStringLiteral("567890123"));
    QCOMPARE(box->text().size(), 9);
}

void tst_frmfixaa::emptyBoxBecomesZero()
{
    frmFixaa w;
    w.show();
    // Focus changes need an active window, so the test waits for activation first.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *box = Support::child<QLineEdit>(&w, QStringLiteral("txtΣυχνότητα"));
    box->setFocus();
    box->clear();
    // Moving focus away from the emptied box writes 0 into it.
    Support::child<QPushButton>(&w, QStringLiteral("Command1"))->setFocus();
    QCOMPARE(box->text(), QStringLiteral("0"));
    // Closing without the button changes nothing.
    w.close();
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT aa FROM options")).toInt(), 41);
}

void tst_frmfixaa::placeIsRemembered()
{
    Settings::set(QStringLiteral("Settings"), QStringLiteral("FixFilesLeft"), 1500);
    Settings::set(QStringLiteral("Settings"), QStringLiteral("FixFilesTop"), 300);
    frmFixaa w;
    w.show();
    // Stored values 1500 and 300 place the window at (100, 20), fifteen units per pixel; moving it
    // to (200, 40) and closing stores 3000 and 600.
    QCOMPARE(w.pos(), QPoint(100, 20));
    w.move(200, 40);
    w.close();
    QCOMPARE(Settings::getInt(QStringLiteral("Settings"), QStringLiteral("FixFilesLeft"), 0), 3000);
    QCOMPARE(Settings::getInt(QStringLiteral("Settings"), QStringLiteral("FixFilesTop"), 0), 600);
}

void tst_frmfixaa::menuOpensOneChildWindow()
{
    // gPizzaOn enables the menu item and is set back at the end, so later tests see it off.
    MainMod::gPizzaOn = true;
    CallerId::registerCommands();
    auto *main = new MDIMain;
    main->show();
    QAction *item = main->menuItem(QStringLiteral("mnuPizza"));
    QVERIFY(item && item->isEnabled());
    item->trigger();
    // The second trigger must not open a second window, which the count below confirms.
    item->trigger();
    int windows = 0;
    for (QWidget *w : main->childWindows())
        windows += w->objectName() == QLatin1String("frmFixaa");
    QCOMPARE(windows, 1);
    auto *w = qobject_cast<frmFixaa *>(main->childWindow(QStringLiteral("frmFixaa")));
    QVERIFY(w);
    // Placed by its frame in the main window, 1000 twips from the left by default.
    QCOMPARE(w->parentWidget()->pos(), QPoint(67, 0));
    delete main;
    Hooks::reset();
    MainMod::gPizzaOn = false;
}

QTEST_MAIN(tst_frmfixaa)
#include "tst_frmfixaa.moc"
