// The import window over a real data source: a SQLite file made here, behind a "DbfCn"
// defined in a temporary odbc.ini on the SQLite ODBC driver.
#include "kit/ChildWindow.h"
#include "kit/OffThread.h"
#include "kit/frmPGB.h"
#include "session/MainMod.h"
#include "support/ScriptedUi.h"
#include "support/Support.h"
#include "support/TestHome.h"
#include "support/WindowFixture.h"
#include "transfer/ImportRun.h"
#include "transfer/ImportSource.h"
#include "transfer/frmImportDBF.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// Each test drives one frmImportDBF window against a fresh source.db and checks the grids, the
// messages and the rows left in the main data. The ODBC files are set up once per process in
// initTestCase, while init rebuilds the source file before every test.
class tst_frmImportDBF : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void listsTablesAndOfferedFields();
    void destinationGridOfTheCards();
    void dropsPairFieldsAndThePopUpUndoesOne();
    void edgeOfTheGridScrollsIt();
    void importsWithConversionsAndCategory();
    void changedValuesAreCountedAndNamelessRowsSkipped();
    void dropLandsOnTheRowUnderThePointer_data();
    void dropLandsOnTheRowUnderThePointer();
    void categoryIsRequired();
    void failureLeavesNothingAndRetryImportsOnce();
    void movementsImportWithoutCategory();
    void numbersAndShortYearsReadAsTheirColumn();
    void hostileTableNamesAreOnlyNames_data();
    void hostileTableNamesAreOnlyNames();
    void restrictedUserMayNotImportCards();
    void deleteAllCardsAsks();
    void longImportIsAJobAndCancelLeavesAll();

private:
    // Runs sql on the source file (a connection of its own, closed after).
    void source(const QStringList &sql);
    void defineDataSource();
    // Raises the import window and returns it, or null if none was found; the first test checks
    // for null.
    frmImportDBF *open();
    // Picks the source table and then the destination table by exact text, as a user's
    // double-clicks would.
    void chooseTables(frmImportDBF *w, const QString &from, const QString &to);
    // Simulates dragging the named source field onto the given row of the destination grid.
    void drop(frmImportDBF *w, const QString &field, int row);
    // Returns the destination-grid row whose third column holds the column name, or -1 when the
    // grid does not offer it.
    int rowOf(frmImportDBF *w, const QString &column);
    // Counts the rows of Cards in the main data file, which is the figure most tests compare
    // against.
    int cards();

    // Owns the folder that holds user.ini, sys/odbcinst.ini, sys/odbc.ini and source.db for the
    // whole run. Resetting it in cleanupTestCase deletes them all.
    std::unique_ptr<QTemporaryDir> m_odbc;
    // The values ODBCINI and ODBCSYSINI had before the run, so cleanupTestCase can put them back.
    QByteArray m_oldIni, m_oldSys;
};

void tst_frmImportDBF::initTestCase()
{
    // unixODBC reads where its files are, and what they hold, once per process: one folder and
    // one definition for the whole run, over a source file each test makes anew.
    m_odbc = std::make_unique<QTemporaryDir>();
    const QString dir = m_odbc->path();
    // The "sys" subfolder becomes ODBCSYSINI, so odbcinst.ini and the odbc.ini written by
    // defineDataSource live there.
    QVERIFY(QDir(dir).mkpath(QStringLiteral("sys")));
    // Opening for writing creates each file empty, so unixODBC finds them but picks up no other
    // definitions.
    for (const QString &empty :
         {QStringLiteral("/user.ini"), QStringLiteral("/sys/odbcinst.ini")}) {
        QFile f(dir + empty);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The old values are saved before qputenv overwrites them.
    m_oldIni = qgetenv("ODBCINI");
    m_oldSys = qgetenv("ODBCSYSINI");
    qputenv("ODBCINI", (dir + QStringLiteral("/user.ini")).toUtf8());
    qputenv("ODBCSYSINI", (dir + QStringLiteral("/sys")).toUtf8());
    // This must come after the qputenv calls, because the definition is written into the folder
    // they point at.
    defineDataSource();
}

void tst_frmImportDBF::cleanupTestCase()
{
    qputenv("ODBCINI", m_oldIni);
    qputenv("ODBCSYSINI", m_oldSys);
    // Removes the temporary folder and every file the run made in it.
    m_odbc.reset();
}

void tst_frmImportDBF::init()
{
    // The fixture is started before the source is rebuilt, so every test gets a fresh main data
    // set and a fresh source.
    startFixture();
    // Deletes last test's source file so the tables below start empty. The path stays the same, so
    // the DbfCn definition still points at it.
    QFile::remove(m_odbc->path() + QStringLiteral("/source.db"));
    // The people table has two columns that the window must not offer (codefull and photo), and
    // the view must not show up as a table. The seq table gets a row so SQLite creates its
    // sqlite_sequence table, which is not listed either.
    source({QStringLiteral("CREATE TABLE people (Code TEXT, codefull TEXT, photo BLOB, "
                           "surname VARCHAR(60), born DATE, amount DOUBLE, note TEXT)"),
            QStringLiteral("CREATE VIEW v_people AS SELECT surname FROM people"),
            QStringLiteral("CREATE TABLE seq (id INTEGER PRIMARY KEY AUTOINCREMENT, x TEXT)"),
            QStringLiteral("INSERT INTO seq (x) VALUES ('a')")});
}

void tst_frmImportDBF::cleanup()
{
    finishFixture();
    // The import window's source connection may outlive the window. It is closed and dropped here
    // so the next test opens its own rebuilt source.db.
    if (QSqlDatabase::contains(ImportSource::ConnectionName)) {
        // Passing false means this only fetches the handle and never opens a connection just to
        // close it. The temporary handle is gone by the next statement, so removeDatabase finds no
        // copy in use.
        QSqlDatabase::database(ImportSource::ConnectionName, false).close();
        QSqlDatabase::removeDatabase(ImportSource::ConnectionName);
    }
}

void tst_frmImportDBF::defineDataSource()
{
    const QString dir = m_odbc->path();
    QFile ini(dir + QStringLiteral("/sys/odbc.ini"));
    QString driver;
    // Each candidate folder is checked in turn. If more than one holds the driver, the last one in
    // the list wins.
    for (const QString &d :
         {QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc"),
          QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc"), QStringLiteral("/usr/lib/odbc")})
        if (QFile::exists(d + QStringLiteral("/libsqlite3odbc.so")))
            driver = d + QStringLiteral("/libsqlite3odbc.so");
    // With no driver found there is nothing to import from, so the run stops here and names the
    // missing package.
    QVERIFY2(!driver.isEmpty(), "libsqliteodbc is not installed");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // One section, [DbfCn], with the driver library and the SQLite file it opens.
    ini.write(QStringLiteral("[DbfCn]\nDriver=%1\nDatabase=%2\n")
                  .arg(driver, dir + QStringLiteral("/source.db"))
                  .toUtf8());
}

void tst_frmImportDBF::source(const QStringList &sql)
{
    const QString name = QStringLiteral("tst_source");
    {
        // The source file is written through Qt's own SQLite driver, not through ODBC, on a
        // connection name used only here.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_odbc->path() + QStringLiteral("/source.db"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Each statement runs in order. A failure reports the SQLite error together with the
        // statement that caused it.
        for (const QString &s : sql)
            QVERIFY2(q.exec(s), qPrintable(q.lastError().text() + QStringLiteral(": ") + s));
        // The inner block ends before removeDatabase, so no QSqlDatabase handle to "tst_source" is
        // still alive when the connection is removed.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

frmImportDBF *tst_frmImportDBF::open()
{
    // bringForward is static. The window is then looked up among the child windows rather than
    // taken from a return value.
    frmImportDBF::bringForward();
    return ChildWindow::find<frmImportDBF>();
}

void tst_frmImportDBF::chooseTables(frmImportDBF *w, const QString &from, const QString &to)
{
    // The source list is done first, then the destination list. Tests such as
    // listsTablesAndOfferedFields expect both choices to be made before the field grids fill.
    for (const auto &[list, name] : {std::pair{QStringLiteral("ListView2"), from},
                                     std::pair{QStringLiteral("lvPinakes"), to}}) {
        auto *tree = w->findChild<QTreeWidget *>(list);
        // Exactly one match is required, so a name such as "pe_ple" can only pick its own row.
        const auto found = tree->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // The current item is set as well as the double-click being emitted, so the selection and
        // the signal point at the same item.
        tree->setCurrentItem(found.first());
        emit tree->itemDoubleClicked(found.first(), 0);
    }
}

int tst_frmImportDBF::rowOf(frmImportDBF *w, const QString &column)
{
    auto *g = w->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
    // Column 2 holds the destination column name, column 1 the paired source field, and column 0
    // the caption shown to the user. A row with no item in column 2 is skipped.
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 2) && g->item(r, 2)->text() == column)
            return r;
    return -1;
}

void tst_frmImportDBF::drop(frmImportDBF *w, const QString &field, int row)
{
    auto *g = w->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
    // The row is scrolled to the top so its rectangle lies inside the viewport before the point is
    // taken.
    g->scrollToItem(g->item(row, 0), QAbstractItemView::PositionAtTop);
    // x = 20 falls in the first column. y is the row's centre, in viewport coordinates.
    const QPoint at(20, g->visualItemRect(g->item(row, 0)).center().y());
    QMimeData data;
    // The payload uses the window's own DragFormat. A drop carrying only plain text is ignored
    // (see dropsPairFieldsAndThePopUpUndoesOne).
    data.setData(frmImportDBF::DragFormat, field.toUtf8());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A drag-enter is sent first, as a real drag would, before the drop. The drop must be
    // accepted, or the helper fails.
    QApplication::sendEvent(g->viewport(), &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &dropped);
    QVERIFY(dropped.isAccepted());
}

int tst_frmImportDBF::cards()
{
    return m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM Cards")).toInt();
}

void tst_frmImportDBF::listsTablesAndOfferedFields()
{
    auto *w = open();
    QVERIFY(w);
    auto *tables = w->findChild<QTreeWidget *>(QStringLiteral("ListView2"));
    QStringList names;
    for (int i = 0; i < tables->topLevelItemCount(); ++i)
        names << tables->topLevelItem(i)->text(0);
    names.sort();
    // Names are sorted before the comparison, since the list's order is not what is checked. The
    // view v_people and SQLite's own sqlite_sequence are absent.
    QCOMPARE(names, (QStringList{QStringLiteral("people"), QStringLiteral("seq")}));
    // The label counts the two tables listed.
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblCountOne"))->text(),
             QStringLiteral("Σύνολο Πινάκων (2)"));
    auto *dest = w->findChild<QTreeWidget *>(QStringLiteral("lvPinakes"));
    // Only Cards and History are offered as destinations, in that order.
    QCOMPARE(dest->topLevelItemCount(), 2);
    QCOMPARE(dest->topLevelItem(0)->text(0), QStringLiteral("Cards"));
    QCOMPARE(dest->topLevelItem(1)->text(0), QStringLiteral("History"));

    chooseTables(w, QStringLiteral("people"), QStringLiteral("Cards"));
    auto *src = w->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid2"));
    QStringList fields;
    // The source grid lists one field per row in column 0, in table order. codefull and the BLOB
    // photo are left out, so five of the seven columns remain.
    for (int r = 0; r < src->rowCount(); ++r)
        fields << src->item(r, 0)->text();
    QCOMPARE(fields,
             (QStringList{QStringLiteral("Code"), QStringLiteral("surname"), QStringLiteral("born"),
                          QStringLiteral("amount"), QStringLiteral("note")}));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Label2"))->text(),
             QStringLiteral("Σύνολο Πεδίων (5)"));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblfrom"))->text(), QStringLiteral("people"));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblto"))->text(), QStringLiteral("Cards"));
    // Frame4 shows only after both a source and a destination have been chosen.
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("Frame4"))->isVisible());
}

void tst_frmImportDBF::destinationGridOfTheCards()
{
    // Turns on the second custom text field with no caption and the first custom date field with
    // the caption "Λήξη". The grid below must follow these settings.
    QVERIFY(m_data->exec(QStringLiteral(
        "UPDATE CustomFields SET fc2 = 1, FIELdchar2 = NULL, fd1 = 1, FIELddate1 = 'Λήξη'")));
    auto *w = open();
    chooseTables(w, QStringLiteral("people"), QStringLiteral("Cards"));
    auto *g = w->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
    QCOMPARE(g->item(0, 2)->text(), QStringLiteral("επωνυμο")); // "category" comes before it
    // None of these Cards columns may appear as a row. This includes FieldChar1 and FieldNum1,
    // which this update does not touch.
    for (const QString &never :
         {QStringLiteral("code"), QStringLiteral("category"), QStringLiteral("photo"),
          QStringLiteral("FieldChar1"), QStringLiteral("FieldNum1"), QStringLiteral("afm")})
        QCOMPARE(rowOf(w, never), -1);
    // An enabled custom field with a NULL caption is still offered, with an empty caption.
    QCOMPARE(g->item(rowOf(w, QStringLiteral("FieldChar2")), 0)->text(), QString());
    QCOMPARE(g->item(rowOf(w, QStringLiteral("FieldDate1")), 0)->text(), QStringLiteral("Λήξη"));
    QCOMPARE(g->item(rowOf(w, QStringLiteral("total")), 0)->text(), QStringLiteral("ΥΠΟΛΟΙΠΟ"));
    QVERIFY(rowOf(w, QStringLiteral("ΚΕΙΜΕΝΟ6")) >= 0);
    // The label's figure equals the number of grid rows, whatever that number is.
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Σύνολο Πεδίων (%1)").arg(g->rowCount()));
}

void tst_frmImportDBF::dropsPairFieldsAndThePopUpUndoesOne()
{
    auto *w = open();
    chooseTables(w, QStringLiteral("people"), QStringLiteral("Cards"));
    auto *g = w->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
    const int surname = rowOf(w, QStringLiteral("επωνυμο"));
    const int firstName = rowOf(w, QStringLiteral("ονομα"));
    // Dropping note and then surname on the same row leaves surname, so a later drop replaces an
    // earlier one. The same source field may also pair more than one destination row.
    drop(w, QStringLiteral("note"), surname);
    drop(w, QStringLiteral("surname"), surname);   // replaces
    drop(w, QStringLiteral("surname"), firstName); // the same field twice
    QCOMPARE(g->item(surname, 1)->text(), QStringLiteral("surname"));
    QCOMPARE(g->item(firstName, 1)->text(), QStringLiteral("surname"));

    // A drop of anything else writes nothing.
    QMimeData other;
    // setText puts the word only in text/plain, not in DragFormat, so the drop below carries no
    // field for the window.
    other.setText(QStringLiteral("note"));
    const QPoint at(20,
                    g->visualItemRect(g->item(rowOf(w, QStringLiteral("πολη")), 0)).center().y());
    // No drag-enter is sent here. The check is only that the πολη row stays unpaired.
    QDropEvent foreign(QPointF(at), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &foreign);
    QCOMPARE(g->item(rowOf(w, QStringLiteral("πολη")), 1)->text(), QString());

    // Right-click on a row without a pairing: "Ακύρωση" disabled.
    g->scrollToTop();
    // Right-clicks the row's centre after scrolling it to the top. It then fetches the pop-up and
    // hides it so the test can go on, returning it for inspection.
    const auto rightClick = [&](int row) {
        g->scrollToItem(g->item(row, 0), QAbstractItemView::PositionAtTop);
        QTest::mousePress(g->viewport(), Qt::RightButton, {},
                          QPoint(20, g->visualItemRect(g->item(row, 0)).center().y()));
        auto *menu = w->findChild<QMenu *>(QStringLiteral("mnuPopUpImport"));
        menu->hide();
        return menu;
    };
    QMenu *menu = rightClick(rowOf(w, QStringLiteral("πολη")));
    QVERIFY(menu);
    QAction *cancel = nullptr;
    // The cancel action is found by object name. Its enabled state follows the row under the last
    // right-click.
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String("mnuCancelField"))
            cancel = a;
    QVERIFY(cancel);
    // πολη has no pairing, so the action is disabled.
    QVERIFY(!cancel->isEnabled());
    rightClick(firstName);
    QVERIFY(cancel->isEnabled());
    // Undoing the pairing on firstName clears only that row. The same field stays paired on
    // surname.
    cancel->trigger();
    QCOMPARE(g->item(firstName, 1)->text(), QString());
    QCOMPARE(g->item(surname, 1)->text(), QStringLiteral("surname"));
}

void tst_frmImportDBF::edgeOfTheGridScrollsIt()
{
    auto *w = open();
    chooseTables(w, QStringLiteral("people"), QStringLiteral("Cards"));
    auto *g = w->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
    auto *frame = w->findChild<QWidget *>(QStringLiteral("Frame4"));
    QScrollBar *bar = g->verticalScrollBar();
    // Pending layout events are processed so the scroll bar reflects the shown grid before its
    // value is read.
    QApplication::processEvents();
    QCOMPARE(bar->value(), 0);
    // Viewport points whose place in the frame is 254 px (3810 twips) and 253 px (3795 twips:
    // exactly 300 above the grid's bottom).
    const int offset = g->viewport()->mapTo(frame, QPoint(0, 0)).y();
    QMimeData data;
    data.setData(frmImportDBF::DragFormat, QByteArrayLiteral("surname"));
    // Each call sends an enter and then a move at the given frame height. The window's auto-scroll
    // reacts to the move's position.
    const auto move = [&](int frameY) {
        const QPoint at(30, frameY - offset);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &enter);
        QDragMoveEvent e(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &e);
    };
    // 253 px is not past the bottom threshold, so the bar stays at 0.
    move(253);
    QCOMPARE(bar->value(), 0);
    // Two moves at 254 px scroll two steps, 0 to 1 to 2. Each move past the edge scrolls once.
    move(254);
    move(254);
    QCOMPARE(bar->value(), 2);
    // A point above the grid's top scrolls back one step, 2 to 1.
    move(15); // above the grid's top (240 twips = 16 px)
    QCOMPARE(bar->value(), 1);
}

void tst_frmImportDBF::importsWithConversionsAndCategory()
{
    // 45 characters go into the surname, and the Cards column keeps 30 of them (rows[0] below).
    const QString long45 = QString(45, QChar(u'Ω'));
    // The born values cover a full date-time, an empty string, NULL and a non-date. Only 'χθες' is
    // reported as invalid, while '' and NULL become NULL silently.
    source({QStringLiteral("INSERT INTO people (surname, born, amount, note) VALUES "
                           "('%1', '2004-03-15 10:30:00', 123456789.5, 'Αθήνα'),"
                           "('Β', '', 7, NULL), ('Γ', NULL, NULL, 'x'), ('Δ', 'χθες', 0, 'y')")
                .arg(long45)});
    // The apostrophe in the category name must survive both the insert and the combo lookup.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO CardKategory (Description) VALUES (?)"),
                         {QStringLiteral("Πελάτης's")}));
    // The new category's code is read back, because every imported card must carry it in the
    // category column.
    const qint64 code = m_data
                            ->scalar(QStringLiteral("SELECT Code FROM CardKategory WHERE "
                                                    "Description = ?"),
                                     {QStringLiteral("Πελάτης's")})
                            .toLongLong();
    QPointer<frmImportDBF> w = open();
    chooseTables(w, QStringLiteral("people"), QStringLiteral("Cards"));
    drop(w, QStringLiteral("surname"), rowOf(w, QStringLiteral("επωνυμο")));
    drop(w, QStringLiteral("born"), rowOf(w, QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ")));
    drop(w, QStringLiteral("amount"), rowOf(w, QStringLiteral("total")));
    drop(w, QStringLiteral("note"), rowOf(w, QStringLiteral("πολη")));
    auto *combo = w->findChild<QComboBox *>(QStringLiteral("Combo1"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("Πελάτης's")));
    w->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    // The import runs as a job, so the test waits up to a minute for it to end before reading the
    // message.
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);

    // The cut surname and the date that is none are said.
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Η εισαγωγή τελείωσε: καταχωρήθηκαν 4 εγγραφές.\n\nΚατά την εισαγωγή "
                            "άλλαξαν:\n- 1 ημερομηνίες που δεν είναι έγκυρες έμειναν κενές "
                            "(πεδία: born; π.χ. «χθες»).\n- 1 κείμενα μεγαλύτερα από τη στήλη "
                            "τους κόπηκαν στο μήκος της (πεδία: surname)."));
    QTRY_VERIFY(w.isNull());
    QSqlQuery q(m_data->main());
    // Rows are ordered by code, so rows[0] is the first source row, the long name.
    QVERIFY(q.exec(QStringLiteral("SELECT επωνυμο, ΗΜ_ΓΕΝΗΣΗΣ, total, πολη, category FROM Cards "
                                  "ORDER BY code")));
    QList<QStringList> rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(),
                            q.value(1).isNull() ? QStringLiteral("NULL") : q.value(1).toString(),
                            q.value(2).toString(), q.value(3).toString(), q.value(4).toString()};
    const QString c = QString::number(code);
    QCOMPARE(rows.size(), 4);
    // The date-time '2004-03-15 10:30:00' keeps only its date, and the amount keeps its half.
    QCOMPARE(rows[0], (QStringList{QString(30, QChar(u'Ω')), QStringLiteral("2004-03-15"),
                                   QStringLiteral("123456789.5"), QStringLiteral("Αθήνα"), c}));
    QCOMPARE(rows[1][1], QStringLiteral("NULL"));
    QCOMPARE(rows[2][1], QStringLiteral("NULL"));
    QCOMPARE(rows[3][1], QStringLiteral("NULL"));
    // An amount of 0 is kept as 0, not turned into NULL.
    QCOMPARE(rows[3][2], QStringLiteral("0"));
}

// A text with a NUL inside, dates that are none and rows without a name: nothing changes
// silently; a row without a name makes no card.
void tst_frmImportDBF::changedValuesAreCountedAndNamelessRowsSkipped()
{
    // Five rows. Two have no usable name (NULL and blank spaces) and are skipped, leaving three
    // cards. '31/02/2020' and '2020-13-45' are counted as invalid dates, while '' is not. 'ab' NUL
    // 'cd' is cut at the NUL to "ab".
    source(
        {QStringLiteral("INSERT INTO people (surname, born, note) VALUES "
                        "('Α', '31/02/2020', 'ab' || char(0) || 'cd'), ('Β', '2020-13-45', 'x'), "
                        "(NULL, NULL, NULL), ('  ', '', 'χωρίς όνομα'), ('Γ', '15/03/2004', '')")});
    QPointer<frmImportDBF> w = open();
    chooseTables(w, QStringLiteral("people"), QStringLiteral("Cards"));
    drop(w, QStringLiteral("surname"), rowOf(w, QStringLiteral("επωνυμο")));
    drop(w, QStringLiteral("born"), rowOf(w, QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ")));
    drop(w, QStringLiteral("note"), rowOf(w, QStringLiteral("πολη")));
    // The category is chosen by index 1 of the combo.
    w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(1);
    w->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);

    const ScriptedUi::Message m = m_home->ui().lastMessage();
    // An import that changed values ends with an exclamation icon, not a plain notice.
    QCOMPARE(m.icon, MsgIcon::Exclamation);
    QCOMPARE(m.text,
             QStringLiteral("Η εισαγωγή τελείωσε: καταχωρήθηκαν 3 εγγραφές.\n\nΚατά την εισαγωγή "
                            "άλλαξαν:\n- 2 εγγραφές χωρίς επώνυμο, όνομα ή εταιρία δεν "
                            "εισήχθησαν.\n- 2 ημερομηνίες που δεν είναι έγκυρες έμειναν κενές "
                            "(πεδία: born; π.χ. «31/02/2020», «2020-13-45»).\n- 1 κείμενα με "
                            "χαρακτήρα NUL κόπηκαν σε αυτόν (πεδία: note)."));
    QTRY_VERIFY(w.isNull());
    QSqlQuery q(m_data->main());
    QVERIFY(q.exec(QStringLiteral("SELECT επωνυμο, ΗΜ_ΓΕΝΗΣΗΣ, πολη FROM Cards ORDER BY code")));
    QList<QStringList> rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(),
                            q.value(1).isNull() ? QStringLiteral("NULL") : q.value(1).toString(),
                            q.value(2).toString()};
    // '15/03/2004' is read day first and stored as 2004-03-15, and Γ's empty note stays an empty
    // string.
    QCOMPARE(rows, (QList<QStringList>{
                       {"Α", "NULL", "ab"}, {"Β", "NULL", "x"}, {"Γ", "2004-03-15", ""}}));
}

// The grid scrolled to either end: a drop on its first, middle and last row shown pairs that
// row, whatever part of it shows.
void tst_frmImportDBF::dropLandsOnTheRowUnderThePointer_data()
{
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<QString>("which");
    // Two scroll positions times three rows make six data rows.
    for (const bool bottom : {false, true})
        for (const char *which : {"first", "middle", "last"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                QLatin1String(bottom ? "scrolled to the bottom" : "at the top"),
                QLatin1String(which))))
                << bottom << QString::fromLatin1(which);
}

void tst_frmImportDBF::dropLandsOnTheRowUnderThePointer()
{
    QFETCH(bool, bottom);
    QFETCH(QString, which);
    auto *w = open();
    chooseTables(w, QStringLiteral("people"), QStringLiteral("Cards"));
    auto *g = w->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
    // After scrolling to the bottom, the last shown row may be cut off by the viewport's edge,
    // which is the case under test.
    if (bottom)
        g->scrollToBottom();
    else
        g->scrollToTop();
    QApplication::processEvents();
    // The rows the viewport shows, each with the part of it that shows.
    const QRect view = g->viewport()->rect();
    QList<std::pair<int, QRect>> shown;
    for (int r = 0; r < g->rowCount(); ++r)
        if (const QRect part = g->visualItemRect(g->item(r, 0)).intersected(view); !part.isEmpty())
            shown.append({r, part});
    // More than three shown rows keep first, middle and last distinct.
    QVERIFY(shown.size() > 3);
    // The middle is the row at index size / 2. For example, with 10 shown rows it is the sixth.
    const auto [row, part] = which == QLatin1String("first")  ? shown.first()
                             : which == QLatin1String("last") ? shown.last()
                                                              : shown.at(shown.size() / 2);
    // The pointer goes to the centre of the visible part, not of the whole row, so it lands inside
    // the viewport even for a clipped row.
    const QPoint at(20, part.center().y());
    QMimeData data;
    data.setData(frmImportDBF::DragFormat, QByteArrayLiteral("note"));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &dropped);
    QVERIFY(dropped.isAccepted());
    // Every row with a non-empty column 1 is collected. Exactly one, the targeted row, may be
    // paired.
    QStringList paired;
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 1) && !g->item(r, 1)->text().isEmpty())
            paired << g->item(r, 2)->text();
    QCOMPARE(paired, QStringList{g->item(row, 2)->text()});
    // Its pop-up offers "Ακύρωση" on that row too.
    QTest::mousePress(g->viewport(), Qt::RightButton, {}, at);
    auto *menu = w->findChild<QMenu *>(QStringLiteral("mnuPopUpImport"));
    menu->hide();
    QAction *cancel = nullptr;
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String("mnuCancelField"))
            cancel = a;
    QVERIFY(cancel && cancel->isEnabled());
}

void tst_frmImportDBF::categoryIsRequired()
{
    source({QStringLiteral("INSERT INTO people (surname) VALUES ('Α')")});
    auto *w = open();
    chooseTables(w, QStringLiteral("people"), QStringLiteral("Cards"));
    // Start is pressed with no field paired and no category chosen. The category message is what
    // comes back.
    w->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Δεν έχετε επιλέξει την κατηγορία εισαγωγής!"));
    QCOMPARE(cards(), 0);
    // A refused import leaves the window open.
    QVERIFY(ChildWindow::find<frmImportDBF>());
}

void tst_frmImportDBF::failureLeavesNothingAndRetryImportsOnce()
{
    // Four source rows go to a Cards column through note. Their note values '1', '2', 'τρία' and
    // '4' make the first run fail.
    source({QStringLiteral("INSERT INTO people (surname, note) VALUES ('Α', '1'), ('Β', '2'), "
                           "('Γ', 'τρία'), ('Δ', '4')")});
    // A card already present before the run shows whether a failed import leaves it alone.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Υπάρχει')")));
    QPointer<frmImportDBF> w = open();
    chooseTables(w, QStringLiteral("people"), QStringLiteral("Cards"));
    drop(w, QStringLiteral("surname"), rowOf(w, QStringLiteral("επωνυμο")));
    drop(w, QStringLiteral("note"), rowOf(w, QStringLiteral("ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ")));
    auto *combo = w->findChild<QComboBox *>(QStringLiteral("Combo1"));
    combo->setCurrentIndex(1);
    auto *start = w->findChild<QPushButton *>(QStringLiteral("Command2"));
    start->click();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    const auto m = m_home->ui().lastMessage();
    // The error message has a fixed title and opening, then the driver's text after a "Kordalin
    // Error: " line.
    QCOMPARE(m.title, QStringLiteral("Μήνυμα λάθους"));
    QVERIFY(
        m.text.startsWith(QStringLiteral("Πρόβλημα κατά την επεξεργασία ή μεταφορά δεμένων! ")));
    QVERIFY(m.text.contains(QStringLiteral("\nKordalin Error: ")));
    // Only the existing card remains, so none of the four rows from the failed run were kept.
    QCOMPARE(cards(), 1);
    QVERIFY(w);
    // After a failure the window stays, and Start can be pressed again.
    QVERIFY(start->isEnabled());

    // The pairing undone through the pop-up, the same button again.
    auto *g = w->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
    const int row = rowOf(w, QStringLiteral("ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ"));
    // The right-click selects the ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ row. The static mnuCancelField_Click then
    // undoes the pairing of that selected row without triggering the menu action.
    g->scrollToItem(g->item(row, 0), QAbstractItemView::PositionAtTop);
    QTest::mousePress(g->viewport(), Qt::RightButton, {},
                      QPoint(20, g->visualItemRect(g->item(row, 0)).center().y()));
    w->findChild<QMenu *>(QStringLiteral("mnuPopUpImport"))->hide();
    frmImportDBF::mnuCancelField_Click();
    start->click();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    QTRY_VERIFY(w.isNull());
    // The retry adds all four rows to the one existing card. The five distinct surnames show that
    // no row was written twice.
    QCOMPARE(cards(), 5);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(DISTINCT επωνυμο) FROM Cards")).toInt(),
             5);
}

void tst_frmImportDBF::movementsImportWithoutCategory()
{
    source({QStringLiteral("CREATE TABLE moves (why TEXT, day TEXT, paid TEXT)"),
            QStringLiteral("INSERT INTO moves VALUES ('Πληρωμή', '01/02/2020', '12,50')")});
    QPointer<frmImportDBF> w = open();
    // History is the destination here, and its aa and Photo columns are not offered.
    chooseTables(w, QStringLiteral("moves"), QStringLiteral("History"));
    QCOMPARE(rowOf(w, QStringLiteral("aa")), -1);
    QCOMPARE(rowOf(w, QStringLiteral("Photo")), -1);
    drop(w, QStringLiteral("why"), rowOf(w, QStringLiteral("ΑΙΤΙΟΛΟΓΙΑ")));
    drop(w, QStringLiteral("day"), rowOf(w, QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ")));
    drop(w, QStringLiteral("paid"), rowOf(w, QStringLiteral("ΠΙΣΤΩΣΗ")));
    w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(1);
    w->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    QTRY_VERIFY(w.isNull());
    QSqlQuery q(m_data->main());
    QVERIFY(q.exec(QStringLiteral("SELECT ΑΙΤΙΟΛΟΓΙΑ, ΗΜΕΡΟΜΗΝΙΑ, ΠΙΣΤΩΣΗ FROM History")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Πληρωμή"));
    // '01/02/2020' is read day first, giving 2020-02-01. The credit '12,50' uses a decimal comma
    // and gives 12.5.
    QCOMPARE(q.value(1).toString(), QStringLiteral("2020-02-01"));
    QCOMPARE(q.value(2).toDouble(), 12.5);
    QVERIFY(!q.next());
}

void tst_frmImportDBF::numbersAndShortYearsReadAsTheirColumn()
{
    // Two-digit years are read against this fixed "now". With it, 29 and 99 give 1929 and 1999,
    // and 05 gives 2005.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    // The same text '1.234' goes to both paid and owed, so one row shows the column deciding how a
    // number is read.
    source({QStringLiteral("CREATE TABLE moves (why TEXT, day TEXT, paid TEXT, owed TEXT)"),
            QStringLiteral("INSERT INTO moves VALUES ('α', '1/1/29', '1.234', '1.234'), "
                           "('β', '31/12/99', '1.234,56', '12.50'), "
                           "('γ', '1/1/05', '12,50', '1,234.56')")});
    QPointer<frmImportDBF> w = open();
    chooseTables(w, QStringLiteral("moves"), QStringLiteral("History"));
    drop(w, QStringLiteral("why"), rowOf(w, QStringLiteral("ΑΙΤΙΟΛΟΓΙΑ")));
    drop(w, QStringLiteral("day"), rowOf(w, QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ")));
    drop(w, QStringLiteral("paid"), rowOf(w, QStringLiteral("ΠΙΣΤΩΣΗ")));
    drop(w, QStringLiteral("owed"), rowOf(w, QStringLiteral("ΧΡΕΩΣΗ")));
    w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(1);
    w->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    QTRY_VERIFY(w.isNull());
    QSqlQuery q(m_data->main());
    QVERIFY(q.exec(
        QStringLiteral("SELECT ΗΜΕΡΟΜΗΝΙΑ, ΠΙΣΤΩΣΗ, ΧΡΕΩΣΗ FROM History ORDER BY ΑΙΤΙΟΛΟΓΙΑ")));
    QList<QStringList> rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), QString::number(q.value(1).toDouble()),
                            QString::number(q.value(2).toDouble())};
    // The paid field is written the Greek way, the owed field the C way.
    QCOMPARE(rows, (QList<QStringList>{{"1929-01-01", "1234", "1.234"},
                                       {"1999-12-31", "1234.56", "12.5"},
                                       {"2005-01-01", "12.5", "1234.56"}}));
}

void tst_frmImportDBF::hostileTableNamesAreOnlyNames_data()
{
    QTest::addColumn<QString>("table");
    // Each name must be created, listed, read and imported as the plain text it is. "pe_ple" would
    // match "people" if read as a LIKE pattern.
    QTest::newRow("quote") << QStringLiteral("a\"b");
    QTest::newRow("semicolon") << QStringLiteral("x; DROP TABLE people; --");
    QTest::newRow("apostrophe and dot") << QStringLiteral("it's.here");
    QTest::newRow("pattern") << QStringLiteral("pe_ple");
}

void tst_frmImportDBF::hostileTableNamesAreOnlyNames()
{
    QFETCH(QString, table);
    // Double quotes are doubled only for the test's own CREATE and INSERT. The window is given the
    // raw name.
    QString q = table;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // The column name holds a semicolon too, so both the table and the field must be quoted as
    // identifiers.
    source({QStringLiteral("CREATE TABLE \"%1\" (\"na;me\" TEXT)").arg(q),
            QStringLiteral("INSERT INTO \"%1\" VALUES ('Ζ')").arg(q)});
    auto *w = open();
    chooseTables(w, table, QStringLiteral("Cards"));
    auto *src = w->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid2"));
    // One field row means the grid was filled from this table alone, not from people's seven
    // columns.
    QCOMPARE(src->rowCount(), 1);
    QCOMPARE(src->item(0, 0)->text(), QStringLiteral("na;me"));
    drop(w, QStringLiteral("na;me"), rowOf(w, QStringLiteral("επωνυμο")));
    w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(1);
    w->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    // With nothing changed during the import, the plain success message is shown.
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Η εισαγωγή των εγγραφών τελείωσε επιτυχώς!!!"));
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT επωνυμο FROM Cards")).toString(),
             QStringLiteral("Ζ"));
    // The other tables are still there.
    QVERIFY(ImportSource::connection().tables().contains(QStringLiteral("people")));

    // A name the catalogue does not hold never reaches the source.
    const auto r =
        ImportRun::run(ImportSource::connection(), m_data->main(),
                       {QStringLiteral("people; DROP TABLE seq"), QStringLiteral("Cards"), {}, 1});
    QVERIFY(!r.ok());
    QVERIFY(ImportSource::connection().tables().contains(QStringLiteral("seq")));
}

void tst_frmImportDBF::restrictedUserMayNotImportCards()
{
    source({QStringLiteral("INSERT INTO people (surname) VALUES ('Α')")});
    // Users are switched on with group 3. For that group the delete button is disabled and the
    // Cards import is refused.
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = 3;
    auto *w = open();
    QVERIFY(!w->findChild<QPushButton *>(QStringLiteral("Command1"))->isEnabled());
    chooseTables(w, QStringLiteral("people"), QStringLiteral("Cards"));
    drop(w, QStringLiteral("surname"), rowOf(w, QStringLiteral("επωνυμο")));
    w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(1);
    w->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    // The refusal comes after the click, with no card written.
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Δεν έχετε δικαίωμα εισαγωγής επαφών!"));
    QCOMPARE(cards(), 0);
}

void tst_frmImportDBF::deleteAllCardsAsks()
{
    // Two cards and one History row go in first, so the delete can be seen to touch Cards only.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Α'), ('Β')")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO History (ΑΙΤΙΟΛΟΓΙΑ, codecards) VALUES "
                                        "('x', 1)")));
    auto *w = open();
    auto *button = w->findChild<QPushButton *>(QStringLiteral("Command1"));
    // A queued answer No keeps both cards. The question shown is the one asserted next.
    m_home->ui().pushAnswer(MsgAnswer::No);
    button->click();
    QCOMPARE(cards(), 2);
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Είστε σύγουροι για διαγραφή όλων εγγραφών,\r\nπρίν την εισαγωγή των "
                            "αρχείων;"));
    // Answering Yes empties Cards, but the History row stays and the window stays open.
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    button->click();
    QCOMPARE(cards(), 0);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM History")).toInt(), 1);
    QVERIFY(ChildWindow::find<frmImportDBF>());
}

namespace {

// Reads the whole file, or returns an empty array when it cannot be opened.
QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void tst_frmImportDBF::longImportIsAJobAndCancelLeavesAll()
{
    // Enough rows to take seconds; numbers, so the source is read twice.
    source({QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE "
                           "i < 4000) INSERT INTO people (surname, amount, note) "
                           "SELECT 'Επώνυμο ' || i, i * 1.5, 'Πόλη ' || (i % 50) FROM k")});
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Υπάρχει')")));
    // Snapshots of both files are taken before the run, to compare byte for byte after the cancel.
    const QByteArray data = bytesOf(m_data->mainFile());
    const QByteArray sourceFile = bytesOf(m_odbc->path() + QStringLiteral("/source.db"));
    {
        // The first window of a test process loads the faces and icons, which the program has
        // long done when a job starts.
        frmPGB first;
        first.show();
        QCoreApplication::processEvents();
    }
    QPointer<frmImportDBF> w = open();
    chooseTables(w, QStringLiteral("people"), QStringLiteral("Cards"));
    drop(w, QStringLiteral("surname"), rowOf(w, QStringLiteral("επωνυμο")));
    drop(w, QStringLiteral("amount"), rowOf(w, QStringLiteral("total")));
    drop(w, QStringLiteral("note"), rowOf(w, QStringLiteral("πολη")));
    w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(1);
    // The window is up and drawn when the user clicks.
    QCoreApplication::processEvents();

    // Stopped while it writes, once the progress window counts the rows.
    Support::cancelWhenProgressReads(w, QStringLiteral("Εγγραφή "));
    const qint64 idle = Support::idleGapMs();
    // The gap watcher is made before the click, so the longest wait between events covers the
    // whole run.
    const Support::EventGap gap;
    auto *start = w->findChild<QPushButton *>(QStringLiteral("Command2"));
    start->click();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    const Support::Wait longest = gap.longest();

    QCOMPARE(m_home->ui().lastMessage().text, ImportRun::stoppedText());
    QString why;
    // The longest gap during the job is checked against the idle gap measured beforehand, and a
    // failure reports why.
    QVERIFY2(Support::liveAsIdle(longest, idle, &why), qPrintable(why));
    // Memory use must stay under the bound for 400 MB, and a failure prints the figure reached.
    QVERIFY2(Support::rssAnonMb() < Support::memoryBoundMb(400),
             qPrintable(QString::number(Support::rssAnonMb())));
    // The window stays, ready for another try, its own figure where the run left it.
    QVERIFY(w);
    QVERIFY(start->isEnabled());
    // A progress value above zero shows that the cancel came partway through writing.
    QVERIFY(w->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value() > 0);
    // The transaction rolled back: the data file as it was, byte for byte; the source untouched.
    QVERIFY(bytesOf(m_data->mainFile()) == data);
    // The source file is byte for byte as before, so the run only read from it.
    QVERIFY(bytesOf(m_odbc->path() + QStringLiteral("/source.db")) == sourceFile);
}

QTEST_MAIN(tst_frmImportDBF)
#include "tst_frmImportDBF.moc"
