/*
 * Tests the card search in two layers: the FindCards functions run straight against the data file,
 * and the frmFind picker window driven by keys and clicks. The search tests add cards with
 * addCardWith and take FindCards::search as the reference result. They then check that
 * FoundCardsModel, read batch by batch through canFetchMore and fetchMore, gives the same codes in
 * the same order. Several tests ask SQLite for EXPLAIN QUERY PLAN to prove which indexes a
 * statement uses. The window tests open frmFind through open(), which keeps a QPointer so that a
 * close, with WA_DeleteOnClose, shows as a null pointer; MainMod globals such as gFindText and
 * gPizzaOn, and the Hooks, are shared state the window reads and the tests set before opening.
 */
#include "CardFixture.h"
#include "cards/FindCards.h"
#include "cards/FoundCardsModel.h"
#include "cards/frmAddress.h"
#include "cards/frmFind.h"
#include "data/Database.h"
#include "kit/ChildWindow.h"
#include "platform/Settings.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTreeView>
#include <memory>

using CardFixture::addCardWith;

// Each test starts in init from a fresh fixture with Cards emptied, so every count and order below
// depends only on the cards the test itself adds.
class tst_find : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void prefixOnEachColumn_data();
    void prefixOnEachColumn();
    void searchTable_data();
    void searchTable();
    void searchUsesTheIndexes();
    void columnsAreReadInOrderFromTheirIndexes_data();
    void columnsAreReadInOrderFromTheirIndexes();
    void batchesReadEveryMatchInOrder_data();
    void batchesReadEveryMatchInOrder();
    void walkInOrderUsesTheSearchIndexOrTheSurnames();
    void sortedOthersReadTheStartIndexesAlone();
    void walkCountsOnlyCardsTheSurnamesMiss_data();
    void walkCountsOnlyCardsTheSurnamesMiss();
    void othersCountStopsRightAtTheBound_data();
    void othersCountStopsRightAtTheBound();

    void enterSearchesAndFillsTheColumns_data();
    void enterSearchesAndFillsTheColumns();
    void enterOnAnEmptyBoxKeepsTheRows();
    void textLeftByACallWindowIsSearchedAtOnce();
    void nothingFoundAtOpeningBeepsTwiceAndCloses();
    void pickGoesToTheOpener_data();
    void pickGoesToTheOpener();
    void pickWithoutASelectedRowDoesNothing();
    void pickShowsTheCardInTheCardWindow();
    void pickFromTheCallLogClosesItAndOpensTheCard();
    void ticketWithoutCard_data();
    void ticketWithoutCard();
    void columnWidthsAreRemembered();
    void scrollingReachesEveryMatch();

private:
    // Builds and shows a picker for the given opener; an empty Opener gives a picker whose pick
    // goes nowhere.
    frmFind *open(const frmFind::Opener &opener = frmFind::Opener{});
    // The card window's opener, as its find command hands it over.
    static frmFind::Opener cardWindow(QWidget *window);
    static QTreeView *list(frmFind *w);
    static int rows(frmFind *w);
    static QModelIndex at(frmFind *w, int row, int column = 0);
    static void search(frmFind *w, const QString &text);

    // Turns null once the picker is deleted, which is how the tests tell that it closed; it is set
    // by open() and also from frmFind::instance().
    QPointer<frmFind> m_find;
};

void tst_find::init()
{
    startFixture();
    // Cards is emptied after the fixture starts, so a search sees only the cards this test adds.
    m_data->exec(QStringLiteral("DELETE FROM Cards"));
    // The card window's openers, as the program registers them.
    frmAddress::registerCommands();
}

void tst_find::cleanup()
{
    finishFixture();
}

frmFind *tst_find::open(const frmFind::Opener &opener)
{
    m_find = new frmFind(opener);
    // Closing the window deletes it and so nulls m_find; every QTRY_VERIFY(!m_find) relies on
    // this.
    m_find->setAttribute(Qt::WA_DeleteOnClose);
    m_find->show();
    return m_find;
}

frmFind::Opener tst_find::cardWindow(QWidget *window)
{
    // The offset is in twips: at 15 twips a pixel it puts the picker 32 and 192 pixels from the
    // card window's corner, as pickShowsTheCardInTheCardWindow checks. The pick shows the chosen
    // code through frmAddress::showPicked with false, and the card then stays out of edit mode.
    return {window, {480, 2880}, true, [](const frmFind::Pick &p) {
                frmAddress::showPicked(p.code, false);
            }};
}

QTreeView *tst_find::list(frmFind *w)
{
    // The list is found by its object name, so renaming it in the form breaks every window test.
    return Support::child<QTreeView>(w, QStringLiteral("ListView1"));
}

int tst_find::rows(frmFind *w)
{
    return list(w)->model()->rowCount();
}

QModelIndex tst_find::at(frmFind *w, int row, int column)
{
    return list(w)->model()->index(row, column);
}

void tst_find::search(frmFind *w, const QString &text)
{
    auto *box = Support::child<QLineEdit>(w, QStringLiteral("Text1_0"));
    box->setText(text);
    // The search starts the way a user starts it, with Return in the box, so the window's own key
    // handling is tested.
    QTest::keyClick(box, Qt::Key_Return);
}

// ---- the search -----------------------------------------------------------------------------

void tst_find::prefixOnEachColumn_data()
{
    QTest::addColumn<QString>("column");
    // Nine columns, each searched by prefix; the column name doubles as the row name.
    for (const char *c : {"επωνυμο", "ονομα", "εταιρια", "τηλεφωνο1", "τηλεφωνο2", "τηλεφωνο3",
                          "τηλεφωνο4", "email", "ΚΙΝΗΤΟ"})
        QTest::newRow(c) << QString::fromUtf8(c);
}

void tst_find::prefixOnEachColumn()
{
    QFETCH(QString, column);
    // One card has ξυλ at the start of the tested column and another has it inside the column, and
    // a third has it at the start of διευθυνση. Only the first may match, which proves the search
    // is a prefix test on that column and that διευθυνση is not searched.
    const qint64 starts = addCardWith(*m_data, {{column, QStringLiteral("ξυλ-0")}});
    addCardWith(*m_data, {{column, QStringLiteral("αξυλ-1")}});
    addCardWith(*m_data, {{QStringLiteral("διευθυνση"), QStringLiteral("ξυλ-2")}});
    const auto found = FindCards::search(m_data->main(), QStringLiteral("ξυλ"));
    QVERIFY2(found.ok(), qPrintable(found.error));
    QCOMPARE(found.value->size(), 1);
    QCOMPARE(found.value->first().code, starts);
}

void tst_find::searchTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("surnames");
    // ΠΑΠΆ matches five cards: Αλεξίου through its εταιρια Παπαγάλος ΑΕ, plus παπαδάκης and the
    // three Παπάς by surname. Καπαπάς stays out because the text is inside its surname, not at the
    // start. The order is by surname whichever column matched, and παπαδάκης comes before Παπάς,
    // so the order ignores case and accents.
    QTest::newRow("case and accents")
        << "ΠΑΠΆ" << QStringList{"Αλεξίου", "παπαδάκης", "Παπάς", "Παπάς", "Παπάς"};
    // Typed with a plain final letter and no accent, παπας still finds the three Παπάς, while
    // παπαδάκης no longer fits.
    QTest::newRow("final sigma") << "παπας" << QStringList{"Παπάς", "Παπάς", "Παπάς"};
    // The letter after omega folds back into the alphabet: the range must not end there.
    QTest::newRow("last letter") << "ω" << QStringList{"ώρα", "Ωραίος"};
    // Phone and e-mail prefixes: ΚΙΝΗΤΟ 6944…, the e-mails 69er@ and 690@, and τηλεφωνο4 6901… all
    // begin with 69. The Νίκου whose τηλεφωνο1 2106900000 holds 69 only inside stays out, and the
    // two Ζήσης cards tie on surname.
    QTest::newRow("two digits") << "69" << QStringList{"Ζήσης", "Ζήσης", "Μάνος", "Νίκου"};
    // 1000 Λέξεις would match if % were a wildcard, and axb would match if _ were one, so both
    // must stay out.
    QTest::newRow("percent is literal") << "100%" << QStringList{"100% Ελληνικό"};
    QTest::newRow("underscore is literal") << "a_b" << QStringList{"a_b"};
    // An apostrophe in the text must not break the statement: O'Brien is found.
    QTest::newRow("quote") << "O'B" << QStringList{"O'Brien"};
    QTest::newRow("nothing") << "zzz" << QStringList{};
    // Read a column at a time from the columns' own indexes.
    QTest::newRow("first name, accents") << "ΓΙΏΡ" << QStringList{"Παπάς", "Παπάς"};
    QTest::newRow("company written decomposed") << "ΚΑΦ" << QStringList{"Ρήγας"};
    QTest::newRow("e-mail, upper case") << "A@X" << QStringList{"Παπάς"};
    // 690 narrows the 69 row to Ζήσης by e-mail 690@ and Νίκου by τηλεφωνο4; 6944… and 69er@ drop
    // out.
    QTest::newRow("telephone and e-mail") << "690" << QStringList{"Ζήσης", "Νίκου"};
    // ΠΑΣΑ matches the εταιρια Πάσας ΑΕ with its accent folded; no surname starts with it.
    QTest::newRow("company, accent") << "ΠΑΣΑ" << QStringList{"Σάββας"};
}

void tst_find::searchTable()
{
    QFETCH(QString, text);
    QFETCH(QStringList, surnames);
    const QString s = QStringLiteral("επωνυμο"), n = QStringLiteral("ονομα"),
                  e = QStringLiteral("email");
    addCardWith(*m_data, {{s, "Παπάς"}, {n, "Γιώργος"}, {e, "b@x.gr"}});
    addCardWith(*m_data, {{s, "Παπάς"}, {n, "Γιώργος"}, {e, "a@x.gr"}});
    addCardWith(*m_data, {{s, "Παπάς"}, {n, "Άννα"}});
    addCardWith(*m_data, {{s, "Αλεξίου"}, {QStringLiteral("εταιρια"), "Παπαγάλος ΑΕ"}});
    addCardWith(*m_data, {{s, "Καπαπάς"}});
    addCardWith(*m_data, {{s, "παπαδάκης"}});
    addCardWith(*m_data, {{s, "Ωραίος"}});
    addCardWith(*m_data, {{s, "ώρα"}});
    addCardWith(*m_data, {{s, "Ζήσης"}, {QStringLiteral("ΚΙΝΗΤΟ"), "6944111111"}});
    addCardWith(*m_data, {{s, "Μάνος"}, {e, "69er@x.gr"}});
    addCardWith(*m_data, {{s, "Νίκου"}, {QStringLiteral("τηλεφωνο1"), "2106900000"}});
    addCardWith(*m_data, {{s, "100% Ελληνικό"}});
    addCardWith(*m_data, {{s, "1000 Λέξεις"}});
    addCardWith(*m_data, {{s, "a_b"}});
    addCardWith(*m_data, {{s, "axb"}});
    addCardWith(*m_data, {{s, "O'Brien"}});
    // "Κάφες", its accent a combining mark among the first three letters.
    addCardWith(*m_data,
                {{s, "Ρήγας"}, {QStringLiteral("εταιρια"), QString::fromUtf8("Κα\u0301φες ΟΕ")}});
    addCardWith(*m_data, {{s, "Νίκου"}, {QStringLiteral("τηλεφωνο4"), "6901234567"}});
    addCardWith(*m_data, {{s, "Ζήσης"}, {e, "690@x.gr"}});
    addCardWith(*m_data, {{s, "Σάββας"}, {QStringLiteral("εταιρια"), "Πάσας ΑΕ"}});

    // FindCards::search gives the reference list that the model below must match row for row.
    const auto found = FindCards::search(m_data->main(), text);
    QVERIFY2(found.ok(), qPrintable(found.error));
    QStringList got;
    for (const auto &r : *found.value)
        got << r.surname;
    QCOMPARE(got, surnames);
    // The picker's list holds the same cards in the same order, each once, whichever way it
    // reads them.
    FoundCardsModel model;
    model.setColumns({"1", "2", "3", "4", "5"}, false);
    QString error;
    QVERIFY2(model.search(m_data->main(), text, &error), qPrintable(error));
    // The model reads in batches; fetchMore runs until nothing is left, so rowCount then holds
    // every match.
    while (model.canFetchMore({}))
        model.fetchMore({});
    QCOMPARE(model.rowCount(), found.value->size());
    for (int r = 0; r < model.rowCount(); ++r) {
        QCOMPARE(model.row(r).code, found.value->at(r).code);
        // The model's columns 2 and 3 must carry the reference row's company and phone1, whichever
        // way the row was read.
        QCOMPARE(model.index(r, 2).data().toString(), found.value->at(r).company);
        QCOMPARE(model.index(r, 3).data().toString(), found.value->at(r).phone1);
    }
    // Only the ΠΑΠΆ row holds three Παπάς that tie on surname, so only it can check the later sort
    // keys: Άννα sorts before both Γιώργος, and the two Γιώργος are then told apart by e-mail.
    if (text == QStringLiteral("ΠΑΠΆ")) {
        // Surname, first name, then e-mail.
        QCOMPARE(found.value->at(2).firstName, QStringLiteral("Άννα"));
        QCOMPARE(found.value->at(3).email, QStringLiteral("a@x.gr"));
        QCOMPARE(found.value->at(4).email, QStringLiteral("b@x.gr"));
    }
}

void tst_find::searchUsesTheIndexes()
{
    // Each column is looked up through an index, so the search stays quick on a large file.
    for (int i = 0; i < 300; ++i)
        addCardWith(*m_data, {{"επωνυμο", QStringLiteral("Κ%1").arg(i)},
                              {"τηλεφωνο1", QStringLiteral("210%1").arg(i)}});
    // EXPLAIN QUERY PLAN makes SQLite describe the statement without running it; column 3 of each
    // row is the text of one plan step.
    const QString sql = QStringLiteral("EXPLAIN QUERY PLAN ") + FindCards::statementText();
    QSqlQuery plan(m_data->main());
    QVERIFY(plan.prepare(sql));
    // The statement takes eighteen values, bound here as nine pairs. ΚΑΠ and ΚΑΡ bracket the texts
    // that start with ΚΑΠ, because Ρ is the letter after Π.
    for (int i = 0; i < 9; ++i) {
        plan.addBindValue(QStringLiteral("ΚΑΠ"));
        plan.addBindValue(QStringLiteral("ΚΑΡ"));
    }
    QVERIFY(plan.exec());
    QString detail;
    while (plan.next())
        detail += plan.value(3).toString() + QLatin1Char('\n');
    // MULTI-INDEX OR is SQLite's plan for an OR whose terms are each answered by their own index;
    // SCAN Cards would mean reading the whole table.
    QVERIFY2(detail.contains(QLatin1String("MULTI-INDEX OR")), qPrintable(detail));
    QVERIFY2(!detail.contains(QLatin1String("SCAN Cards")), qPrintable(detail));
}

void tst_find::columnsAreReadInOrderFromTheirIndexes_data()
{
    QTest::addColumn<QString>("column");
    // One row for each column that has a start index, as FindCards::startColumns lists them.
    for (const QString &c : FindCards::startColumns())
        QTest::newRow(qPrintable(c)) << c;
}

void tst_find::columnsAreReadInOrderFromTheirIndexes()
{
    // Each column's batch walks its own index from the text's first letters in the list's
    // order and stops at the batch: no scan, no sort, never the cards themselves.
    QFETCH(QString, column);
    // 300 cards whose tested column is Παπα followed by a number, so the index holds many entries
    // sharing the prefix.
    for (int i = 0; i < 300; ++i)
        addCardWith(*m_data, {{"επωνυμο", QStringLiteral("Κ%1").arg(i)},
                              {column, QStringLiteral("Παπα%1").arg(i)}});
    QSqlQuery plan(m_data->main());
    QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") +
                         FindCards::columnStatementText(column, QStringLiteral("παπα"))));
    // ΠΑΠΑ and ΠΑΠΒ bracket the texts starting with ΠΑΠΑ, since Β follows Α. ΠΑΠ holds the text's
    // first letters, which the start index is searched on.
    for (const QVariant &v : {QVariant(QStringLiteral("ΠΑΠ")), QVariant(QStringLiteral("ΠΑΠΑ")),
                              QVariant(QStringLiteral("ΠΑΠΒ")), QVariant(40)})
        plan.addBindValue(v);
    QVERIFY2(plan.exec(), qPrintable(plan.lastError().text()));
    QString detail;
    while (plan.next())
        detail += plan.value(3).toString() + QLatin1Char('\n');
    QVERIFY2(detail.contains(QStringLiteral("SEARCH Cards USING COVERING INDEX Cards_start_") +
                             column + QStringLiteral(" (<expr>=?)")),
             qPrintable(detail));
    // No SCAN of any kind and no TEMP B-TREE means the rows come out of the index already in
    // order, with no sort step added.
    QVERIFY2(!detail.contains(QLatin1String("SCAN")), qPrintable(detail));
    QVERIFY2(!detail.contains(QLatin1String("TEMP B-TREE")), qPrintable(detail));
}

void tst_find::walkCountsOnlyCardsTheSurnamesMiss_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<bool>("inOrder");
    // Companies named after their owners: the walk in order would pass over every card and
    // find none, so the few others are sorted. Companies of other names are many others.
    QTest::newRow("owners' companies") << QStringLiteral("Παπαδόπουλος") << false;
    QTest::newRow("other companies") << QStringLiteral("Κωστόπουλος") << true;
}

void tst_find::walkCountsOnlyCardsTheSurnamesMiss()
{
    QFETCH(QString, surname);
    QFETCH(bool, inOrder);
    for (int i = 0; i < 300; ++i)
        addCardWith(*m_data, {{"επωνυμο", surname + QString::number(i)},
                              {"εταιρια", QStringLiteral("Παπαδόπουλος ΑΕ %1").arg(i)}});
    // Παπ matches all 300 companies. With Παπαδόπουλος surnames the same 300 cards are also found
    // by surname, which leaves no others. With Κωστόπουλος all 300 are others, far more than the
    // 40 passed.
    const auto walk = FindCards::walkFor(m_data->main(), QStringLiteral("Παπ"), 40);
    QVERIFY2(walk.ok(), qPrintable(walk.error));
    QCOMPARE(*walk.value == FindCards::Walk::InOrder, inOrder);
}

void tst_find::othersCountStopsRightAtTheBound_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("others");
    // One letter of a first name (typed in capitals, stored in small letters with an accent)
    // and a phone prefix of two digits: the texts the start indexes are counted on.
    for (const int n : {1999, 2000, 2001}) {
        QTest::addRow("first names, %d", n)
            << QStringLiteral("ονομα") << QStringLiteral("ζωή") << QStringLiteral("Ζ") << n;
        QTest::addRow("mobiles, %d", n)
            << QStringLiteral("ΚΙΝΗΤΟ") << QStringLiteral("6944") << QStringLiteral("69") << n;
    }
}

// The choice of the walk turns on more than the bound of other cards: one card either side of
// it changes the answer, and cards whose surname matches too, or whose column begins otherwise,
// are never counted.
void tst_find::othersCountStopsRightAtTheBound()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(int, others);
    // The recursive CTE yields i from 1 up to the first bound value. Each row inserts the second
    // value followed by i as επωνυμο, and the third value followed by i into the tested column,
    // which is quoted because it is only known at run time.
    const QString insert =
        QStringLiteral(
            "INSERT INTO Cards (\"επωνυμο\", %1) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT ? || i, ? || i FROM n")
            .arg(Database::quoted(column));
    // These cards can be found only by the tested column, since Αλεξίου does not start with the
    // text.
    QVERIFY(m_data->exec(insert, {others, QStringLiteral("Αλεξίου "), value}));
    // Found by their surnames as well: no others.
    QVERIFY(m_data->exec(insert, {50, text + QStringLiteral("ωτης "), value}));
    // The column begins with another text.
    QVERIFY(m_data->exec(insert, {50, QStringLiteral("Βλάχος "), QStringLiteral("1") + value}));
    // With the bound at 2000, 1999 and 2000 others must answer false and 2001 must answer true.
    // The 100 extra cards would tip 1999 over if they were counted.
    const auto more = FindCards::othersExceed(m_data->main(), text, 2000);
    QVERIFY2(more.ok(), qPrintable(more.error));
    QCOMPARE(*more.value, others > 2000);
}

void tst_find::batchesReadEveryMatchInOrder_data()
{
    QTest::addColumn<bool>("inOrder");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    // Each text is read twice, once walked in order and once sorted.
    for (const bool inOrder : {false, true}) {
        const char *walk = inOrder ? "walked in order" : "sorted";
        // Surnames and other columns; other columns only; surnames only.
        QTest::addRow("%s, both parts", walk) << inOrder << QStringLiteral("πα") << 420;
        // ξ matches only the company Ξ, which is half the cards: 300.
        QTest::addRow("%s, others only", walk) << inOrder << QStringLiteral("ξ") << 300;
        // άλ matches only Άλφα: 5 × 4 × 3 × 2 = 120.
        QTest::addRow("%s, surnames only", walk) << inOrder << QStringLiteral("άλ") << 120;
    }
    // Read a column at a time (no walk): cards found by surname and company come once.
    QTest::addRow("three letters, by columns") << false << QStringLiteral("παπ") << 420;
}

void tst_find::batchesReadEveryMatchInOrder()
{
    QFETCH(bool, inOrder);
    QFETCH(QString, text);
    QFETCH(int, count);
    // Ties on every sort key, Nulls and empty texts among them, and cards that do not match;
    // more than one batch of each part.
    const QString s = QStringLiteral("επωνυμο"), n = QStringLiteral("ονομα"),
                  e = QStringLiteral("email"), c = QStringLiteral("εταιρια");
    const QVariant null;
    const QVariantList surnames{null, QString(""), QStringLiteral("Παπάς"), QStringLiteral("ΠΑΠΑΣ"),
                                QStringLiteral("Άλφα")};
    const QVariantList names{null, QString(""), QStringLiteral("Άννα"), QStringLiteral("αννα")};
    const QVariantList mails{null, QStringLiteral("a@x.gr"), QStringLiteral("B@x.gr")};
    QSqlDatabase db = m_data->main();
    QVERIFY(db.transaction());
    for (int copy = 0; copy < 5; ++copy)
        for (const QVariant &sv : surnames)
            for (const QVariant &nv : names)
                for (const QVariant &ev : mails)
                    for (const QString &company : {QStringLiteral("Παπ ΑΕ"), QStringLiteral("Ξ")})
                        addCardWith(*m_data, {{s, sv}, {n, nv}, {e, ev}, {c, company}});
    QVERIFY(db.commit());

    const auto all = FindCards::search(m_data->main(), text);
    QVERIFY(all.ok());
    QCOMPARE(all.value->size(), count);
    QList<qint64> expected, got;
    for (const auto &r : *all.value)
        expected << r.code;
    // A longer text, and the others sorted whole, are read again from a file without the
    // columns' start indexes (opened read-only before it gained them): the same rows.
    const bool startIndexes = FindCards::readByColumns(text) || !inOrder;
    for (const bool dropped : {false, true}) {
        if (dropped && !startIndexes)
            break;
        if (dropped) {
            for (const QString &column : FindCards::startColumns())
                QVERIFY(QSqlQuery(m_data->main())
                            .exec(QStringLiteral("DROP INDEX \"Cards_start_%1\"").arg(column)));
        }
        FoundCardsModel model;
        model.setColumns({"1", "2", "3", "4", "5"}, false);
        QString error;
        QVERIFY2(model.search(m_data->main(), text,
                              inOrder ? FindCards::Walk::InOrder : FindCards::Walk::Sorted, &error),
                 qPrintable(error));
        // The first batch must hold fewer than all matches, so the test also covers reading past a
        // batch.
        QVERIFY(model.rowCount() < count);
        while (model.canFetchMore({}))
            model.fetchMore({});
        got.clear();
        for (int r = 0; r < model.rowCount(); ++r) {
            got << model.row(r).code;
            // A row read by its keys alone gets the columns it shows.
            QCOMPARE(model.row(r).company, all.value->at(r).company);
        }
        // The codes come in the same order as FindCards::search, with and without the start
        // indexes.
        QCOMPARE(got, expected);
    }
}

void tst_find::walkInOrderUsesTheSearchIndexOrTheSurnames()
{
    // The walk reads every shown column from the search index alone; a file without that
    // index (opened read-only before it gained it) walks the surname index, same rows.
    for (int i = 0; i < 150; ++i)
        addCardWith(*m_data, {{"επωνυμο", QStringLiteral("Παπάς %1").arg(i % 7)},
                              {"ΚΙΝΗΤΟ", QStringLiteral("69%1").arg(i)},
                              {"εταιρια", i % 3 ? QStringLiteral("Παπ ΑΕ") : QStringLiteral("Ξ")}});
    const auto all = FindCards::search(m_data->main(), QStringLiteral("πα"));
    QVERIFY(all.ok());
    QList<qint64> expected;
    for (const auto &r : *all.value)
        expected << r.code;
    QSqlQuery plan(m_data->main());
    // INDEXED BY makes SQLite refuse the statement if Cards_search cannot serve it. The first plan
    // step must then read every listed column from that index alone.
    QVERIFY(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT \"διευθυνση\", \"τηλεφωνο1\" "
                                     "FROM Cards INDEXED BY \"Cards_search\" "
                                     "WHERE \"επωνυμο\" >= 'Π' ORDER BY \"επωνυμο\", "
                                     "\"ονομα\", \"email\", \"code\"")));
    QVERIFY(plan.next());
    QVERIFY2(plan.value(3).toString().contains(QLatin1String("COVERING INDEX")),
             qPrintable(plan.value(3).toString()));
    // finish releases the open statement before DROP INDEX runs on the same connection.
    plan.finish();
    for (const bool dropped : {false, true}) {
        if (dropped)
            QVERIFY(QSqlQuery(m_data->main()).exec(QStringLiteral("DROP INDEX \"Cards_search\"")));
        FoundCardsModel model;
        model.setColumns({"1", "2", "3", "4", "5"}, false);
        QString error;
        QVERIFY2(
            model.search(m_data->main(), QStringLiteral("πα"), FindCards::Walk::InOrder, &error),
            qPrintable(error));
        while (model.canFetchMore({}))
            model.fetchMore({});
        QList<qint64> got;
        for (int r = 0; r < model.rowCount(); ++r)
            got << model.row(r).code;
        QCOMPARE(got, expected);
    }
}

void tst_find::sortedOthersReadTheStartIndexesAlone()
{
    // The others sorted whole are found on the columns' start indexes, which hold the sort
    // keys: the cards themselves are not read (a cold file read a page a card).
    QVariantList binds;
    // The builder fills binds with the values its placeholders need, in the order they appear.
    const QString sql = FindCards::sortedOthersStatementText(QStringLiteral("κα"), binds);
    QSqlQuery plan(m_data->main());
    QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql));
    for (const QVariant &v : std::as_const(binds))
        plan.addBindValue(v);
    QVERIFY2(plan.exec(), qPrintable(plan.lastError().text()));
    QString detail;
    while (plan.next())
        detail += plan.value(3).toString() + QLatin1Char('\n');
    for (const QString &column : FindCards::startColumns())
        QVERIFY2(detail.contains(QStringLiteral("COVERING INDEX Cards_start_") + column),
                 qPrintable(detail));
    // The negative look-ahead rejects any SCAN or SEARCH of Cards that is not followed by USING
    // COVERING, because such a step would read the table's rows.
    QVERIFY2(!detail.contains(QRegularExpression(QStringLiteral("(SCAN|SEARCH) Cards "
                                                                "(?!USING COVERING)"))),
             qPrintable(detail));
}

// ---- the window -----------------------------------------------------------------------------

void tst_find::enterSearchesAndFillsTheColumns_data()
{
    QTest::addColumn<bool>("pizza");
    QTest::addColumn<QString>("fifthCaption");
    QTest::addColumn<QString>("fifth");
    QTest::newRow("contacts") << false << "e-mail"
                              << "p@x.gr";
    QTest::newRow("order taking") << true << "Διεύθυνση"
                                  << "Ερμού 5";
}

void tst_find::enterSearchesAndFillsTheColumns()
{
    QFETCH(bool, pizza);
    QFETCH(QString, fifthCaption);
    QFETCH(QString, fifth);
    // gPizzaOn decides whether the print button shows and what the fifth column carries: e-mail
    // for contacts, διευθυνση for order taking.
    MainMod::gPizzaOn = pizza;
    const qint64 code = addCardWith(*m_data, {{"επωνυμο", "Παπάς"},
                                              {"ονομα", "Άννα"},
                                              {"τηλεφωνο1", "210"},
                                              {"email", "p@x.gr"},
                                              {"διευθυνση", "Ερμού 5"}});
    // Πέτρου does not start with πα, so only one row is left.
    addCardWith(*m_data, {{"επωνυμο", "Πέτρου"}});
    frmFind *w = open();
    QCOMPARE(Support::child<QPushButton>(w, "cmdPrintPizza")->isVisibleTo(w), pizza);
    QCOMPARE(w->windowTitle(), QStringLiteral("Έξυπνη Εύρεση"));
    search(w, QStringLiteral("πα"));
    QCOMPARE(rows(w), 1);
    QCOMPARE(list(w)->model()->headerData(4, Qt::Horizontal).toString(), fifthCaption);
    QCOMPARE(at(w, 0, 0).data().toString(), QStringLiteral("Παπάς"));
    QCOMPARE(at(w, 0, 1).data().toString(), QStringLiteral("Άννα"));
    QCOMPARE(at(w, 0, 2).data().toString(), QString()); // no company
    QCOMPARE(at(w, 0, 3).data().toString(), QStringLiteral("210"));
    QCOMPARE(at(w, 0, 4).data().toString(), fifth);
    // The card's code rides on the row under Qt::UserRole.
    QCOMPARE(at(w, 0).data(Qt::UserRole).toLongLong(), code);
    // The searched text is kept in gFindText, and a pick empties it again.
    QCOMPARE(MainMod::gFindText, QStringLiteral("πα"));
    QCOMPARE(m_home->ui().beeps(), 0);
}

void tst_find::enterOnAnEmptyBoxKeepsTheRows()
{
    addCardWith(*m_data, {{"επωνυμο", "Παπάς"}});
    frmFind *w = open();
    search(w, QStringLiteral("π"));
    QCOMPARE(rows(w), 1);
    // An empty box leaves the earlier rows in place rather than clearing the list.
    search(w, QString());
    QCOMPARE(rows(w), 1);
    // A search that finds nothing beeps once and leaves the window open on an empty list.
    search(w, QStringLiteral("ω"));
    QCOMPARE(rows(w), 0);
    QCOMPARE(m_home->ui().beeps(), 1);
    QVERIFY(m_find);
}

void tst_find::textLeftByACallWindowIsSearchedAtOnce()
{
    addCardWith(*m_data, {{"επωνυμο", "Παπάς"}});
    // A text already in gFindText when the window opens is searched at once, while the box itself
    // stays empty.
    MainMod::gFindText = QStringLiteral("παπ");
    frmFind *w = open();
    QCOMPARE(rows(w), 1);
    QCOMPARE(Support::child<QLineEdit>(w, "Text1_0")->text(), QString());
}

void tst_find::nothingFoundAtOpeningBeepsTwiceAndCloses()
{
    MainMod::gFindText = QStringLiteral("ωω");
    // The window is opened through Show, as the program does, rather than through open();
    // instance() gives the pointer to watch.
    frmFind::Show(frmFind::Opener{});
    m_find = frmFind::instance();
    // The close comes after Show returns, so the test waits for it.
    QTRY_VERIFY(!m_find);
    // That is one beep more than a search that finds nothing in an open window.
    QCOMPARE(m_home->ui().beeps(), 2);
    QCOMPARE(m_home->ui().messages().size(), 1);
    QCOMPARE(m_home->ui().lastMessage().text, QStringLiteral(" Δεν βρέθηκε να αρχίζει από :ωω"));
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Critical);
    // gFindText is emptied so that the next opening does not search ωω again.
    QVERIFY(MainMod::gFindText.isEmpty());
}

void tst_find::pickGoesToTheOpener_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("double-click") << false;
    QTest::newRow("Enter") << true;
}

void tst_find::pickGoesToTheOpener()
{
    QFETCH(bool, byEnter);
    const qint64 code = addCardWith(*m_data, {{"επωνυμο", "Παπάς"}, {"ονομα", "Άννα"}});
    QList<frmFind::Pick> picks;
    bool closedFirst = false;
    // closedFirst records whether the picker was already gone or hidden when its callback ran.
    frmFind *w = open({.picked = [&](const frmFind::Pick &p) {
        picks << p;
        closedFirst = !m_find || !m_find->isVisible();
    }});
    search(w, QStringLiteral("άννα"));
    QTreeView *l = list(w);
    // The pick acts on the current row, so that row is set before either gesture.
    l->setCurrentIndex(at(w, 0));
    if (byEnter) {
        QTest::keyClick(l, Qt::Key_Return);
    } else {
        const QRect r = l->visualRect(at(w, 0));
        // A double-click arrives after the press of its first click.
        QTest::mousePress(l->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
    // There is exactly one pick, even though the double-click also brings a press.
    QCOMPARE(picks.size(), 1);
    QVERIFY(closedFirst);
    QCOMPARE(picks.first().code, code);
    QCOMPARE(picks.first().surname + ' ' + picks.first().firstName, QStringLiteral("Παπάς Άννα"));
    QTRY_VERIFY(!m_find);
    QVERIFY(MainMod::gFindText.isEmpty());
}

void tst_find::pickWithoutASelectedRowDoesNothing()
{
    int picks = 0;
    frmFind *w = open({.picked = [&picks](const frmFind::Pick &) { ++picks; }});
    // Return on the list before any search finds no row to pick.
    QTest::keyClick(list(w), Qt::Key_Return); // empty list
    addCardWith(*m_data, {{"επωνυμο", "Παπάς"}});
    search(w, QStringLiteral("π"));
    // With rows shown but none selected, Return must still not pick, and the window must stay
    // open.
    list(w)->clearSelection();
    QTest::keyClick(list(w), Qt::Key_Return);
    QCOMPARE(picks, 0);
    QVERIFY(m_find);
}

void tst_find::pickShowsTheCardInTheCardWindow()
{
    addCardWith(*m_data, {{"επωνυμο", "Άλφα"}});
    const qint64 code = addCardWith(*m_data, {{"επωνυμο", "Ωμέγα"}});
    frmAddress *card = frmAddress::showWindow();
    QVERIFY(card);
    card->selectTab(2);
    frmFind *w = open(cardWindow(card));
    // Placed from the card window: 480 and 2880 twips from its corner.
    QCOMPARE(w->pos(), ChildWindow::frame(card)->mapToGlobal(QPoint(0, 0)) + QPoint(32, 192));
    search(w, QStringLiteral("ωμ"));
    list(w)->setCurrentIndex(at(w, 0));
    QTest::keyClick(list(w), Qt::Key_Return);
    // The pick moves both NowCode and the record set's current code. The card stays out of edit
    // mode, as showPicked was given false.
    QCOMPARE(card->NowCode, qint64(code));
    QCOMPARE(card->rsCards.currentCode(), code);
    QVERIFY(!card->OnEdit());
    QTRY_VERIFY(!m_find);
}

void tst_find::pickFromTheCallLogClosesItAndOpensTheCard()
{
    addCardWith(*m_data, {{"επωνυμο", "Άλφα"}});
    const qint64 code = addCardWith(*m_data, {{"επωνυμο", "Ωμέγα"}});
    // The log is held by a QPointer and deletes itself on close, so its closing shows as null.
    QPointer<QWidget> callLog = new QWidget;
    callLog->setAttribute(Qt::WA_DeleteOnClose);
    callLog->move(40, 50);
    callLog->show();
    // The call log's opener, as its pop-up's "Επιλογή Επαφής" hands it over.
    frmFind *w = open({callLog, {300, 4200}, false, [callLog](const frmFind::Pick &p) {
                           frmAddress::showPicked(p.code, true, callLog);
                       }});
    // Placed from the call log: 300 and 4200 twips from its corner.
    QCOMPARE(w->pos(), callLog->mapToGlobal(QPoint(0, 0)) + QPoint(20, 280));
    search(w, QStringLiteral("ωμ"));
    list(w)->setCurrentIndex(at(w, 0));
    QTest::keyClick(list(w), Qt::Key_Return);
    // Given true and the log, showPicked closes the log and opens the card in edit mode on the
    // picked code.
    QTRY_VERIFY(!callLog);
    frmAddress *card = frmAddress::instance();
    QVERIFY(card);
    QCOMPARE(card->NowCode, qint64(code));
    QVERIFY(card->OnEdit());
    QTRY_VERIFY(!m_find);
}

void tst_find::ticketWithoutCard_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("pizza");
    QTest::newRow("button") << false << true;
    QTest::newRow("F8 with the button hidden") << true << false;
}

void tst_find::ticketWithoutCard()
{
    QFETCH(bool, byKey);
    QFETCH(bool, pizza);
    MainMod::gPizzaOn = pizza;
    QStringList printed;
    // The hook replaces printing and records the text it is handed.
    Hooks::pickerTicket.set([&printed](const QString &text) {
        // The picker is gone by the time the ticket prints.
        QVERIFY(!frmFind::instance() || !frmFind::instance()->isVisible());
        printed << text;
    });
    frmFind *w = open();
    auto *box = Support::child<QLineEdit>(w, "Text1_0");
    // A phone number is typed but never searched; the ticket takes the box's text as it stands.
    box->setText(QStringLiteral("2101234567"));
    if (byKey)
        QTest::keyClick(list(w), Qt::Key_F8);
    else
        Support::child<QPushButton>(w, "cmdPrintPizza")->click();
    QCOMPARE(printed, QStringList{QStringLiteral("2101234567")});
    QTRY_VERIFY(!m_find);
}

void tst_find::columnWidthsAreRemembered()
{
    // 1500 twips under ΕΤΑΙΡΙΑ are 100 pixels at 15 twips a pixel, the width column 2 must open
    // with.
    Settings::set(QStringLiteral("lvFind"), QStringLiteral("ΕΤΑΙΡΙΑ"), 1500);
    frmFind *w = open();
    QCOMPARE(list(w)->columnWidth(2), 100);
    QCOMPARE(list(w)->columnWidth(0), 67); // 1000 twips
    // 120 pixels are stored at close as 1800 twips under TelGym.
    list(w)->setColumnWidth(4, 120);
    Support::child<QPushButton>(w, "cmdexit")->click();
    QTRY_VERIFY(!m_find);
    QCOMPARE(Settings::getInt(QStringLiteral("lvFind"), QStringLiteral("TelGym"), 0), 1800);
    // Column 2 is written back as 1500 twips, since its 100 pixels were left unchanged.
    QCOMPARE(Settings::getInt(QStringLiteral("lvFind"), QStringLiteral("ΕΤΑΙΡΙΑ"), 0), 1500);
}

QTEST_MAIN(tst_find)
void tst_find::scrollingReachesEveryMatch()
{
    // There are 450 matches, more than one batch. The first names repeat every 37 cards, so many
    // rows tie on both surname and first name.
    for (int i = 0; i < 450; ++i)
        addCardWith(*m_data, {{"επωνυμο", QStringLiteral("Παπάς")},
                              {"ονομα", QStringLiteral("Όνομα %1").arg(i % 37)}});
    // Πέτρου does not match, so exactly 450 rows are expected.
    addCardWith(*m_data, {{"επωνυμο", QStringLiteral("Πέτρου")}});
    const auto all = FindCards::search(m_data->main(), QStringLiteral("παπ"));
    QVERIFY(all.ok());
    frmFind *w = open();
    search(w, QStringLiteral("παπ"));
    // Only the first rows are read at once; the end of the list reads the rest.
    QVERIFY(rows(w) < 450);
    QTreeView *l = list(w);
    l->setFocus();
    l->setCurrentIndex(at(w, 0));
    // Each End press moves to the last row read so far, which makes the model read more. The cap
    // of twenty presses makes a stuck list fail instead of hanging.
    for (int i = 0; i < 20 && rows(w) < 450; ++i)
        QTest::keyClick(l, Qt::Key_End);
    QCOMPARE(rows(w), 450);
    // The rows must arrive in the same order as FindCards::search.
    for (int r = 0; r < 450; ++r)
        QCOMPARE(at(w, r).data(Qt::UserRole).toLongLong(), all.value->at(r).code);
}

#include "tst_find.moc"
