// The store kit's reads of many rows: a failure while stepping through the rows is a failure,
// never a shorter list, whichever form reads them.
#include "data/Store.h"

#include <QSqlDatabase>
#include <QTest>

namespace {

// Rows 1..5; the third cannot be made (an integer overflow while stepping), unless failAt is 0.
QString numbers(int failAt)
{
    return QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                          "x < 5) SELECT CASE WHEN x = %1 THEN abs(-9223372036854775807 - 1) "
                          "ELSE x END FROM c")
        .arg(failAt);
}

int number(const QSqlQuery &q)
{
    return q.value(0).toInt();
}

// A store's row-by-row read, as the big lists' stores offer it.
Store::Result<Store::Done> eachNumber(const QSqlDatabase &db, int failAt,
                                      const std::function<bool(int &&)> &each)
{
    return Store::each(db, numbers(failAt), {}, number, each);
}

} // namespace

class tst_store : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowsReadWholeOrFail_data();
    void rowsReadWholeOrFail();
};

void tst_store::initTestCase()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(db.open());
}

void tst_store::cleanupTestCase()
{
    const QString name = QSqlDatabase::database().connectionName();
    QSqlDatabase::database().close();
    QSqlDatabase::removeDatabase(name);
}

void tst_store::rowsReadWholeOrFail_data()
{
    QTest::addColumn<bool>("eachRead"); // through a store's eachFoo, or the statement itself
    QTest::addColumn<int>("failAt");
    QTest::newRow("statement, every row") << false << 0;
    QTest::newRow("statement, third row fails") << false << 3;
    QTest::newRow("each-read, every row") << true << 0;
    QTest::newRow("each-read, third row fails") << true << 3;
}

void tst_store::rowsReadWholeOrFail()
{
    QFETCH(bool, eachRead);
    QFETCH(int, failAt);
    const QSqlDatabase db = QSqlDatabase::database();
    const auto read = eachRead ? Store::rows<int>(eachNumber, db, failAt)
                               : Store::rows<int>(db, numbers(failAt), {}, number);
    if (failAt) {
        QVERIFY(!read.ok());
        QVERIFY(!read.value);
        QVERIFY(read.error.contains(QStringLiteral("overflow")));
    } else {
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(*read.value, (QList<int>{1, 2, 3, 4, 5}));
    }
}

QTEST_GUILESS_MAIN(tst_store)
#include "tst_store.moc"
