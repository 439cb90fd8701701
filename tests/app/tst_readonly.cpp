// Data the program may only read: every window the menu opens offers no enabled write, and each
// greyed command says why when pointed at.
#include "app/Commands.h"
#include "data/Database.h"
#include "platform/Settings.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>

// Each data row starts from init: a fresh fixture holding one card and one to-do, the main data
// file made read-only, and the main window loaded over it; cleanup tears the fixture down again.
class tst_readonly : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { finishFixture(); }

    void everyWriteIsGreyedWithTheReason_data();
    void everyWriteIsGreyedWithTheReason();
};

void tst_readonly::init()
{
    startFixture();
    Commands::registerAll();
    // The rows go in before write permission is taken from the file below; the surname column's
    // name is passed through Database::quoted.
    m_data->exec(QStringLiteral("INSERT INTO Cards (%1) VALUES ('Αλεξίου')")
                     .arg(Database::quoted(QStringLiteral("επωνυμο"))));
    m_data->exec(QStringLiteral("INSERT INTO ThinksToDo (Subject, Priority, \"User\", Entoleas) "
                                "VALUES ('Τηλεφώνημα', '1', '', '')"));
    // Owner and group may read and nobody may write, so start-up has to find the file read-only
    // and record why in MainMod::gReadOnly.
    QVERIFY(QFile::setPermissions(m_data->mainFile(), QFile::ReadOwner | QFile::ReadGroup));
    settledUser();
    // Start-up is pointed at the fixture's data folder, so MainMod::Main opens this read-only
    // file.
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"), m_data->folder());
    QVERIFY(MainMod::Main());
    // The non-empty gReadOnly text is the reason that every greyed control's tooltip has to equal
    // in the test.
    QVERIFY2(!MainMod::gReadOnly.isEmpty(), "the data file was taken for writable");
    QVERIFY(MDIMain::instance());
}

void tst_readonly::everyWriteIsGreyedWithTheReason_data()
{
    QTest::addColumn<QString>("item");   // the menu item that opens the window; "" the menu
    QTest::addColumn<QString>("window"); // its object name
    QTest::addColumn<QStringList>("writes");
    // An empty item and window mean the writes are the main window's own menu items.
    QTest::newRow("main menu") << QString() << QString()
                               << QStringList{"mnuImport",     "mnuImportDBF",     "mnuOwner",
                                              "mnuPass",       "mnuUsers",         "mnuCategory",
                                              "mnuFieldsCard", "mnuFieldsHistory", "mnuPizza",
                                              "mnuCompact",    "mnuFixFile",       "mnuEmptyDB"};
    QTest::newRow("cards") << "mnuCards"
                           << "frmAddress"
                           << QStringList{"lblClick_5", "lblClick_6",      "lblClick_7",
                                          "Command2",   "cmdNewAppoiment", "cmdDelAppoiment"};
    QTest::newRow("to-dos") << "mnuThinksShow"
                            << "frmThinksToDoShow" << QStringList{"tbNew", "tbEdit", "tbDelete"};
    QTest::newRow("queries") << "mnuQuery"
                             << "frmQuerysNew" << QStringList{"lblClick_2", "lblClick_4"};
}

void tst_readonly::everyWriteIsGreyedWithTheReason()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QStringList, writes);
    MDIMain *main = MDIMain::instance();
    // host stays the main window for the menu row; otherwise it becomes the child window with the
    // matching object name, or null when none matches.
    QObject *host = main;
    if (!item.isEmpty()) {
        QAction *open = main->menuItem(item);
        // The opener itself has to stay enabled, because only the writes inside the window are
        // greyed.
        QVERIFY(open && open->isEnabled());
        open->trigger();
        // Lets the triggered item create and show its window before the child windows are
        // searched.
        QApplication::processEvents();
        host = nullptr;
        // When several windows share the name, the last one listed is kept.
        for (QWidget *w : main->childWindows())
            if (w->objectName() == window)
                host = w;
        QVERIFY2(host, qPrintable(window));
    }
    const QString reason = MainMod::gReadOnly;
    for (const QString &name : writes) {
        // Menu entries are looked up through menuItem; controls in a window are found by object
        // name among all of its descendants.
        QObject *control = host == main ? main->menuItem(name) : host->findChild<QObject *>(name);
        QVERIFY2(control, qPrintable(name));
        // It starts as enabled with no tip, so an object that is neither an action nor a widget
        // fails the check below.
        bool enabled = true;
        QString tip;
        if (auto *a = qobject_cast<QAction *>(control)) {
            enabled = a->isEnabled();
            tip = a->toolTip();
        } else if (auto *w = qobject_cast<QWidget *>(control)) {
            enabled = w->isEnabled();
            tip = w->toolTip();
        }
        QVERIFY2(!enabled, qPrintable(name));
        // The tooltip has to be exactly the read-only reason, not merely non-empty.
        QCOMPARE(tip, reason);
    }
}

QTEST_MAIN(tst_readonly)
#include "tst_readonly.moc"
