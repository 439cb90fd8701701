// The data file through other tools: the sqlite3 shell and the ODBC driver, each with the
// kordalin_greek extension loaded, sort, insert and update cards as the program does, leave the
// file sound, and the program reads their card back.
#include "support/TestData.h"

#include "data/Cards.h"
#include "data/Database.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString Extension = QStringLiteral(KORDALIN_GREEK_EXTENSION);
const QString OdbcDriver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");

struct Shell
{
    int exitCode = -1;
    QString out, err;
};

// Runs a script through the sqlite3 shell on file, as a user would type it.
Shell sqlite3(const QString &file, const QString &script)
{
    Shell s;
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file});
    if (!p.waitForStarted()) {
        s.err = p.errorString();
        return s;
    }
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(30000);
    s.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

const QStringList Surnames = {QStringLiteral("Ωμέγα"), QStringLiteral("άλφα"),
                              QStringLiteral("Βήτα")};
// As GREEK orders them; a plain byte order puts every capital before "άλφα".
const QStringList Sorted = {QStringLiteral("άλφα"), QStringLiteral("Βήτα"), QStringLiteral("Γάμμα"),
                            QStringLiteral("Ωμέγα")};

bool addCards(TestData &data)
{
    for (const QString &s : Surnames) {
        if (!data.exec(Database::insertSql(Cards::Table, {Cards::Surname, Cards::FirstName}),
                       {s, QStringLiteral("Πρώτο")}))
            return false;
    }
    return true;
}

// What the program reads after another tool wrote: the new card, the updated one, the order
// through the surname index and a sound file.
void checkReadBack(TestData &data)
{
    QVERIFY(data.reopen());
    QSqlQuery q(data.main());
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM \"Cards\" WHERE \"επωνυμο\" = 'ΓΑΜΜΑ'")));
    QVERIFY(q.next());
    const Cards::Record added = Cards::read(q.record());
    QCOMPARE(added.surname, QStringLiteral("Γάμμα"));
    QCOMPARE(added.firstName, QStringLiteral("Νέο"));
    QVERIFY(!q.next());
    QVERIFY(q.exec(QStringLiteral("SELECT \"ονομα\" FROM \"Cards\" WHERE \"επωνυμο\" = 'αλφα'")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Άλλο"));
    QStringList order;
    QVERIFY(q.exec(QStringLiteral("SELECT \"επωνυμο\" FROM \"Cards\" INDEXED BY "
                                  "\"Cards_επωνυμο\" ORDER BY \"επωνυμο\"")));
    while (q.next())
        order << q.value(0).toString();
    QCOMPARE(order, Sorted);
    QCOMPARE(data.scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
             QStringLiteral("ok"));
}

} // namespace

class tst_sqlitetools : public QObject
{
    Q_OBJECT

private slots:
    void shellWithoutExtensionCannotWrite();
    void shellWithExtension();
    void odbcWithExtension();
};

void tst_sqlitetools::shellWithoutExtensionCannotWrite()
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QFAIL("the sqlite3 shell is not installed (scripts/packages.txt)");
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    QVERIFY(addCards(data));
    Database::closeMain();
    const Shell s =
        sqlite3(data.mainFile(), QStringLiteral("UPDATE \"Cards\" SET \"ονομα\" = 'x';\n"));
    QVERIFY2(s.err.contains(QStringLiteral("no such collation sequence: GREEK")),
             qPrintable(s.err));
}

void tst_sqlitetools::shellWithExtension()
{
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    QVERIFY(addCards(data));
    Database::closeMain();
    // The update finds its card by the collation's equality: "ΑΛΦΑ" is "άλφα".
    const Shell s = sqlite3(
        data.mainFile(),
        QStringLiteral(".load %1\n"
                       ".bail on\n"
                       "INSERT INTO \"Cards\" (\"επωνυμο\", \"ονομα\") VALUES ('Γάμμα', 'Νέο');\n"
                       "UPDATE \"Cards\" SET \"ονομα\" = 'Άλλο' WHERE \"επωνυμο\" = 'ΑΛΦΑ';\n"
                       "SELECT \"επωνυμο\" FROM \"Cards\" ORDER BY \"επωνυμο\";\n"
                       "SELECT count(*) FROM \"Cards\" WHERE \"επωνυμο\" LIKE 'ΩΜΕ%';\n"
                       "PRAGMA integrity_check;\n")
            .arg(Extension));
    QVERIFY2(s.exitCode == 0 && s.err.isEmpty(), qPrintable(s.err));
    const QStringList expected = Sorted + QStringList{QStringLiteral("1"), QStringLiteral("ok")};
    QCOMPARE(s.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    checkReadBack(data);
}

void tst_sqlitetools::odbcWithExtension()
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        QFAIL("Qt's ODBC driver is not installed (scripts/packages.txt)");
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    QVERIFY(addCards(data));
    Database::closeMain();
    // A connection as the DSN of docs/running.md makes it, with the driver's LoadExt= setting.
    {
        QSqlDatabase odbc =
            QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("odbc"));
        odbc.setDatabaseName(QStringLiteral("Driver=%1;Database=%2;LoadExt=%3")
                                 .arg(OdbcDriver, data.mainFile(), Extension));
        QVERIFY2(odbc.open(), qPrintable(odbc.lastError().text()));
        QSqlQuery q(odbc);
        QVERIFY2(q.exec(QStringLiteral(
                     "INSERT INTO \"Cards\" (\"επωνυμο\", \"ονομα\") VALUES ('Γάμμα', 'Νέο')")),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QStringLiteral(
                     "UPDATE \"Cards\" SET \"ονομα\" = 'Άλλο' WHERE \"επωνυμο\" = 'ΑΛΦΑ'")),
                 qPrintable(q.lastError().text()));
        QStringList order;
        QVERIFY(q.exec(QStringLiteral("SELECT \"επωνυμο\" FROM \"Cards\" ORDER BY \"επωνυμο\"")));
        while (q.next())
            order << q.value(0).toString();
        QCOMPARE(order, Sorted);
        odbc.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("odbc"));
    checkReadBack(data);
}

QTEST_GUILESS_MAIN(tst_sqlitetools)
#include "tst_sqlitetools.moc"
