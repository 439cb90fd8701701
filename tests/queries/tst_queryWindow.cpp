// The query builder window: adding criterion rows with their checks, the build on "ΤΕΛΟΣ",
// the run that opens the result list (and never an older result after a refusal), saved
// queries through the window, the row pop-up and SQL corrected by hand.
#include "kit/ChildWindow.h"
#include "queries/HandSql.h"
#include "queries/QueriesCommands.h"
#include "queries/QueryBuild.h"
#include "queries/QueryOperators.h"
#include "queries/frmList2.h"
#include "queries/frmQuerysNew.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using QueryOperators::Op;

// Drives one query builder per test purely through its child widgets, found by object name, and
// through the fixture's scripted message box; m_window is the builder that open() last brought
// forward, and the widget helpers below all read it, so each test calls open() first.
class tst_queryWindow : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowChecks_data();
    void rowChecks();
    void endBuildsAndClosesTheEditors();
    void runOpensTheListAndReplacesAnOpenOne();
    void refusedRebuildShowsNoOlderResult();
    void savedQueryThroughTheWindow();
    void tamperedSavedRowIsRefused();
    void popupRemovesARow();
    void handEditedSql();
    void buildAfterTypingRunsTheBuild();

private:
    void open();
    void tick(const QString &caption);
    void field(const QString &caption);
    void connective(int index);
    void click(int index);
    [[nodiscard]] QString sql() const;
    [[nodiscard]] frmList2 *list() const;
    [[nodiscard]] QStringList listed() const;

    frmQuerysNew *m_window = nullptr;
};

// Each test starts from three cards: codes 1 to 3, surnames "Κάρτα 1" to "Κάρτα 3", totals 10, 20
// and 30, and one shared birth date. The expected lists rest on these: a plain run lists 3 cards,
// total < 25 keeps cards 1 and 2, code > 1 gives totals 20 and 30, and the date 01/01/1970 matches
// all three.
void tst_queryWindow::init()
{
    startFixture();
    QueriesCommands::registerCommands();
    for (int code : {1, 2, 3})
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (code, επωνυμο, total, "
                                            "ΗΜ_ΓΕΝΗΣΗΣ) VALUES (?, ?, ?, '1970-01-01')"),
                             {code, QStringLiteral("Κάρτα %1").arg(code), code * 10}));
}

void tst_queryWindow::cleanup()
{
    // Dropped before the fixture finishes, so no later test can reach a builder that belonged to
    // this one.
    m_window = nullptr;
    finishFixture();
}

void tst_queryWindow::open()
{
    // A builder closed by a run is gone once its deletion has been processed.
    QTRY_VERIFY(!ChildWindow::find<frmQuerysNew>());
    // A null result fails the test here rather than later inside a helper that searches the
    // builder by name.
    m_window = frmQuerysNew::bringForward();
    QVERIFY(m_window);
}

// Ticks the first ListView1 item whose caption matches exactly, and fails if none does. Ticked
// captions become the select list: ticking επωνυμο and ΥΠΟΛΟΙΠΟ yields "Select επωνυμο, total" in
// endBuildsAndClosesTheEditors.
void tst_queryWindow::tick(const QString &caption)
{
    auto *fields = Support::child<QTreeWidget>(m_window, QStringLiteral("ListView1"));
    const auto items = fields->findItems(caption, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    items.first()->setCheckState(0, Qt::Checked);
}

// Sets the field box and then emits activated by hand, because a programmatic setCurrentIndex
// never emits activated, which a user's pick does. A caption missing from the box fails the test.
void tst_queryWindow::field(const QString &caption)
{
    auto *c = Support::child<QComboBox>(m_window, QStringLiteral("cmbFields"));
    const int i = c->findText(caption);
    QVERIFY(i >= 0);
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// Picking a connective is what commits the current criterion row. Index 0 stores it with And and
// index 1 with Or, as rowChecks and popupRemovesARow read back. Index 2 ends the criteria, builds
// the SQL and locks the editors.
void tst_queryWindow::connective(int index)
{
    auto *c = Support::child<QComboBox>(m_window, QStringLiteral("Combo2"));
    c->setCurrentIndex(index);
    emit c->activated(index);
}

// Clicks the tool button lblClick_N. In these tests, 6 runs the query, 4 saves under the pushed
// input, 2 deletes the selected saved query after the pushed answer, and 3 opens txtSql for
// typing; 0 and 1 come before a fresh set of rows.
void tst_queryWindow::click(int index)
{
    QTest::mouseClick(
        Support::child<QToolButton>(m_window, QStringLiteral("lblClick_%1").arg(index)),
        Qt::LeftButton);
}

QString tst_queryWindow::sql() const
{
    return Support::child<QPlainTextEdit>(m_window, QStringLiteral("txtSql"))->toPlainText();
}

// Null when no top-level frmList2 exists, which the tests use to show that a run opened no result.
frmList2 *tst_queryWindow::list() const
{
    return qobject_cast<frmList2 *>(WindowFixture::topLevel(QStringLiteral("frmList2")));
}

// Returns the first-column text of each result row, or an empty list when the view has no model.
// Callers put list() first in the same condition, as in list() && listed(), so this runs only once
// a result list exists.
QStringList tst_queryWindow::listed() const
{
    QStringList out;
    const QAbstractItemModel *rows =
        Support::child<QTreeView>(list(), QStringLiteral("ListView1"))->model();
    for (int i = 0; rows && i < rows->rowCount(); ++i)
        out << rows->index(i, 0).data().toString();
    return out;
}

// Columns are the field caption picked (empty picks none), the keys typed, the one message
// expected (empty means the row is accepted) and the stored value. 31022006 names no real day and
// is refused; 05032006 is kept as 05/03/2006; 0012,50 loses its leading zeros and trailing zero to
// become 12,5. In 1x2,5 the x never reaches the box, so the value is 12,5 too.
void tst_queryWindow::rowChecks_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("value");
    QTest::newRow("no field") << ""
                              << ""
                              << "Δεν έχετε επιλέξει το πεδίο!"
                              << "";
    QTest::newRow("no such day") << "ΗΜ_ΓΕΝΗΣΗΣ"
                                 << "31022006"
                                 << "Δεν έχετε συμπληρώσει σωστά την ημερομηνία!"
                                 << "";
    QTest::newRow("date kept as typed") << "ΗΜ_ΓΕΝΗΣΗΣ"
                                        << "05032006"
                                        << ""
                                        << "05/03/2006";
    QTest::newRow("number normalised") << "ΥΠΟΛΟΙΠΟ"
                                       << "0012,50"
                                       << ""
                                       << "12,5";
    QTest::newRow("letters never typed") << "ΥΠΟΛΟΙΠΟ"
                                         << "1x2,5"
                                         << ""
                                         << "12,5";
    QTest::newRow("empty number") << "ΥΠΟΛΟΙΠΟ"
                                  << ""
                                  << "Δεν έχετε συμπληρώσει σωστά τον αριθμό!"
                                  << "";
    QTest::newRow("empty text accepted") << "επωνυμο"
                                         << ""
                                         << ""
                                         << "";
    QTest::newRow("category") << "ΚΑΤΗΓΟΡΙΑ"
                              << ""
                              << ""
                              << "";
}

void tst_queryWindow::rowChecks()
{
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, value);
    open();
    if (!caption.isEmpty())
        field(caption);
    auto *what = Support::child<QLineEdit>(m_window, QStringLiteral("txtWhat"));
    if (!typed.isEmpty()) {
        // The box is focused and its cursor sent to the start, so the typed keys fill it from its
        // first position; this is how the eight digits of a date become 05/03/2006.
        what->setFocus();
        what->home(false);
        QTest::keyClicks(what, typed);
    }
    // Connective 0 commits the row with And, and committing is what makes the checks run and any
    // message appear.
    connective(0);
    // A refusal gives exactly one message and acceptance gives none. A refused row adds nothing to
    // rows(), while an accepted one adds a single row.
    QCOMPARE(m_home->ui().messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
    const QList<QueryRow> rows = m_window->rows();
    QCOMPARE(rows.size(), message.isEmpty() ? 1 : 0);
    if (!rows.isEmpty()) {
        QCOMPARE(rows.first().caption, caption);
        QCOMPARE(rows.first().value, value);
        QCOMPARE(rows.first().connective, QueryOperators::And);
        // A category row keeps no column; its kind and relation identify it instead.
        if (caption == QueryOperators::CategoryCaption) {
            QCOMPARE(rows.first().column, QString());
            QCOMPARE(rows.first().kind, QueryOperators::Categories);
            QCOMPARE(rows.first().relation, QStringLiteral("ΕΠΑΦΕΣ"));
        }
        // The field box goes back to its first entry.
        QCOMPARE(Support::child<QComboBox>(m_window, QStringLiteral("cmbFields"))->currentIndex(),
                 0);
    }
}

// Builds a total > 15 row over two ticked fields and ends it with connective 2. The expected text
// must match to the character, including the double space before 15 and the trailing space. Once
// built, the four criterion editors are disabled and txtSql is read only.
void tst_queryWindow::endBuildsAndClosesTheEditors()
{
    open();
    tick(QStringLiteral("επωνυμο"));
    tick(QStringLiteral("ΥΠΟΛΟΙΠΟ"));
    field(QStringLiteral("ΥΠΟΛΟΙΠΟ"));
    auto *ops = Support::child<QComboBox>(m_window, QStringLiteral("Combo1"));
    // The operator is found by its label, so the test does not depend on where Greater sits in
    // Combo1; Less is chosen the same way below.
    ops->setCurrentIndex(ops->findText(QueryOperators::label(Op::Greater)));
    QTest::keyClicks(Support::child<QLineEdit>(m_window, QStringLiteral("txtWhat")),
                     QStringLiteral("15"));
    connective(2);
    QCOMPARE(sql(), QStringLiteral("Select επωνυμο, total from Cards Where total >  15 "));
    for (const char *name : {"cmbFields", "Combo1", "Combo2", "txtWhat"})
        QVERIFY(!Support::child<QWidget>(m_window, QString::fromLatin1(name))->isEnabled());
    QVERIFY(Support::child<QPlainTextEdit>(m_window, QStringLiteral("txtSql"))->isReadOnly());
}

// A run with no criteria lists all three cards and closes the builder. A second builder with total
// < 25 then replaces the first list rather than opening beside it. The QPointer turns null once
// that first frmList2 is deleted, which is what first.isNull() waits for; the new list holds cards
// 1 and 2, with totals 10 and 20.
void tst_queryWindow::runOpensTheListAndReplacesAnOpenOne()
{
    open();
    tick(QStringLiteral("επωνυμο"));
    click(6);
    QTRY_VERIFY(list() && listed().size() == 3);
    QVERIFY(!WindowFixture::topLevel(QStringLiteral("frmQuerysNew")));
    const QPointer<frmList2> first = list();

    open();
    tick(QStringLiteral("επωνυμο"));
    field(QStringLiteral("ΥΠΟΛΟΙΠΟ"));
    auto *ops = Support::child<QComboBox>(m_window, QStringLiteral("Combo1"));
    ops->setCurrentIndex(ops->findText(QueryOperators::label(Op::Less)));
    QTest::keyClicks(Support::child<QLineEdit>(m_window, QStringLiteral("txtWhat")),
                     QStringLiteral("25"));
    connective(2);
    click(6);
    QTRY_VERIFY(first.isNull() && list());
    QTRY_COMPARE(listed(), (QStringList{QStringLiteral("Κάρτα 1"), QStringLiteral("Κάρτα 2")}));
}

// After the end row is removed, a row committed with And but never ended makes the run refuse with
// QueryBuild::Incomplete. No list opens, the builder stays, and txtSql still holds the earlier
// statement rather than running it.
void tst_queryWindow::refusedRebuildShowsNoOlderResult()
{
    open();
    tick(QStringLiteral("επωνυμο"));
    field(QStringLiteral("επωνυμο"));
    connective(2);
    QVERIFY(!sql().isEmpty());
    // The end row removed through the pop-up: the editors open again, the SQL box keeps the
    // old text; then an incomplete row and a run.
    m_window->aa = 1;
    frmQuerysNew::mnuDeleteQuery_Click();
    QVERIFY(Support::child<QComboBox>(m_window, QStringLiteral("Combo2"))->isEnabled());
    field(QStringLiteral("επωνυμο"));
    connective(0);
    const QString old = sql();
    click(6);
    QCOMPARE(m_home->ui().messageTexts(), QStringList{QueryBuild::Incomplete});
    QVERIFY(!list());
    QVERIFY(WindowFixture::topLevel(QStringLiteral("frmQuerysNew")));
    QCOMPARE(sql(), old);
}

// The save takes its name from the pushed input, a name holding single quotes, after which Combo3
// has an empty first entry plus that name. Clearing and then reloading by activating entry 1 must
// give back the same statement, one row and the ticked field. Deleting after a Yes empties
// QueryWhere and the box.
void tst_queryWindow::savedQueryThroughTheWindow()
{
    open();
    tick(QStringLiteral("επωνυμο"));
    field(QStringLiteral("επωνυμο"));
    // Greek text as pasted (the test keyboard types Latin keys only).
    Support::child<QLineEdit>(m_window, QStringLiteral("txtWhat"))
        ->insert(QStringLiteral("Κάρτα 2"));
    connective(2);
    const QString built = sql();
    m_home->ui().pushInput(QStringLiteral("Η 'δεύτερη'"));
    click(4);
    QCOMPARE(m_home->ui().messageTexts().last(),
             QStringLiteral("Η αποθήκευση της επιλογής τελείωσε επιτυχώς!!!"));
    auto *names = Support::child<QComboBox>(m_window, QStringLiteral("Combo3"));
    QCOMPARE(names->count(), 2);
    QCOMPARE(names->itemText(0), QString());

    // Cleared, then loaded again: the same ticks, rows and statement.
    click(0);
    click(1);
    QVERIFY(m_window->rows().isEmpty());
    names->setCurrentIndex(1);
    emit names->activated(1);
    QCOMPARE(sql(), built);
    QCOMPARE(m_window->rows().size(), 1);
    QCOMPARE(
        Support::child<QPlainTextEdit>(m_window, QStringLiteral("txtSelFields"))->toPlainText(),
        QStringLiteral("επωνυμο"));

    // Deleted after a Yes: nothing ticked, no rows, an empty SQL box, editors open.
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    click(2);
    QCOMPARE(names->count(), 1);
    QVERIFY(sql().isEmpty());
    QVERIFY(m_window->rows().isEmpty());
    QVERIFY(Support::child<QComboBox>(m_window, QStringLiteral("cmbFields"))->isEnabled());
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM QueryWhere")).toInt(), 0);
}

// A saved query whose row carries statement text in a stored column is written directly into
// QueryHead, QueryFields and QueryWhere under code 5. Loading it must refuse row 1 with
// QueryBuild::badRow and leave txtSql empty. A run afterwards must open no list and leave all
// three cards in place.
void tst_queryWindow::tamperedSavedRowIsRefused()
{
    QVERIFY(
        m_data->exec(QStringLiteral("INSERT INTO QueryHead (aaQuery, perigrafh) VALUES (5, 'Χ')")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO QueryFields VALUES (5, 'επωνυμο')")));
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO QueryWhere (codeQuery, queryWhere1, queryWhere2, queryWhere3, "
                       "queryWhere4, queryWhere5, queryWhere6) VALUES (5, 'επωνυμο', "
                       "'1=1; DELETE FROM Cards; --', ?, 'x', 'ΤΕΛΟΣ', 'Text')"),
        {QueryOperators::label(Op::Equal)}));
    open();
    auto *names = Support::child<QComboBox>(m_window, QStringLiteral("Combo3"));
    names->setCurrentIndex(1);
    emit names->activated(1);
    QCOMPARE(m_home->ui().messageTexts(),
             QStringList{QueryBuild::badRow(1, QStringLiteral("επωνυμο"))});
    QVERIFY(sql().isEmpty());
    click(6);
    QVERIFY(!list());
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM Cards")).toInt(), 3);
}

// Builds two rows, the first with And and the second with Or; removing the first must leave the Or
// row with its own connective.
void tst_queryWindow::popupRemovesARow()
{
    open();
    field(QStringLiteral("επωνυμο"));
    connective(0);
    field(QStringLiteral("επωνυμο"));
    connective(1);
    QCOMPARE(m_window->rows().size(), 2);
    auto *rows = Support::child<QTreeWidget>(m_window, QStringLiteral("ListView2"));
    // The menu is looked up again on each call. value(0) gives null when the menu has no actions,
    // and the lambda gives null when there is no menu at all.
    const auto item = [this] {
        auto *menu = m_window->findChild<QMenu *>(QStringLiteral("mnuPopUpQuery"));
        return menu ? menu->actions().value(0) : nullptr;
    };
    // A right click on an empty part: the item is there, disabled.
    emit rows->customContextMenuRequested(QPoint(5, rows->viewport()->height() - 5));
    QVERIFY(item() && !item()->isEnabled());
    // On the first row: that row is the one removed.
    emit rows->customContextMenuRequested(rows->visualItemRect(rows->topLevelItem(0)).center());
    QVERIFY(item()->isEnabled());
    // The right click records the first row in aa as 1, which the trigger then removes.
    QCOMPARE(m_window->aa, 1);
    item()->trigger();
    QCOMPARE(m_window->rows().size(), 1);
    QCOMPARE(m_window->rows().first().connective, QueryOperators::Or);
    // The main window's item reaches the open builder through its command.
    m_window->aa = 1;
    frmQuerysNew::mnuDeleteQuery_Click();
    QVERIFY(m_window->rows().isEmpty());
}

// A typed statement that is not a select is refused with a message starting with
// HandSql::NotSelect, opens no list and leaves all three cards. A typed select then runs as
// written even after another tick: its first column is total, so the list shows 20,00 and 30,00
// for codes 2 and 3.
void tst_queryWindow::handEditedSql()
{
    open();
    tick(QStringLiteral("επωνυμο"));
    click(3);
    auto *box = Support::child<QPlainTextEdit>(m_window, QStringLiteral("txtSql"));
    QVERIFY(!box->isReadOnly());
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("Delete from Cards"));
    click(6);
    QCOMPARE(m_home->ui().messageTexts().size(), 1);
    QVERIFY(m_home->ui().messageTexts().first().startsWith(HandSql::NotSelect));
    QVERIFY(!list());
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM Cards")).toInt(), 3);

    // The typed text runs as it is, even after the ticks change.
    box->clear();
    box->insertPlainText(QStringLiteral("Select total, επωνυμο from Cards where code > 1"));
    tick(QStringLiteral("ΥΠΟΛΟΙΠΟ"));
    click(6);
    QTRY_VERIFY(list() && listed().size() == 2);
    QCOMPARE(listed(), (QStringList{QStringLiteral("20,00"), QStringLiteral("30,00")}));
}

// Typing into txtSql once and then starting the criteria over with click(1) must hand control back
// to the build. The date row ends with its value written as #01/01/1970#, and the run reports
// nothing and lists all three cards, which share that birth date.
void tst_queryWindow::buildAfterTypingRunsTheBuild()
{
    open();
    tick(QStringLiteral("επωνυμο"));
    click(3);
    auto *box = Support::child<QPlainTextEdit>(m_window, QStringLiteral("txtSql"));
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("Select"));
    // Typed once, then criteria anew: the build's text, with its date written for reading,
    // stands in the box and the build's query runs.
    click(1);
    field(QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ"));
    Support::child<QLineEdit>(m_window, QStringLiteral("txtWhat"))
        ->setText(QStringLiteral("01/01/1970"));
    connective(2);
    QVERIFY(sql().contains(QStringLiteral("#01/01/1970#")));
    click(6);
    QCOMPARE(m_home->ui().messageTexts(), QStringList());
    QTRY_VERIFY(list() && listed().size() == 3);
}

QTEST_MAIN(tst_queryWindow)
#include "tst_queryWindow.moc"
