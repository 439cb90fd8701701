// Saved queries: names in order, a round trip that gives back every text as it was, overwrite
// under the chosen name, delete, and a failed save or delete that leaves nothing half-written.
#include "queries/QueryOperators.h"
#include "queries/QueryStore.h"
#include "session/MainMod.h"
#include "support/WindowFixture.h"

#include <QTest>

// Each slot starts from a fresh fixture, and init rebuilds m_rows before every test.
class tst_querySaved : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundTripKeepsEveryText();
    void overwriteKeepsKeyAndReplacesRows();
    void sameNameTwiceActsOnTheFirst();
    void deleteRemovesAllThree();
    void failedSaveWritesNothing();

private:
    // The table name is joined straight into the SQL, so only fixed table names are passed to it.
    [[nodiscard]] int count(const QString &table);
    // Three condition rows that most tests save and load.
    QList<QueryRow> m_rows;
};

void tst_querySaved::init()
{
    startFixture();
    // The rows hold a quote, a % and a trailing space, a caption with an apostrophe, a decimal
    // comma and the joiners And, Or and End, so a round trip that escapes or trims anything fails.
    m_rows = {{QStringLiteral("επωνυμο"), QStringLiteral("επωνυμο"),
               QueryOperators::label(QueryOperators::Op::Begins), QStringLiteral("O'Ne%il "),
               QueryOperators::And, QueryOperators::Text},
              {QueryOperators::CategoryCaption, QString(), QStringLiteral("Πελ'άτες"), QString(),
               QueryOperators::Or, QueryOperators::Categories},
              {QStringLiteral("ΥΠΟΛΟΙΠΟ"), QStringLiteral("total"),
               QueryOperators::label(QueryOperators::Op::GreaterEqual), QStringLiteral("12,5"),
               QueryOperators::End, QueryOperators::Number}};
}

void tst_querySaved::cleanup()
{
    finishFixture();
}

int tst_querySaved::count(const QString &table)
{
    return m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

void tst_querySaved::roundTripKeepsEveryText()
{
    const QSqlDatabase db = MainMod::gConn();
    // A padded field and an empty string must come back unchanged.
    const QStringList fields{QStringLiteral("επωνυμο"), QStringLiteral(" Ομάδα "), QString()};
    QVERIFY(QueryStore::save(db, QStringLiteral("Β' πελάτες"), false, fields, m_rows).ok());
    // A query with no condition rows must save as well.
    QVERIFY(QueryStore::save(db, QStringLiteral("άλφα"), false, fields, {}).ok());
    const auto names = QueryStore::names(db);
    // άλφα is saved second but listed first, so names are ordered by name and not by saving order.
    QCOMPARE(*names.value, (QStringList{QStringLiteral("άλφα"), QStringLiteral("Β' πελάτες")}));
    const auto loaded = QueryStore::load(db, QStringLiteral("Β' πελάτες"));
    QVERIFY(loaded.ok() && loaded.value);
    QCOMPARE(loaded.value->fields, fields);
    QCOMPARE(loaded.value->rows, m_rows);
    // An unknown name is not an error: ok holds and value is empty.
    const auto none = QueryStore::load(db, QStringLiteral("καμία"));
    QVERIFY(none.ok() && !none.value);
}

void tst_querySaved::overwriteKeepsKeyAndReplacesRows()
{
    const QSqlDatabase db = MainMod::gConn();
    const auto first =
        QueryStore::save(db, QStringLiteral("Α"), false, {QStringLiteral("x")}, m_rows);
    QVERIFY(first.ok());
    // With true, the save over the same name keeps the first key and replaces fields and rows;
    // mid(2) leaves only the third row.
    const auto again =
        QueryStore::save(db, QStringLiteral("Α"), true, {QStringLiteral("y")}, m_rows.mid(2));
    QCOMPARE(*again.value, *first.value);
    // Still one head row: the overwrite added none.
    QCOMPARE(count(QStringLiteral("QueryHead")), 1);
    const auto loaded = QueryStore::load(db, QStringLiteral("Α"));
    QCOMPARE(loaded.value->fields, QStringList{QStringLiteral("y")});
    QCOMPARE(loaded.value->rows, m_rows.mid(2));
}

void tst_querySaved::sameNameTwiceActsOnTheFirst()
{
    const QSqlDatabase db = MainMod::gConn();
    // With false, a second save under a used name adds another head row rather than overwriting,
    // so two names are listed.
    QVERIFY(QueryStore::save(db, QStringLiteral("Α"), false, {QStringLiteral("1")}, {}).ok());
    QVERIFY(QueryStore::save(db, QStringLiteral("Α"), false, {QStringLiteral("2")}, {}).ok());
    QCOMPARE(QueryStore::names(db).value->size(), 2);
    // load returns the first of the two saved.
    QCOMPARE(QueryStore::load(db, QStringLiteral("Α")).value->fields,
             QStringList{QStringLiteral("1")});
    // remove deletes only the first and reports 1; the second then loads.
    QCOMPARE(*QueryStore::remove(db, QStringLiteral("Α")).value, 1);
    QCOMPARE(QueryStore::load(db, QStringLiteral("Α")).value->fields,
             QStringList{QStringLiteral("2")});
}

void tst_querySaved::deleteRemovesAllThree()
{
    const QSqlDatabase db = MainMod::gConn();
    QVERIFY(QueryStore::save(db, QStringLiteral("Α"), false, {QStringLiteral("x")}, m_rows).ok());
    QVERIFY(QueryStore::save(db, QStringLiteral("Β"), false, {QStringLiteral("x")}, m_rows).ok());
    // Removing Α takes its head, its field and its three condition rows, leaving Β's one head, one
    // field and three rows.
    QCOMPARE(*QueryStore::remove(db, QStringLiteral("Α")).value, 1);
    QCOMPARE(count(QStringLiteral("QueryHead")), 1);
    QCOMPARE(count(QStringLiteral("QueryFields")), 1);
    QCOMPARE(count(QStringLiteral("QueryWhere")), 3);
    // Removing a name that is already gone gives 0.
    QCOMPARE(*QueryStore::remove(db, QStringLiteral("Α")).value, 0);
}

void tst_querySaved::failedSaveWritesNothing()
{
    const QSqlDatabase db = MainMod::gConn();
    QVERIFY(QueryStore::save(db, QStringLiteral("Α"), false, {QStringLiteral("x")}, m_rows).ok());
    // The trigger aborts an insert into QueryWhere whose queryWhere6 is 'Number', and its text
    // must reach the save's error.
    QVERIFY(m_data->exec(QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON QueryWhere "
                                        "WHEN NEW.queryWhere6 = 'Number' "
                                        "BEGIN SELECT RAISE(ABORT, 'δίσκος γεμάτος'); END")));
    // A new query: no head row without its fields and rows.
    const auto added =
        QueryStore::save(db, QStringLiteral("Β"), false, {QStringLiteral("y")}, m_rows);
    QVERIFY(!added.ok());
    QVERIFY(added.error.contains(QStringLiteral("δίσκος γεμάτος")));
    // Only Α's head remains: the failed new save left no head row behind.
    QCOMPARE(count(QStringLiteral("QueryHead")), 1);
    // Over an old one: the old query stays whole.
    QVERIFY(!QueryStore::save(db, QStringLiteral("Α"), true, {QStringLiteral("y")}, m_rows).ok());
    const auto kept = QueryStore::load(db, QStringLiteral("Α"));
    QCOMPARE(kept.value->fields, QStringList{QStringLiteral("x")});
    QCOMPARE(kept.value->rows, m_rows);
    // A failed delete keeps all three.
    QVERIFY(m_data->exec(QStringLiteral("CREATE TRIGGER stopDelete BEFORE DELETE ON QueryFields "
                                        "BEGIN SELECT RAISE(ABORT, 'κλειδωμένο'); END")));
    QVERIFY(!QueryStore::remove(db, QStringLiteral("Α")).ok());
    // After the failed remove, Α's head and its three condition rows are all still there.
    QCOMPARE(count(QStringLiteral("QueryHead")), 1);
    QCOMPARE(count(QStringLiteral("QueryWhere")), 3);
}

QTEST_MAIN(tst_querySaved)
#include "tst_querySaved.moc"
