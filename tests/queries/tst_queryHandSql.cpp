// SQL corrected by hand: only one single SELECT runs, read-only; anything else is refused and
// the file stays as it was.
#include "queries/HandSql.h"
#include "session/MainMod.h"
#include "support/WindowFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

// Each slot runs on a fresh fixture: init fills Cards with three rows before every test, and
// cleanup ends the fixture after it.
class tst_queryHandSql : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refused_data();
    void refused();
    void ownOrderAndLimitAreKept_data();
    void ownOrderAndLimitAreKept();
    void endlessQueryStopsWhenAsked();
    void plainSelectRuns();
    void sortColumnMustBeAResultColumn();
    void endingNoteKeepsTheSort();
};

void tst_queryHandSql::init()
{
    startFixture();
    // Card n gets surname 'Κάρτα n' and town 'Πόλη 4−n', so code 1 lands in Πόλη 3 and a sort by
    // town reverses the order by code.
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

// Each row pairs a text with the message its refusal must start with; a second statement after a
// first gives NotOne, even where that statement alone gives NotSelect, as the two attach rows
// show.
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
    QTest::newRow("users table") << "Select * from Users" << HandSql::UnknownTable;
    QTest::newRow("no such column") << "Select χρώμα from Cards" << HandSql::UnknownColumn;
    QTest::newRow("unknown column in the condition")
        << "Select επωνυμο from Cards where χρώμα = 'κόκκινο'" << HandSql::UnknownColumn;
    QTest::newRow("syntax") << "Select επωνυμο from Cards where" << HandSql::BadSyntax;
    // A SELECT that reads no Cards table at all is refused with NoCards.
    QTest::newRow("no cards") << "Select 1 + 1" << HandSql::NoCards;
    // A write nested inside a subquery fails at parsing, so it gives BadSyntax and not NotSelect.
    QTest::newRow("a write inside a select")
        << "Select επωνυμο from Cards where code in (Delete from Cards)" << HandSql::BadSyntax;
    QTest::newRow("update") << "Update Cards set επωνυμο = 'x'" << HandSql::NotSelect;
}

void tst_queryHandSql::refused()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    // The main file's bytes are taken before any call so they can be compared at the end; a
    // refused text must leave the file unchanged byte for byte.
    QFile file(m_data->mainFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // Both columns and rows are called, so each entry point must refuse the text on its own.
    const auto columns = HandSql::columns(MainMod::gConn(), sql);
    QVERIFY(!columns.ok());
    // The reason in Greek first; SQLite's own text only after it, in brackets.
    QVERIFY2(columns.error.startsWith(message), qPrintable(columns.error));
    // Anything after the message must begin on a new line with '(', so another reason that merely
    // starts with the same words fails.
    QVERIFY2(columns.error == message || columns.error.startsWith(message + QStringLiteral("\n(")),
             qPrintable(columns.error));
    // The error from rows is only checked to start with the message, not against the bracket rule.
    const auto rows = HandSql::rows(MainMod::gConn(), sql, QStringLiteral("επωνυμο"));
    QVERIFY(!rows.ok());
    QVERIFY2(rows.error.startsWith(message), qPrintable(rows.error));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // The three rows from init are still there, so no delete went through.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM Cards")).toInt(), 3);
}

void tst_queryHandSql::ownOrderAndLimitAreKept_data()
{
    // Cards 1, 2, 3 live in towns 3, 2, 1.
    QTest::addColumn<QString>("sql");
    // True when the text has an ORDER BY or LIMIT at its top level; one found only inside a
    // subquery gives false.
    QTest::addColumn<bool>("ownOrder");
    QTest::addColumn<QList<qint64>>("asWritten"); // listed without a sort of the list's own
    QTest::addColumn<QList<qint64>>("bySurname"); // after a click on the surname's header
    using Codes = QList<qint64>;
    // Towns descending, Πόλη 3, 2, 1, give codes 1, 2, 3; surnames Κάρτα 1, 2, 3 climb with the
    // code, so the surname sort matches.
    QTest::newRow("order by") << "Select επωνυμο, πολη from Cards order by πολη desc" << true
                              << Codes{1, 2, 3} << Codes{1, 2, 3};
    // The trailing note must not swallow the query: ascending towns give codes 3, 2, 1, and the
    // surname click still sorts them to 1, 2, 3.
    QTest::newRow("order by, then a note")
        << "Select επωνυμο, πολη from Cards ORDER BY πολη -- by town" << true << Codes{3, 2, 1}
        << Codes{1, 2, 3};
    // LIMIT 2 on ascending towns keeps codes 3 and 2; the surname sort reorders only those two to
    // 2, 3, so the limit applies before the list's own sort.
    QTest::newRow("limit") << "select επωνυμο, πολη from Cards order by πολη limit 2;" << true
                           << Codes{3, 2} << Codes{2, 3};
    // code > 1 leaves codes 2 and 3 whichever sort is used.
    QTest::newRow("limit alone") << "Select επωνυμο, πολη from Cards where code > 1 Limit 5" << true
                                 << Codes{2, 3} << Codes{2, 3};
    // The inner ORDER BY and LIMIT pick codes 3 and 2 (towns 1 and 2) but belong to the subquery,
    // so ownOrder is false and only the surname order 2, 3 is checked.
    QTest::newRow("order inside only")
        << "Select επωνυμο, πολη from Cards where code in (select code from Cards order by "
           "πολη limit 2)"
        << false << Codes{2, 3} << Codes{2, 3};
}

void tst_queryHandSql::ownOrderAndLimitAreKept()
{
    QFETCH(QString, sql);
    QFETCH(bool, ownOrder);
    QFETCH(QList<qint64>, asWritten);
    QFETCH(QList<qint64>, bySurname);
    const auto shape = HandSql::shape(MainMod::gConn(), sql);
    QVERIFY2(shape.ok(), qPrintable(shape.error));
    QCOMPARE(shape.value->columns,
             (QStringList{QStringLiteral("επωνυμο"), QStringLiteral("πολη")}));
    QCOMPARE(shape.value->ownOrder, ownOrder);
    // Runs the query under the given sort and returns the card codes in row order; on failure it
    // warns and returns an empty list, so the comparison below fails and shows the error.
    const auto codes = [&](const QString &sort) {
        const auto rows = HandSql::rows(MainMod::gConn(), sql, sort);
        QList<qint64> out;
        if (!rows.ok())
            qWarning() << rows.error;
        else
            for (const QueryStore::ResultRow &r : *rows.value)
                out << r.code;
        return out;
    };
    // The order without a sort is compared only when the text sets one itself.
    if (ownOrder)
        QCOMPARE(codes(QString()), asWritten);
    QCOMPARE(codes(QStringLiteral("επωνυμο")), bySurname);
}

void tst_queryHandSql::endlessQueryStopsWhenAsked()
{
    // Counts without end inside one step: only the stop ends it.
    const QString sql = QStringLiteral(
        "Select επωνυμο from Cards where (with recursive r(n) as (select 1 union all "
        "select n + 1 from r) select count(*) from r) > 0");
    // columns must return without running the endless count, since no stop callback is given here.
    QVERIFY(HandSql::columns(MainMod::gConn(), sql).ok());
    int asked = 0;
    QElapsedTimer clock;
    clock.start();
    // The callback is polled during the run; it answers false 50 times and true on the 51st call,
    // after which rows gives up with Stopped.
    const auto rows = HandSql::rows(MainMod::gConn(), sql, QStringLiteral("επωνυμο"),
                                    [&] { return ++asked > 50; });
    QVERIFY(!rows.ok());
    QCOMPARE(rows.error, HandSql::Stopped);
    // Exactly 51 calls show the run ends at the first true and polls no more after it.
    QCOMPARE(asked, 51);
    // The 20-second bound catches a stop that never takes effect.
    QVERIFY(clock.elapsed() < 20000);
    // The connection is usable again: a next run goes through.
    QVERIFY(HandSql::rows(MainMod::gConn(), QStringLiteral("Select επωνυμο from Cards"),
                          QStringLiteral("επωνυμο"), [] { return false; })
                .ok());
}

void tst_queryHandSql::plainSelectRuns()
{
    // The leading newline, the indent and the trailing semicolon must all be accepted.
    const QString sql = QStringLiteral("select\n  πολη, επωνυμο from Cards where code <> 2;");
    const auto columns = HandSql::columns(MainMod::gConn(), sql);
    QVERIFY2(columns.ok(), qPrintable(columns.error));
    // Columns come back in the order the SELECT names them, town first.
    QCOMPARE(*columns.value, (QStringList{QStringLiteral("πολη"), QStringLiteral("επωνυμο")}));
    // With code 2 filtered out and sorted by town, Πόλη 1 is code 3 and Πόλη 3 is code 1, so code
    // 3 comes first.
    const auto rows = HandSql::rows(MainMod::gConn(), sql, QStringLiteral("πολη"));
    QVERIFY2(rows.ok(), qPrintable(rows.error));
    QCOMPARE(rows.value->size(), 2);
    QCOMPARE(rows.value->at(0).code, 3);
    // values holds each result column as text, in select order: town, then surname.
    QCOMPARE(rows.value->at(0).values,
             (QStringList{QStringLiteral("Πόλη 1"), QStringLiteral("Κάρτα 3")}));
    QCOMPARE(rows.value->at(1).code, 1);
}

void tst_queryHandSql::sortColumnMustBeAResultColumn()
{
    const QString sql = QStringLiteral("Select επωνυμο from Cards");
    // A sort name carrying a second statement is refused, not run.
    QVERIFY(!HandSql::rows(MainMod::gConn(), sql, QStringLiteral("code; DELETE FROM Cards")).ok());
    // πολη is a column of Cards but not of this result, so it is refused too.
    QVERIFY(!HandSql::rows(MainMod::gConn(), sql, QStringLiteral("πολη")).ok());
    // The DELETE inside the sort name never ran: all three rows remain.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM Cards")).toInt(), 3);
}

void tst_queryHandSql::endingNoteKeepsTheSort()
{
    // Anything appended after '-- by town' on that line would be a comment, so codes 3, 2, 1
    // (towns 1, 2, 3) show the town sort still took effect.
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
