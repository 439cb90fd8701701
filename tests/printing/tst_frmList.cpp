// The contacts list: filters that combine, sorting by a header, the stop button, cards without
// a category, stored filters that are only ever values, printing and opening a card.
#include "data/Cards.h"
#include "data/Database.h"
#include "data/SharedMap.h"
#include "kit/ChildWindow.h"
#include "kit/OffThread.h"
#include "kit/ThreadedFill.h"
#include "platform/Settings.h"
#include "printing/ContactsStore.h"
#include "printing/frmLabels.h"
#include "printing/frmList.h"
#include "printing/frmPrint.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString WriterName = QStringLiteral("tst_frmList_writer");

} // namespace

class tst_frmList : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshStartListsAllByFirstName();
    void filters_data();
    void filters();
    void headerSorts_data();
    void headerSorts();
    void categoryMissingOrNullLeavesTheCellEmpty();
    void everyColumnShowsItsCardValue();
    void stopKeepsThePartialList();
    void statusSaysBusyUntilTheLastRowIsIn();
    void refillOrCloseDuringAFillWaitsForIt();
    void tamperedStoredFilterIsIgnoredAndCleared();
    void filterAndSortSurviveReopening();
    void printHandsTheListOver();
    void doubleClickOpensTheCard();
    void labelsTakeTheFilter();
    void anotherCopyWritesWhileTheListFills();
    void theReadWaitsWhileAnotherCopyWrites();
    void firstRowsComeBeforeTheMenus();
    void runsHoldTheWholeListInOrder_data();
    void runsHoldTheWholeListInOrder();
    void aLongListReadInRunsShowsWhole();
    void menusHoldEachValueOnceInOrder();
    // Last: from then on every file's pages are entered in its map as it is mapped.
    void aFirstFillIsReadInRunsOnceThePagesAreEntered();

private:
    // Another copy of the program takes the file for a write, on a connection opened as the
    // program opens its own (collations and functions): reads wait until it commits.
    void anotherCopyTakesTheFile();
    void card(int code, const QString &surname, const QString &first, const QVariant &category,
              const QString &city, const QString &area);
    void open();
    // Cards enough for two runs (2 × RunsFrom), with the five of every test.
    void longList();
    void choose(const QString &button, const QString &entry);
    [[nodiscard]] QTreeView *view() const;
    [[nodiscard]] QStringList column(int c) const;
    [[nodiscard]] QString status() const;

    frmList *m_window = nullptr;
};

void tst_frmList::init()
{
    startFixture();
    MainMod::gDataPath = m_data->folder();
    QVERIFY(m_data->exec(QStringLiteral(
        "INSERT INTO CardKategory (Code, Description, payable) VALUES (2, 'Πελάτες', 0)")));
    card(1, QStringLiteral("Άλφα"), QStringLiteral("Ζωή"), 1, QStringLiteral("Αθήνα"),
         QStringLiteral("Κέντρο"));
    card(2, QStringLiteral("Βήτα"), QStringLiteral("Άννα"), 2, QStringLiteral("Αθήνα"),
         QStringLiteral("Πλάκα"));
    card(3, QStringLiteral("Γάμμα"), QStringLiteral("Ελένη"), 2, QStringLiteral("Λ'Αρνακα"),
         QStringLiteral("Κέντρο"));
    card(4, QStringLiteral("Δέλτα"), QStringLiteral("Βασίλης"), 99, QStringLiteral("Πάτρα"),
         QStringLiteral("Πλάκα"));
    card(5, QStringLiteral("Έψιλον"), QStringLiteral("Γιώργος"), QVariant(),
         QStringLiteral("Αθήνα"), QStringLiteral("Κέντρο"));
}

void tst_frmList::cleanup()
{
    m_window = nullptr;
    finishFixture();
}

void tst_frmList::anotherCopyTakesTheFile()
{
    QString error;
    QVERIFY2(Database::open(WriterName, m_data->mainFile(), Database::OpenMode::Existing, &error),
             qPrintable(error));
    QSqlQuery q(QSqlDatabase::database(WriterName));
    QVERIFY2(q.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(q.lastError().text()));
}

void tst_frmList::card(int code, const QString &surname, const QString &first,
                       const QVariant &category, const QString &city, const QString &area)
{
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO Cards (code, επωνυμο, ονομα, category, πολη, "
                       "περιοχη, τηλεφωνο1) VALUES (?,?,?,?,?,?,?)"),
        {code, surname, first, category, city, area, QStringLiteral("21000000%1").arg(code)}));
}

void tst_frmList::open()
{
    m_window = frmList::bringForward();
    // The first showing fills the list once the window is up.
    QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(QStringLiteral("  ")), 5000);
}

void tst_frmList::choose(const QString &button, const QString &entry)
{
    auto *b = Support::child<QToolButton>(m_window, button);
    QVERIFY(b && b->menu());
    for (QAction *a : b->menu()->actions())
        if (a->text() == entry) {
            a->trigger();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no entry ") + entry));
}

QTreeView *tst_frmList::view() const
{
    return Support::child<QTreeView>(m_window, QStringLiteral("ListView1"));
}

QStringList tst_frmList::column(int c) const
{
    QStringList list;
    for (int i = 0; i < view()->model()->rowCount(); ++i)
        list << view()->model()->index(i, c).data().toString();
    return list;
}

QString tst_frmList::status() const
{
    auto *l = Support::child<QLabel>(m_window, QStringLiteral("lblShow"));
    return l ? l->text() : QString();
}

void tst_frmList::freshStartListsAllByFirstName()
{
    open();
    QCOMPARE(column(1), (QStringList{QStringLiteral("Άννα"), QStringLiteral("Βασίλης"),
                                     QStringLiteral("Γιώργος"), QStringLiteral("Ελένη"),
                                     QStringLiteral("Ζωή")}));
    QCOMPARE(status(), QStringLiteral("  Εμφάνιση όλων των επαφών που η ΚΑΤΗΓΟΡΙΑ=ΟΛΕΣ , και η "
                                      "ΠΟΛΗ=ΟΛΕΣ και η ΠΕΡΙΟΧΗ=ΟΛΕΣ"));
    QVERIFY(Support::child<QPushButton>(m_window, QStringLiteral("Command1"))->isHidden());
    // The menus list every value, whatever the filter.
    const QList<QAction *> cities =
        Support::child<QToolButton>(m_window, QStringLiteral("ΠΟΛΗ"))->menu()->actions();
    QCOMPARE(cities.size(), 4);
    QCOMPARE(cities.first()->text(), QStringLiteral("ΟΛΕΣ"));
}

void tst_frmList::filters_data()
{
    QTest::addColumn<QStringList>("steps"); // "button=entry", or "clear"
    QTest::addColumn<QStringList>("surnames");
    QTest::addColumn<QString>("statusEnd");
    QTest::newRow("category") << QStringList{QStringLiteral("ΚΑΤΗΓΟΡΙΑ=Πελάτες")}
                              << QStringList{QStringLiteral("Βήτα"), QStringLiteral("Γάμμα")}
                              << QStringLiteral("ΚΑΤΗΓΟΡΙΑ=Πελάτες , και η ΠΟΛΗ=ΟΛΕΣ και η "
                                                "ΠΕΡΙΟΧΗ=ΟΛΕΣ");
    QTest::newRow("category then city")
        << QStringList{QStringLiteral("ΚΑΤΗΓΟΡΙΑ=Πελάτες"), QStringLiteral("ΠΟΛΗ=Αθήνα")}
        << QStringList{QStringLiteral("Βήτα")}
        << QStringLiteral("ΚΑΤΗΓΟΡΙΑ=Πελάτες , και η ΠΟΛΗ=Αθήνα και η ΠΕΡΙΟΧΗ=ΟΛΕΣ");
    QTest::newRow("all cities keeps the category")
        << QStringList{QStringLiteral("ΚΑΤΗΓΟΡΙΑ=Πελάτες"), QStringLiteral("ΠΟΛΗ=Αθήνα"),
                       QStringLiteral("ΠΟΛΗ=ΟΛΕΣ")}
        << QStringList{QStringLiteral("Βήτα"), QStringLiteral("Γάμμα")}
        << QStringLiteral("ΚΑΤΗΓΟΡΙΑ=Πελάτες , και η ΠΟΛΗ=ΟΛΕΣ και η ΠΕΡΙΟΧΗ=ΟΛΕΣ");
    QTest::newRow("a quote in a city")
        << QStringList{QStringLiteral("ΠΟΛΗ=Λ'Αρνακα")} << QStringList{QStringLiteral("Γάμμα")}
        << QStringLiteral("ΚΑΤΗΓΟΡΙΑ=ΟΛΕΣ , και η ΠΟΛΗ=Λ'Αρνακα και η ΠΕΡΙΟΧΗ=ΟΛΕΣ");
    QTest::newRow("city and area")
        << QStringList{QStringLiteral("ΠΟΛΗ=Αθήνα"), QStringLiteral("ΠΕΡΙΟΧΗ=Κέντρο")}
        << QStringList{QStringLiteral("Έψιλον"), QStringLiteral("Άλφα")}
        << QStringLiteral("ΚΑΤΗΓΟΡΙΑ=ΟΛΕΣ , και η ΠΟΛΗ=Αθήνα και η ΠΕΡΙΟΧΗ=Κέντρο");
    QTest::newRow("no card in the category")
        << QStringList{QStringLiteral("ΚΑΤΗΓΟΡΙΑ=ΕΠΑΦΕΣ"), QStringLiteral("ΠΟΛΗ=Πάτρα")}
        << QStringList{} << QStringLiteral("ΚΑΤΗΓΟΡΙΑ= , και η ΠΟΛΗ=Πάτρα και η ΠΕΡΙΟΧΗ=ΟΛΕΣ");
    QTest::newRow("clear") << QStringList{QStringLiteral("ΚΑΤΗΓΟΡΙΑ=Πελάτες"),
                                          QStringLiteral("ΠΕΡΙΟΧΗ=Κέντρο"), QStringLiteral("clear")}
                           << QStringList{QStringLiteral("Βήτα"), QStringLiteral("Δέλτα"),
                                          QStringLiteral("Έψιλον"), QStringLiteral("Γάμμα"),
                                          QStringLiteral("Άλφα")}
                           << QStringLiteral("ΚΑΤΗΓΟΡΙΑ=ΟΛΕΣ , και η ΠΟΛΗ=ΟΛΕΣ και η ΠΕΡΙΟΧΗ=ΟΛΕΣ");
}

void tst_frmList::filters()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, surnames);
    QFETCH(QString, statusEnd);
    open();
    for (const QString &step : steps) {
        if (step == QLatin1String("clear")) {
            QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_0")),
                              Qt::LeftButton);
            continue;
        }
        const qsizetype eq = step.indexOf(u'=');
        choose(step.left(eq), step.mid(eq + 1));
    }
    QCOMPARE(column(0), surnames);
    QVERIFY(status().endsWith(statusEnd));
}

void tst_frmList::headerSorts_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("surnames");
    QTest::addColumn<QString>("stored");
    QTest::newRow("phone") << 3
                           << QStringList{QStringLiteral("Άλφα"), QStringLiteral("Βήτα"),
                                          QStringLiteral("Γάμμα"), QStringLiteral("Δέλτα"),
                                          QStringLiteral("Έψιλον")}
                           << QStringLiteral("τηλεφωνο1");
    // By the code, not by the description shown: Null first, 99 last.
    QTest::newRow("category by code")
        << 2
        << QStringList{QStringLiteral("Έψιλον"), QStringLiteral("Άλφα"), QStringLiteral("Βήτα"),
                       QStringLiteral("Γάμμα"), QStringLiteral("Δέλτα")}
        << QStringLiteral("category");
}

void tst_frmList::headerSorts()
{
    QFETCH(int, column);
    QFETCH(QStringList, surnames);
    QFETCH(QString, stored);
    open();
    view()->header()->sectionClicked(column);
    QCOMPARE(this->column(0), surnames);
    // A second click sorts the same way again.
    view()->header()->sectionClicked(column);
    QCOMPARE(this->column(0), surnames);
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_3")),
                      Qt::LeftButton);
    QCOMPARE(Settings::get(QStringLiteral("QueryList"), QStringLiteral("SqlOrdr"), {}), stored);
}

void tst_frmList::categoryMissingOrNullLeavesTheCellEmpty()
{
    open();
    // By first name: Άννα (2), Βασίλης (deleted 99), Γιώργος (Null), Ελένη (2), Ζωή (1).
    QCOMPARE(column(2), (QStringList{QStringLiteral("Πελάτες"), QString(), QString(),
                                     QStringLiteral("Πελάτες"), QStringLiteral("ΕΠΑΦΕΣ")}));
}

// A card with its own value in every listed column shows each under its caption: a column the
// read leaves out, or reads into another cell, shows empty or wrong here.
void tst_frmList::everyColumnShowsItsCardValue()
{
    QVERIFY(m_data->exec(QStringLiteral(
        "INSERT INTO CardKategory (Code, Description, payable) VALUES (7, 'Συνεργάτες', 0)")));
    // A card with a value of its own in every field the list shows, and the list as the user
    // reads it, written out: a column that shows another field's value fails here.
    QVERIFY(m_data->exec(
        Database::insertSql(Cards::Table, {Cards::Surname, Cards::FirstName, Cards::Category,
                                           Cards::Phone1, Cards::Phone2, Cards::City, Cards::Area,
                                           Cards::Profession, Cards::Company}),
        {QStringLiteral("Ωμέγα"), QStringLiteral("Ιάσονας"), 7, QStringLiteral("2101234567"),
         QStringLiteral("2109999999"), QStringLiteral("Βόλος"), QStringLiteral("Νέα Ιωνία"),
         QStringLiteral("Ναυπηγός"), QStringLiteral("Αργώ ΑΕ")}));
    open();
    const QAbstractItemModel *model = view()->model();
    const QStringList captions{QStringLiteral("Επώνυμο"),   QStringLiteral("Όνομα"),
                               QStringLiteral("Κατηγορία"), QStringLiteral("Τηλέφωνο Οικίας"),
                               QStringLiteral("Πόλη"),      QStringLiteral("Περιοχή"),
                               QStringLiteral("Επάγγελμα"), QStringLiteral("Εταιρία")};
    const QStringList shown{QStringLiteral("Ωμέγα"),      QStringLiteral("Ιάσονας"),
                            QStringLiteral("Συνεργάτες"), QStringLiteral("2101234567"),
                            QStringLiteral("Βόλος"),      QStringLiteral("Νέα Ιωνία"),
                            QStringLiteral("Ναυπηγός"),   QStringLiteral("Αργώ ΑΕ")};
    QCOMPARE(model->columnCount(), int(captions.size()));
    const int row = int(column(0).indexOf(shown.first()));
    QVERIFY(row >= 0);
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(model->headerData(i, Qt::Horizontal).toString(), captions.at(i));
        QCOMPARE(model->index(row, i).data().toString(), shown.at(i));
    }
}

void tst_frmList::stopKeepsThePartialList()
{
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM Cards")));
    for (int i = 1; i <= 3 * frmList::RowsPerYield; ++i)
        card(i, QStringLiteral("Κάρτα %1").arg(i), QStringLiteral("Όνομα"), 1,
             QStringLiteral("Αθήνα"), QString());
    open();
    QCOMPARE(view()->model()->rowCount(), 3 * frmList::RowsPerYield);
    auto *stop = Support::child<QPushButton>(m_window, QStringLiteral("Command1"));
    // Another copy writing holds the read back, so the stop is pressed while it is under way,
    // however fast or slow the machine: the fill's first turn of the events hears it.
    anotherCopyTakesTheFile();
    if (QTest::currentTestFailed())
        return;
    {
        QSqlDatabase other = QSqlDatabase::database(WriterName);
        QString shown;
        QTimer::singleShot(0, stop, [&, stop] {
            // Shown whole inside the window, where the user presses it.
            QVERIFY(stop->isVisible());
            QVERIFY(m_window->rect().contains(stop->geometry()));
            shown = status();
            stop->click();
            QSqlQuery commit(other);
            QVERIFY(commit.exec(QStringLiteral("COMMIT")));
        });
        m_window->FillList();
        QVERIFY2(shown.startsWith(QStringLiteral(" Επεξεργασία των αρχείων")), qPrintable(shown));
    }
    Database::close(WriterName);
    QCOMPARE(view()->model()->rowCount(), frmList::RowsPerYield);
    QVERIFY(status().startsWith(QStringLiteral("  ΗΜΙΤΕΛΗΣ Εμφάνιση επαφών που η ΚΑΤΗΓΟΡΙΑ=ΟΛΕΣ")));
    QVERIFY(stop->isHidden());
}

// The rows come in a few large blocks: the status line and the stop button stand for the
// fill until its last row is on the list, and then say it is whole.
void tst_frmList::statusSaysBusyUntilTheLastRowIsIn()
{
    const int cards = 5000;
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM Cards")));
    QVERIFY(m_data->exec(
        QStringLiteral(
            "INSERT INTO Cards (code, επωνυμο, ονομα, πολη) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT i, 'Κάρτα ' || i, 'Όνομα', 'Αθήνα' FROM n"),
        {cards}));
    open();
    QCOMPARE(view()->model()->rowCount(), cards);
    auto *stop = Support::child<QPushButton>(m_window, QStringLiteral("Command1"));
    QStringList seen;
    // The watch ends with the test, before the window goes.
    QObject watching;
    const auto look = [&] {
        seen << QStringLiteral("%1 rows: %2").arg(view()->model()->rowCount()).arg(status());
        QVERIFY2(status().contains(QStringLiteral("Παρακαλώ περιμένετε")) && stop->isVisible(),
                 qPrintable(seen.join(u'\n')));
    };
    connect(view()->model(), &QAbstractItemModel::rowsInserted, &watching, look);
    connect(view()->model(), &QAbstractItemModel::modelReset, &watching, look);
    m_window->FillList();
    QVERIFY(!seen.isEmpty());
    QCOMPARE(view()->model()->rowCount(), cards);
    QCOMPARE(column(0).constLast(), QStringLiteral("Κάρτα %1").arg(cards));
    QVERIFY(status().startsWith(QStringLiteral("  Εμφάνιση όλων των επαφών")));
    QVERIFY(stop->isHidden());
}

void tst_frmList::refillOrCloseDuringAFillWaitsForIt()
{
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM Cards")));
    for (int i = 1; i <= 3 * frmList::RowsPerYield; ++i)
        card(i, QStringLiteral("Κάρτα %1").arg(i), QStringLiteral("Όνομα"), 1,
             i == 1 ? QStringLiteral("Πάτρα") : QStringLiteral("Αθήνα"), QString());
    open();
    // A city chosen while the list fills: the running fill stops and the new one follows.
    QTimer::singleShot(0, m_window,
                       [this] { choose(QStringLiteral("ΠΟΛΗ"), QStringLiteral("Πάτρα")); });
    m_window->FillList();
    QTRY_COMPARE(column(0), QStringList{QStringLiteral("Κάρτα 1")});
    QVERIFY(status().startsWith(QStringLiteral("  Εμφάνιση όλων")));
    // Closed while it fills: it closes once the fill has stopped, and keeps the filter. Another
    // copy's write holds the read back, so the close comes while it runs on any machine.
    choose(QStringLiteral("ΠΟΛΗ"), QStringLiteral("ΟΛΕΣ"));
    anotherCopyTakesTheFile();
    if (QTest::currentTestFailed())
        return;
    QTimer::singleShot(0, m_window, [this] {
        QVERIFY(!ChildWindow::close(m_window));
        QSqlQuery commit(QSqlDatabase::database(WriterName));
        QVERIFY(commit.exec(QStringLiteral("COMMIT")));
    });
    m_window->FillList();
    QTRY_VERIFY(!ChildWindow::find<frmList>());
    Database::close(WriterName);
    m_window = nullptr;
    QCOMPARE(
        Settings::get(QStringLiteral("QueryList"), QStringLiteral("SqlWhr3"), QStringLiteral("x")),
        QString());
}

void tst_frmList::tamperedStoredFilterIsIgnoredAndCleared()
{
    const QString s = QStringLiteral("QueryList");
    Settings::set(s, QStringLiteral("SqlWhr1"), QStringLiteral("2 OR 1=1"));
    Settings::set(s, QStringLiteral("SqlWhr2"), QStringLiteral("1=0"));
    Settings::set(s, QStringLiteral("SqlOrdr"), QStringLiteral("code; DROP TABLE Cards"));
    Settings::set(s, QStringLiteral("SqlWhr3"), QStringLiteral("Αθήνα' OR '1'='1"));
    open();
    // The city is a value: no city has that name.
    QVERIFY(column(0).isEmpty());
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_0")),
                      Qt::LeftButton);
    QCOMPARE(column(1).first(), QStringLiteral("Άννα"));
    QCOMPARE(column(0).size(), 5);
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_3")),
                      Qt::LeftButton);
    QCOMPARE(Settings::get(s, QStringLiteral("SqlWhr1"), QStringLiteral("x")), QString());
    QCOMPARE(Settings::get(s, QStringLiteral("SqlWhr2"), QStringLiteral("x")), QString());
    QCOMPARE(Settings::get(s, QStringLiteral("SqlOrdr"), {}), QStringLiteral("ονομα"));
}

void tst_frmList::filterAndSortSurviveReopening()
{
    open();
    choose(QStringLiteral("ΚΑΤΗΓΟΡΙΑ"), QStringLiteral("Πελάτες"));
    view()->header()->sectionClicked(0);
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_3")),
                      Qt::LeftButton);
    QTRY_VERIFY(!ChildWindow::find<frmList>());
    open();
    QCOMPARE(column(0), (QStringList{QStringLiteral("Βήτα"), QStringLiteral("Γάμμα")}));
    QCOMPARE(Settings::get(QStringLiteral("QueryList"), QStringLiteral("SqlWhr1"), {}),
             QStringLiteral("2"));
}

void tst_frmList::printHandsTheListOver()
{
    open();
    choose(QStringLiteral("ΠΟΛΗ"), QStringLiteral("Πάτρα"));
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_2")),
                      Qt::LeftButton);
    // The page is made as a job; the window shows once it has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QVERIFY(frmPrint::instance());
    const QString page =
        Support::child<QTextBrowser>(frmPrint::instance(), QStringLiteral("Browse"))->toPlainText();
    QVERIFY(page.contains(QStringLiteral("Λίστα επαφών")));
    QVERIFY(page.contains(QStringLiteral("Δέλτα")));
    QVERIFY(!page.contains(QStringLiteral("Άλφα")));
}

void tst_frmList::doubleClickOpensTheCard()
{
    QList<qint64> shown;
    Hooks::showCardInWindow.set([&shown](qint64 code, bool) { shown << code; });
    open();
    const QModelIndex row = view()->model()->index(3, 0); // Ελένη
    view()->setCurrentIndex(row);
    view()->doubleClicked(row);
    QCOMPARE(shown, QList<qint64>{3});
    // An empty list opens nothing.
    choose(QStringLiteral("ΚΑΤΗΓΟΡΙΑ"), QStringLiteral("ΕΠΑΦΕΣ"));
    choose(QStringLiteral("ΠΟΛΗ"), QStringLiteral("Πάτρα"));
    QCOMPARE(view()->model()->rowCount(), 0);
    view()->doubleClicked(QModelIndex());
    QCOMPARE(shown.size(), 1);
}

void tst_frmList::labelsTakeTheFilter()
{
    open();
    choose(QStringLiteral("ΚΑΤΗΓΟΡΙΑ"), QStringLiteral("Πελάτες"));
    choose(QStringLiteral("ΠΟΛΗ"), QStringLiteral("Αθήνα"));
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_1")),
                      Qt::LeftButton);
    const QString s = QStringLiteral("PrintList");
    QCOMPARE(Settings::get(s, QStringLiteral("SqlWhr1"), {}), QStringLiteral("2"));
    QCOMPARE(Settings::get(s, QStringLiteral("SqlWhr3"), {}), QStringLiteral("Αθήνα"));
    QCOMPARE(Settings::get(s, QStringLiteral("SqlOrdr"), {}), QStringLiteral("ονομα"));
    QTRY_VERIFY(!ChildWindow::find<frmList>());
    auto *labels = ChildWindow::find<frmLabels>();
    QVERIFY(labels);
    QCOMPARE(Support::child<QPushButton>(labels, QStringLiteral("cmdPrint"))->text().remove(u'&'),
             QStringLiteral("Εκτύπωση Ετικετών"));
    m_window = nullptr;
}

QTEST_MAIN(tst_frmList)
void tst_frmList::anotherCopyWritesWhileTheListFills()
{
    // Long enough for the fill to show rows and yield before it has read them all; short
    // enough that the whole read ends well inside the other copy's wait on a busy machine.
    QVERIFY(m_data->exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
        "INSERT INTO Cards (code, επωνυμο, ονομα) SELECT i, 'Κ' || i, 'Ο' || i FROM n")));
    open();
    const QString name = QStringLiteral("tst_frmList_other");
    {
        // Another copy of the program, which waits for a lock as long as ours does.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(m_data->mainFile());
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        QVERIFY(other.open());
        auto *stop = Support::child<QPushButton>(m_window, QStringLiteral("Command1"));
        QString error = QStringLiteral("never tried while the list filled");
        std::function<void()> write = [&] {
            // Once the first rows show, and while the window still reads: a menu or a message
            // box opened now would keep the events as long as the user likes.
            if (view()->model()->rowCount() == 0 || stop->isHidden()) {
                QTimer::singleShot(0, m_window, write);
                return;
            }
            QSqlQuery q(other);
            error = q.exec(QStringLiteral("UPDATE CardKategory SET payable = 1 WHERE Code = 2"))
                        ? QString()
                        : q.lastError().text();
        };
        QTimer::singleShot(0, m_window, write);
        m_window->FillList();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(view()->model()->rowCount(), 12000 - 10 + 1 + 5);
    }
    QSqlDatabase::removeDatabase(name);
}

// Another copy holds the file for its write as the list is read again: the read waits for the
// lock, as the program's connections do, and shows what was written; no error.
void tst_frmList::theReadWaitsWhileAnotherCopyWrites()
{
    open();
    constexpr int HeldMs = 400;
    anotherCopyTakesTheFile();
    if (QTest::currentTestFailed())
        return;
    {
        QSqlDatabase other = QSqlDatabase::database(WriterName);
        QSqlQuery q(other);
        QVERIFY2(q.exec(QStringLiteral("UPDATE Cards SET επωνυμο = 'Άλφα νέα' WHERE code = 1")),
                 qPrintable(q.lastError().text()));
        QElapsedTimer held;
        held.start();
        QTimer::singleShot(HeldMs, m_window, [&other] {
            QSqlQuery commit(other);
            QVERIFY(commit.exec(QStringLiteral("COMMIT")));
        });
        m_window->FillList();
        QTRY_VERIFY(column(0).contains(QStringLiteral("Άλφα νέα")));
        QVERIFY(held.elapsed() >= HeldMs);
        QCOMPARE(m_home->ui().messages().size(), 0);
        QCOMPARE(view()->model()->rowCount(), 5);
    }
    Database::close(WriterName);
}

void tst_frmList::firstRowsComeBeforeTheMenus()
{
    // Long enough for the fill to show rows and yield before it has read them all.
    QVERIFY(m_data->exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
        "INSERT INTO Cards (code, επωνυμο, ονομα, πολη) SELECT i, 'Κ' || i, 'Ο' || i, "
        "'Πόλη ' || (i % 300) FROM n")));
    m_window = frmList::bringForward();
    auto *cities = Support::child<QToolButton>(m_window, QStringLiteral("ΠΟΛΗ"))->menu();
    qsizetype menuAtFirstRows = -1;
    Support::onceReady(
        m_window, [this] { return view()->model()->rowCount() > 0; },
        [&] { menuAtFirstRows = cities->actions().size(); });
    QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(QStringLiteral("  ")), 20000);
    // The menus are read beside the rows and built once the rows are in.
    QCOMPARE(menuAtFirstRows, 0);
    QCOMPARE(cities->actions().size(), 1 + 300 + 3);
    QCOMPARE(cities->actions().first()->text(), QStringLiteral("ΟΛΕΣ"));
}

namespace {

// A value for each card code i, of one column (shift tells them apart): no value, an empty text,
// names equal under the Greek collation, bytes that are no UTF-8, a blob another program stored,
// digits, and a few names many cards share, so a cut falls among equal values.
QString mixed(int shift)
{
    return QStringLiteral(
               "CASE (i + %1) % 11 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN 'Άννα' "
               "WHEN 3 THEN 'άννα' WHEN 4 THEN 'ΑΝΝΑ' WHEN 5 THEN CAST(x'ce41ff' AS TEXT) "
               "WHEN 6 THEN x'00ff' WHEN 7 THEN '010' ELSE 'Κ' || (i % 5) END")
        .arg(shift);
}

QList<qint64> codes(const ContactsStore::Filter &filter, const ContactsStore::Run &run)
{
    QList<qint64> read;
    const auto r = ContactsStore::eachContact(MainMod::gConn(), filter, run,
                                              [&read](ContactsStore::Contact &&c) {
                                                  read << c.code;
                                                  return true;
                                              });
    if (!r.ok())
        qWarning() << r.error;
    return read;
}

} // namespace

void tst_frmList::runsHoldTheWholeListInOrder_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("city");
    QTest::addColumn<bool>("cut");
    QTest::newRow("surname") << Cards::Surname << QString() << QString() << true;
    QTest::newRow("first name") << Cards::FirstName << QString() << QString() << true;
    QTest::newRow("first name, a category") << Cards::FirstName << u"2"_s << QString() << true;
    QTest::newRow("phone, digits") << Cards::Phone1 << QString() << QString() << true;
    QTest::newRow("city") << Cards::City << QString() << QString() << true;
    QTest::newRow("area, one value") << Cards::Area << QString() << QString() << true;
    QTest::newRow("company, half blobs") << Cards::Company << QString() << QString() << true;
    // Along the city's index, the first name its second column: cut among the city's cards.
    QTest::newRow("a city, first name") << Cards::FirstName << QString() << u"Άννα"_s << true;
    QTest::newRow("a city, surname: whole") << Cards::Surname << QString() << u"Άννα"_s << false;
    QTest::newRow("no index: whole") << Cards::Profession << QString() << QString() << false;
    QTest::newRow("category: whole") << Cards::Category << QString() << QString() << false;
}

void tst_frmList::runsHoldTheWholeListInOrder()
{
    QFETCH(QString, order);
    QFETCH(QString, category);
    QFETCH(QString, city);
    QFETCH(bool, cut);
    QVERIFY(m_data->exec(
        QStringLiteral(
            "INSERT INTO Cards (code, επωνυμο, ονομα, category, τηλεφωνο1, πολη, περιοχη, "
            "εταιρια, επαγγελμα) "
            "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
            "SELECT i, %1, %2, i % 3, CASE i % 4 WHEN 0 THEN NULL ELSE i % 17 END, %3, "
            "CASE i % 2 WHEN 0 THEN NULL ELSE 'Κέντρο' END, "
            "CASE i % 2 WHEN 0 THEN x'0102' ELSE 'Εταιρία ' || (i % 7) END, 'Ναυτικός' FROM n")
            .arg(mixed(0), mixed(3), mixed(7))));
    const ContactsStore::Filter filter{category, city, {}, order};
    const auto runs = ContactsStore::runs(MainMod::gConn(), filter, {0.25, 0.5, 0.75}, 1);
    QVERIFY2(runs.ok(), qPrintable(runs.error));
    QCOMPARE(runs.value->size() > 1, cut);
    const QList<qint64> whole = codes(filter, {});
    QVERIFY(whole.size() > 10);
    QList<qint64> pieces;
    for (const ContactsStore::Run &run : *runs.value)
        pieces << codes(filter, run);
    QCOMPARE(pieces, whole);
    // Below the least the list is read whole.
    QCOMPARE(ContactsStore::runs(MainMod::gConn(), filter, {0.5}, 10000).value->size(), 1);
}

void tst_frmList::longList()
{
    QVERIFY(m_data->exec(
        QStringLiteral(
            "INSERT INTO Cards (code, επωνυμο, ονομα) "
            "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT i, 'Κ' || i, %1 FROM n")
            .arg(mixed(0)),
        {9 + 2 * ContactsStore::RunsFrom}));
}

// The window shows a long list as the whole list reads: its first fill (whole), the next after a
// header's click (in halves, one on a new reader), and one more (in halves).
void tst_frmList::aLongListReadInRunsShowsWhole()
{
    longList();
    open();
    ContactsStore::Filter filter{{}, {}, {}, Cards::FirstName};
    QVERIFY(ContactsStore::runs(MainMod::gConn(), filter, {0.5}).value->size() > 1);
    const auto shownAsWhole = [&] {
        QStringList whole;
        QVERIFY(ContactsStore::eachContact(MainMod::gConn(), filter,
                                           [&whole](ContactsStore::Contact &&c) {
                                               whole << c.text(0);
                                               return true;
                                           })
                    .ok());
        QCOMPARE(whole.size(), 2 * ContactsStore::RunsFrom + 5);
        QCOMPARE(column(0), whole);
    };
    shownAsWhole();
    view()->header()->sectionClicked(0);
    filter.order = Cards::Surname;
    shownAsWhole();
    m_window->FillList();
    shownAsWhole();
}

// The city and area menus, found a step along each index at a time, hold what a walk of the
// whole column holds: every value once in its order, a Null apart from the empty text, names equal
// under the Greek collation once, bytes that are no UTF-8 and blobs another program stored.
void tst_frmList::menusHoldEachValueOnceInOrder()
{
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO Cards (code, επωνυμο, πολη, περιοχη) "
                       "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < 200) SELECT i, 'Κ' || i, %1, %2 FROM n")
            .arg(mixed(0), mixed(5))));
    for (const auto &[column, menu] : {std::pair{Cards::City, &ContactsStore::cities},
                                       std::pair{Cards::Area, &ContactsStore::areas}}) {
        QStringList walked;
        QSqlQuery q(MainMod::gConn());
        QVERIFY(q.exec(QStringLiteral("SELECT DISTINCT %1 FROM Cards ORDER BY %1")
                           .arg(Database::quoted(column))));
        while (q.next())
            walked << q.value(0).toString();
        const auto stepped = menu(MainMod::gConn());
        QVERIFY2(stepped.ok(), qPrintable(stepped.error));
        QVERIFY(walked.size() > 8);
        QCOMPARE(*stepped.value, walked);
    }
}

// Once the pages the system holds of the file are entered in its one map, as they are soon after
// start-up, a long list is read in two runs from its first fill of the process on: no reader
// reads them for the first time.
void tst_frmList::aFirstFillIsReadInRunsOnceThePagesAreEntered()
{
    longList();
    const QString file = Database::fileOf(MainMod::gConn());
    QVERIFY(SharedMap::sharers(file) > 0);
    QVERIFY(!SharedMap::entered(file));
    SharedMap::enterCached();
    QTRY_VERIFY(SharedMap::entered(file));
    QCOMPARE(ThreadedFill::readersOf<ContactsStore::Contact>(file), 0);
    open();
    QCOMPARE(column(0).size(), 2 * ContactsStore::RunsFrom + 5);
    QTRY_COMPARE(ThreadedFill::readersOf<ContactsStore::Contact>(file), 2);
}

#include "tst_frmList.moc"
