// Opening the data files: pragmas, missing and damaged files, the template folder, seeding a
// data folder and finding files without regard to case.
#include "support/TestData.h"

#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/Templates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class tst_database : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void pragmas_data();
    void pragmas();
    void missingFileIsNotCreated();
    void damagedFileFailsToOpen_data();
    void damagedFileFailsToOpen();
    void templatesAreFound();
    void seedKeepsExistingFiles();
    void findFileIgnoresCase();
    void scriptsPerFile();
    void values();
};

void tst_database::cleanup()
{
    Database::closeMain();
    Database::closeUsers();
}

void tst_database::pragmas_data()
{
    QTest::addColumn<bool>("usersFile");
    QTest::newRow("main") << false;
    QTest::newRow("users") << true;
}

void tst_database::pragmas()
{
    QFETCH(bool, usersFile);
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    const QSqlDatabase db = usersFile ? data.users() : data.main();
    QCOMPARE(db.connectionName(),
             usersFile ? QStringLiteral("gUsersConn") : QStringLiteral("gConn"));
    QSqlQuery q(db);
    auto pragma = [&](const char *name) {
        return q.exec(QStringLiteral("PRAGMA ") + QLatin1String(name)) && q.next()
                   ? q.value(0).toString()
                   : QStringLiteral("<failed>");
    };
    QCOMPARE(pragma("foreign_keys"), QStringLiteral("0"));
    QCOMPARE(pragma("journal_mode"), QStringLiteral("delete"));
    QCOMPARE(pragma("busy_timeout"), QStringLiteral("5000"));
}

void tst_database::missingFileIsNotCreated()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kordalin.mdb"));
    QString error;
    QVERIFY(!Database::openMain(file, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(file));
    QVERIFY(!Database::main().isOpen());
}

void tst_database::damagedFileFailsToOpen_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("other format")
        << QByteArray("Standard Jet DB, or anything else\n").repeated(200);
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("truncated") << QByteArray("SQLite format 3\0", 16);
}

void tst_database::damagedFileFailsToOpen()
{
    QFETCH(QByteArray, content);
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    Database::closeMain();
    QVERIFY(writeFile(data.mainFile(), content));
    QString error;
    QVERIFY(!Database::openMain(data.mainFile(), &error));
    QVERIFY2(!error.isEmpty(), "the failure carries a description");
    QVERIFY(!Database::main().isOpen());
    // The users connection is untouched by the main file's failure.
    QVERIFY(data.users().isOpen());
}

void tst_database::templatesAreFound()
{
    const QString folder = Database::templateFolder();
    QVERIFY(!folder.isEmpty());
    QVERIFY(!Database::findFile(folder, QStringLiteral("kordalin.mdb")).isEmpty());
    QVERIFY(!Database::findFile(folder, QStringLiteral("kordalinU.mdb")).isEmpty());
}

void tst_database::seedKeepsExistingFiles()
{
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    {
        QSqlQuery q(data.users());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO users (UserName) VALUES ('Νίκος')")));
    }
    Database::closeMain();
    Database::closeUsers();
    QVERIFY(QFile::remove(data.mainFile()));

    QString error;
    QVERIFY2(Database::seedFolder(data.folder(), &error), qPrintable(error));
    QVERIFY(data.reopen());
    QCOMPARE(data.scalar(QStringLiteral("SELECT count(*) FROM CustomFields")).toInt(), 1);
    QSqlQuery q(data.users());
    QVERIFY(q.exec(QStringLiteral("SELECT UserName FROM users")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Νίκος"));
    // The copies are the user's to write.
    QVERIFY(QFileInfo(data.mainFile()).isWritable());
}

void tst_database::findFileIgnoresCase()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("KORDALIN.MDB")), "x"));
    QCOMPARE(Database::findFile(dir.path(), QStringLiteral("kordalin.mdb")),
             QDir(dir.path()).filePath(QStringLiteral("KORDALIN.MDB")));
    QCOMPARE(Database::findFile(dir.path(), QStringLiteral("kordalinU.mdb")), QString());
    QCOMPARE(Database::findFile(dir.filePath(QStringLiteral("none")), QStringLiteral("x")),
             QString());
}

void tst_database::scriptsPerFile()
{
    const QStringList main = Templates::scripts(Database::MainFileName);
    const QStringList users = Templates::scripts(Database::UsersFileName);
    QVERIFY(main.contains(QStringLiteral(":/data/schema/Cards.sql")));
    QVERIFY(main.contains(QStringLiteral(":/data/seed/nameday.sql")));
    QCOMPARE(users, (QStringList{QStringLiteral(":/data/schema/kordalinU.sql"),
                                 QStringLiteral(":/data/seed/kordalinU.sql")}));
    for (const QString &s : main)
        QVERIFY2(!users.contains(s), qPrintable(s));
    // Schema before seed rows.
    QVERIFY(main.indexOf(QStringLiteral(":/data/schema/NameDay.sql")) <
            main.indexOf(QStringLiteral(":/data/seed/nameday.sql")));
}

void tst_database::values()
{
    QCOMPARE(SqlValue::date(QDate(2024, 2, 29)).toString(), QStringLiteral("2024-02-29"));
    QVERIFY(SqlValue::date(QDate()).isNull());
    QCOMPARE(SqlValue::time(QTime(9, 30, 15)).toString(), QStringLiteral("09:30"));
    QCOMPARE(SqlValue::timeWithSeconds(QTime(9, 30, 15)).toString(), QStringLiteral("09:30:15"));
    QCOMPARE(SqlValue::toDate(QStringLiteral("2024-02-29")), QDate(2024, 2, 29));
    QCOMPARE(SqlValue::toDate(QStringLiteral("2024-02-30")), QDate());
    QCOMPARE(SqlValue::toTime(QStringLiteral("09:30")), QTime(9, 30));
    QCOMPARE(SqlValue::toTime(QStringLiteral("09:30:15")), QTime(9, 30, 15));
    QCOMPARE(SqlValue::toTime(QStringLiteral(" 9:05")), QTime(9, 5));
    QCOMPARE(SqlValue::toTime(QStringLiteral("25:00")), QTime());
    QCOMPARE(SqlValue::toTime(QStringLiteral("09:3x")), QTime());
    QCOMPARE(SqlValue::toText(QVariant()), QString(QStringLiteral("")));
    QVERIFY(!SqlValue::toText(QVariant()).isNull());
    QCOMPARE(SqlValue::toDouble(QVariant()), 0.0);
    QVERIFY(SqlValue::toBool(-1));
    QVERIFY(!SqlValue::toBool(QVariant()));
    QVERIFY(!SqlValue::text(QString()).toString().isNull());

    // A null QString binds as Null unless it goes through SqlValue::text.
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    QVERIFY(data.exec(QStringLiteral("INSERT INTO Cards (επωνυμο, ονομα) VALUES (?, ?)"),
                      {SqlValue::text(QString()), QString()}));
    QCOMPARE(data.scalar(QStringLiteral("SELECT επωνυμο IS NULL FROM Cards")).toInt(), 0);
    QCOMPARE(data.scalar(QStringLiteral("SELECT ονομα IS NULL FROM Cards")).toInt(), 1);
}

QTEST_GUILESS_MAIN(tst_database)
#include "tst_database.moc"
