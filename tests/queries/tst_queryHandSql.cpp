// SQL corrected by hand: only one single SELECT runs, read-only; anything else is refused and
// the file stays as it was.
#include "core/MainMod.h"
#include "queries/HandSql.h"
#include "support/WindowFixture.h"

#include <QFile>
#include <QTest>

class tst_queryHandSql : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refused_data();
    void refused();
    void plainSelectRuns();
    void sortColumnMustBeAResultColumn();
    void endingNoteKeepsTheSort();
};

void tst_queryHandSql::init()
{
    startFixture();
    for (int code : {1, 2, 3})
        QVERIFY(m_data->exec(
            QStringLiteral("INSERT INTO Cards (code, επωνυμο, πολη) VALUES "
                           "(?, ?, ?)"),
            {code, QStringLiteral("Κάρτα %1").arg(code), QStringLiteral("Πόλη %1").arg(4 - code)}));
}

void tst_queryHandSql::cleanup()
{
    finishFixture();
}

void tst_queryHandSql::refused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("delete") << "Delete from Cards" << HandSql::NotSelect;
    QTest::newRow("select then delete")
        << "Select επωνυμο from Cards; Delete from Cards" << HandSql::NotOne;
    QTest::newRow("attach") << "Select 1; ATTACH 'kordalinU.mdb' AS u" << HandSql::NotOne;
    QTest::newRow("attach alone") << "ATTACH DATABASE 'x.db' AS u" << HandSql::NotSelect;
    QTest::newRow("pragma write") << "Select 1 from Cards; PRAGMA user_version = 7"
                                  << HandSql::NotOne;
    QTest::newRow("pragma function")
        << "Select * from pragma_table_info('Cards')" << HandSql::NotAllowed;
    QTest::newRow("users table") << "Select * from Users" << HandSql::NotSelect;
    QTest::newRow("no such column") << "Select nothing from Cards" << HandSql::NotSelect;
}

void tst_queryHandSql::refused()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    QFile file(m_data->mainFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const auto columns = HandSql::columns(MainMod::gConn(), sql);
    QVERIFY(!columns.ok());
    QVERIFY2(columns.error.startsWith(message), qPrintable(columns.error));
    const auto rows = HandSql::rows(MainMod::gConn(), sql, QStringLiteral("επωνυμο"));
    QVERIFY(!rows.ok());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM Cards")).toInt(), 3);
}

void tst_queryHandSql::plainSelectRuns()
{
    const QString sql = QStringLiteral("select\n  πολη, επωνυμο from Cards where code <> 2;");
    const auto columns = HandSql::columns(MainMod::gConn(), sql);
    QVERIFY2(columns.ok(), qPrintable(columns.error));
    QCOMPARE(*columns.value, (QStringList{QStringLiteral("πολη"), QStringLiteral("επωνυμο")}));
    const auto rows = HandSql::rows(MainMod::gConn(), sql, QStringLiteral("πολη"));
    QVERIFY2(rows.ok(), qPrintable(rows.error));
    QCOMPARE(rows.value->size(), 2);
    QCOMPARE(rows.value->at(0).code, 3);
    QCOMPARE(rows.value->at(0).values,
             (QStringList{QStringLiteral("Πόλη 1"), QStringLiteral("Κάρτα 3")}));
    QCOMPARE(rows.value->at(1).code, 1);
}

void tst_queryHandSql::sortColumnMustBeAResultColumn()
{
    const QString sql = QStringLiteral("Select επωνυμο from Cards");
    QVERIFY(!HandSql::rows(MainMod::gConn(), sql, QStringLiteral("code; DELETE FROM Cards")).ok());
    QVERIFY(!HandSql::rows(MainMod::gConn(), sql, QStringLiteral("πολη")).ok());
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM Cards")).toInt(), 3);
}

void tst_queryHandSql::endingNoteKeepsTheSort()
{
    const auto rows = HandSql::rows(MainMod::gConn(),
                                    QStringLiteral("Select πολη, επωνυμο from Cards -- by town"),
                                    QStringLiteral("πολη"));
    QVERIFY2(rows.ok(), qPrintable(rows.error));
    QList<qint64> codes;
    for (const QueryStore::ResultRow &r : *rows.value)
        codes << r.code;
    QCOMPARE(codes, (QList<qint64>{3, 2, 1}));
}

QTEST_MAIN(tst_queryHandSql)
#include "tst_queryHandSql.moc"
