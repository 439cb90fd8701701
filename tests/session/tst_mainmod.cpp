/*
 * Tests three MainMod helpers against a fresh fixture home. FileStatus returns 1 for an existing
 * visible file or for an existing folder named with a trailing separator, and 2 otherwise.
 * CardPhones joins a card's non-null phone columns with ", ". restrictedUser depends on both
 * gUsersOn and gUserGroup. Each row builds its own files or card, so rows share nothing.
 */
#include "data/Users.h"
#include "session/MainMod.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

// The shared routines of the main module.
class tst_mainmod : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { startFixture(); }
    void cleanup() { finishFixture(); }

    void fileStatus_data();
    void fileStatus();
    void cardPhones_data();
    void cardPhones();
    void restrictedUser_data();
    void restrictedUser();
};

void tst_mainmod::fileStatus_data()
{
    QTest::addColumn<QString>("path"); // relative to the home
    QTest::addColumn<int>("status");
    QTest::newRow("file") << "docs/letter.txt" << 1;
    QTest::newRow("missing file") << "docs/gone.txt" << 2;
    QTest::newRow("hidden file") << "docs/.secret" << 2;
    // Without a trailing separator an existing folder counts as missing.
    QTest::newRow("folder named without separator") << "docs" << 2;
    QTest::newRow("folder with files") << "docs/" << 1;
    // A backslash is accepted as the separator too.
    QTest::newRow("folder with files, backslash") << "docs\\" << 1;
    QTest::newRow("empty folder") << "empty/" << 1;
    QTest::newRow("missing folder") << "nowhere/" << 2;
}

void tst_mainmod::fileStatus()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QVERIFY(QDir().mkpath(m_home->file("docs")));
    QVERIFY(QDir().mkpath(m_home->file("empty")));
    // Only these two files are written. empty/ exists but holds nothing, and gone.txt and nowhere/
    // are never created.
    for (const char *name : {"docs/letter.txt", "docs/.secret"}) {
        QFile f(m_home->file(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QCOMPARE(MainMod::FileStatus(m_home->file(path)), status);
}

void tst_mainmod::cardPhones_data()
{
    QTest::addColumn<QStringList>("phones"); // home 1, work 1, home 2, work 2, mobile
    QTest::addColumn<QString>("expected");
    QTest::newRow("home and mobile")
        << QStringList{"2101234567", "", "", "", "6971234567"} << "2101234567, 6971234567";
    QTest::newRow("mobile only") << QStringList{"", "", "", "", "6971234567"} << "6971234567";
    QTest::newRow("all five") << QStringList{"1", "2", "3", "4", "5"} << "1, 2, 3, 4, 5";
    // A single space is not empty, so it is stored and joined like any phone, giving " , 5".
    QTest::newRow("blanks count") << QStringList{" ", "", "", "", "5"} << " , 5";
    QTest::newRow("none") << QStringList{"", "", "", "", ""} << "";
}

void tst_mainmod::cardPhones()
{
    QFETCH(QStringList, phones);
    QFETCH(QString, expected);
    QVariantList values;
    for (const QString &p : phones)
        values << (p.isEmpty() ? QVariant() : QVariant(p));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (\"επωνυμο\", \"τηλεφωνο1\", "
                                        "\"τηλεφωνο2\", \"τηλεφωνο3\", \"τηλεφωνο4\", \"ΚΙΝΗΤΟ\") "
                                        "VALUES ('Α', ?, ?, ?, ?, ?)"),
                         values));
    // The highest code is the card just inserted.
    const qint64 code = m_data->scalar("SELECT max(code) FROM Cards").toLongLong();
    QCOMPARE(MainMod::CardPhones(code), expected);
    // No card has this code, so the result must be an empty string rather than an error.
    QCOMPARE(MainMod::CardPhones(code + 1000), QString());
}

void tst_mainmod::restrictedUser_data()
{
    QTest::addColumn<bool>("usersOn");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("restricted");
    QTest::newRow("restricted group, log-in on") << true << Users::RestrictedGroup << true;
    QTest::newRow("ordinary group") << true << Users::OrdinaryGroup << false;
    QTest::newRow("administrator") << true << Users::AdministratorGroup << false;
    // A group left from a log-in means nothing while user log-in is off.
    QTest::newRow("restricted group, log-in off") << false << Users::RestrictedGroup << false;
    // Group 0 stands for no group at all, even with log-in on.
    QTest::newRow("nobody logged in") << true << 0 << false;
}

// The one rule every window asks before adding, editing or deleting cards.
void tst_mainmod::restrictedUser()
{
    QFETCH(bool, usersOn);
    QFETCH(int, group);
    MainMod::gUsersOn = usersOn;
    MainMod::gUserGroup = group;
    // QTEST compares against the "restricted" column directly.
    QTEST(MainMod::restrictedUser(), "restricted");
}

QTEST_MAIN(tst_mainmod)
#include "tst_mainmod.moc"
