// The list windows as the main window opens them from its menus: the first click on each of
// their toolbar buttons, once the window is up, does what the button is for.
#include "app/Commands.h"
#include "kit/ThreadedFill.h"
#include "printing/frmPrint.h"
#include "session/MDIMain.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>

class tst_firstclick : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstClickOnEachToolbarButton_data();
    void firstClickOnEachToolbarButton();
    void printClickedWhileTheContactsListFills();

private:
    QPointer<MDIMain> m_main;
};

void tst_firstclick::init()
{
    startFixture();
    settledUser();
    Commands::registerAll();
    // Enough cards that the contacts list fills in several blocks, and a movement and a due
    // card so that the journal and the due list have rows.
    QSqlDatabase db = m_data->main();
    QVERIFY(db.transaction());
    QSqlQuery q(db);
    QVERIFY(q.prepare(QStringLiteral(
        "INSERT INTO Cards (επωνυμο, ονομα, category, πολη, περιοχη, ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ, "
        "ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ) VALUES (?, ?, 1, ?, ?, ?, 1)")));
    for (int i = 0; i < 600; ++i) {
        q.addBindValue(QStringLiteral("Επώνυμο %1").arg(i, 5, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("Όνομα %1").arg(i % 97));
        q.addBindValue(QStringLiteral("Πόλη %1").arg(i % 13));
        q.addBindValue(QStringLiteral("Περιοχή %1").arg(i % 7));
        q.addBindValue(QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(q.exec());
    }
    QVERIFY(db.commit());
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO History (codecards, ΗΜΕΡΟΜΗΝΙΑ, ΑΙΤΙΟΛΟΓΙΑ, ΧΡΕΩΣΗ, ΠΙΣΤΩΣΗ) "
                       "VALUES (1, ?, 'Επίσκεψη', 10, 0)"),
        {QDate::currentDate().toString(Qt::ISODate)}));
    // A print dialog is answered with its cancel and noted.
    m_home->ui().cancelUnscripted(true);
}

void tst_firstclick::cleanup()
{
    delete m_main;
    finishFixture();
}

void tst_firstclick::firstClickOnEachToolbarButton_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("does"); // fill, print, labels, close
    const struct
    {
        const char *menu, *window;
        QStringList does; // by button, lblClick_0 on
    } windows[] = {
        {"mnuList", "frmList", {"fill", "labels", "print", "close"}},
        {"MnuΗμερολόγιο", "frmHmerologio", {"fill", "print", "close"}},
        {"mnuLigoun", "frmLigounShow", {"fill", "print", "close"}},
        {"mnuDatesShow", "frmDatesShow", {"fill", "print", "close"}},
        {"MnuListaFramaka", "frmList3", {"fill", "print", "close"}},
        {"mnuMedra", "frmList4", {"fill", "print", "close"}},
        {"mnuListfromMemo", "frmList5", {"fill", "print", "close"}},
    };
    for (const auto &w : windows)
        for (int k = 0; k < w.does.size(); ++k)
            QTest::addRow("%s lblClick_%d %s", w.window, k, qPrintable(w.does[k]))
                << QString::fromUtf8(w.menu) << QString::fromLatin1(w.window)
                << QStringLiteral("lblClick_%1").arg(k) << w.does[k];
}

void tst_firstclick::firstClickOnEachToolbarButton()
{
    QFETCH(QString, menu);
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, does);
    m_main = loadedMain();
    QVERIFY(m_main);
    QApplication::setActiveWindow(m_main);
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_main->menuItem(menu)->trigger();
    QPointer<QWidget> w;
    QTRY_VERIFY((w = m_main->findChild<QWidget *>(window)) != nullptr);
    auto *view = w->findChild<QTreeView *>();
    QVERIFY(view);
    // Once the window is up and has read its list, as a user meets it.
    QTRY_VERIFY(ThreadedFill::fillsRunning() == 0);
    QTest::qWait(100);

    auto *b = Support::child<QAbstractButton>(w, button);
    QVERIFY(b && b->isVisible() && b->isEnabled());
    const QStringList windowsBefore = [] {
        QStringList names;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->isVisible())
                names << t->objectName();
        return names;
    }();
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    QSignalSpy reset(view->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(view->model(), &QAbstractItemModel::rowsInserted);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);

    if (does == QLatin1String("fill")) {
        QTRY_VERIFY(reset.size() + inserted.size() > 0);
    } else if (does == QLatin1String("close")) {
        QTRY_VERIFY(!w || !w->isVisible());
    } else if (does == QLatin1String("labels")) {
        QTRY_VERIFY(m_main->findChild<QWidget *>(QStringLiteral("frmLabels")));
    } else {
        // The print and export window, the print dialog, a report's preview, or what the print
        // said.
        const auto newWindow = [&windowsBefore] {
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t->isVisible() && !windowsBefore.contains(t->objectName()))
                    return true;
            return false;
        };
        QTRY_VERIFY((frmPrint::instance() && frmPrint::instance()->isVisible()) ||
                    !m_home->ui().unscripted().isEmpty() || !m_home->ui().messages().isEmpty() ||
                    newWindow());
    }
}

void tst_firstclick::printClickedWhileTheContactsListFills()
{
    // Enough cards that the list is still filling when the user clicks at its first rows, read
    // in runs at once as a long list is.
    QVERIFY(m_data->exec(QStringLiteral(
        "INSERT INTO Cards (επωνυμο, ονομα, category) "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59999) "
        "SELECT printf('Πολλοί %05d', i), 'Όνομα ' || (i % 97), 1 FROM n")));
    m_main = loadedMain();
    QVERIFY(m_main);
    QApplication::setActiveWindow(m_main);
    QVERIFY(QTest::qWaitForWindowExposed(m_main));

    m_main->menuItem(QStringLiteral("mnuList"))->trigger();
    QPointer<QWidget> w = m_main->findChild<QWidget *>(QStringLiteral("frmList"));
    QVERIFY(w);
    auto *view = w->findChild<QTreeView *>();
    QVERIFY(view && view->model()->rowCount() == 0);
    // The click comes as the user's would: an event taken while the fill runs, at its first rows.
    bool clicked = false;
    bool clickedWhileFilling = false;
    int rowsAtClick = 0;
    QObject watch;
    connect(view->model(), &QAbstractItemModel::modelReset, &watch, [&] {
        if (rowsAtClick > 0)
            return;
        rowsAtClick = view->model()->rowCount();
        QTimer::singleShot(0, &watch, [&] {
            clicked = true;
            clickedWhileFilling = ThreadedFill::fillsRunning() > 0;
            QTest::mouseClick(Support::child<QAbstractButton>(w, QStringLiteral("lblClick_2")),
                              Qt::LeftButton);
        });
    });
    QTRY_VERIFY(clicked);
    // Sixty thousand rows read and then prepared for print: the wait is for their end, not a
    // bound on their time (a busy machine under the address checker took 7.8 s).
    QTRY_VERIFY_WITH_TIMEOUT(ThreadedFill::fillsRunning() == 0, 60000);
    QVERIFY2(clickedWhileFilling, "the list filled before the click; more cards are needed");
    QVERIFY(rowsAtClick < view->model()->rowCount());
    // The print window opens, with the whole list (not the rows there were at the click).
    QTRY_VERIFY_WITH_TIMEOUT(frmPrint::instance() && frmPrint::instance()->isVisible(), 60000);
    auto *preview = frmPrint::instance()->findChild<QTextBrowser *>(QStringLiteral("Browse"));
    QVERIFY(preview);
    const QString whole =
        QLocale(QLocale::Greek, QLocale::Greece).toString(view->model()->rowCount());
    QVERIFY2(preview->toPlainText().contains(whole), qPrintable(whole));
    // A window of the main window's own, so that the window manager shows it in front of the
    // main window (a parentless one may be kept behind it), and it has the keyboard.
    QVERIFY(frmPrint::instance()->isWindow());
    QCOMPARE(frmPrint::instance()->parentWidget(), m_main.data());
    QTRY_COMPARE(QApplication::activeWindow(), frmPrint::instance());
}

QTEST_MAIN(tst_firstclick)
#include "tst_firstclick.moc"
