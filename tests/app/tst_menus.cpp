// Every subsystem registered as main() does: every item of the main window's menus and pop-up
// menus has a command (or is one the window serves itself) and is enabled; every command names
// an item, except the start-up ones. A misspelt name on either side greys an item for good.
#include "support/WindowFixture.h"

#include "app/Commands.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTest>

class tst_menus : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { startFixture(); }
    void cleanup() { finishFixture(); }

    void everyItemHasACommandAndEveryCommandAnItem();
};

void tst_menus::everyItemHasACommandAndEveryCommandAnItem()
{
    Commands::registerAll();
    QPointer<MDIMain> main = new MDIMain;
    QStringList items, withoutCommand, disabled;
    for (QAction *a : main->findChildren<QAction *>()) {
        const QString name = a->objectName();
        // Submenus are no commands; separators and the window's own actions have no name; an
        // item kept out of sight is never chosen.
        if (name.isEmpty() || a->menu() || !a->isVisible())
            continue;
        items << name;
        const bool own = MDIMain::ownItems().contains(name);
        if (!own && !Hooks::command.isSet(name))
            withoutCommand << name;
        if (!a->isEnabled())
            disabled << name;
    }
    QVERIFY2(withoutCommand.isEmpty(), qPrintable(QStringLiteral("items without a command: ") +
                                                  withoutCommand.join(QStringLiteral(", "))));
    QVERIFY2(disabled.isEmpty(),
             qPrintable(QStringLiteral("items greyed: ") + disabled.join(QStringLiteral(", "))));

    QStringList withoutItem, servedTwice;
    for (const QString &name : Hooks::command.names()) {
        if (!items.contains(name) && !MDIMain::startupCommands().contains(name))
            withoutItem << name;
        if (MDIMain::ownItems().contains(name))
            servedTwice << name;
    }
    QVERIFY2(withoutItem.isEmpty(), qPrintable(QStringLiteral("commands without an item: ") +
                                               withoutItem.join(QStringLiteral(", "))));
    QVERIFY2(servedTwice.isEmpty(),
             qPrintable(QStringLiteral("own items that are also commands: ") +
                        servedTwice.join(QStringLiteral(", "))));
    for (const QString &name : MDIMain::ownItems())
        QVERIFY2(items.contains(name), qPrintable(QStringLiteral("no own item ") + name));
    for (const QString &name : MDIMain::startupCommands())
        QVERIFY2(Hooks::command.isSet(name), qPrintable(QStringLiteral("no start-up ") + name));
    delete main;
}

QTEST_MAIN(tst_menus)
#include "tst_menus.moc"
