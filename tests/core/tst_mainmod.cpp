/*
 * Checks three shared routines of the main module, FileStatus, CardPhones and PlayWave, against a
 * fresh home and data folder for each test. The data-driven tests build the files or the card row
 * they need inside the test itself, and then compare the routine's result with the row's
 * expectation.
 */
#include "core/MainMod.h"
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
    void playWave();
};

void tst_mainmod::fileStatus_data()
{
    QTest::addColumn<QString>("path"); // relative to the home
    QTest::addColumn<int>("status");
    QTest::newRow("file") << "docs/letter.txt" << 1;
    QTest::newRow("missing file") << "docs/gone.txt" << 2;
    QTest::newRow("hidden file") << "docs/.secret" << 2;
    QTest::newRow("folder named without separator") << "docs" << 2;
    QTest::newRow("folder with files") << "docs/" << 1;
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
    // Each row gets a fresh home from init, so both files, the one-byte letter and the hidden
    // file, are written again here.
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
    // A phone made only of a space counts as present and is joined as " , 5". Only empty values
    // are dropped.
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
    const qint64 code = m_data->scalar("SELECT max(code) FROM Cards").toLongLong();
    QCOMPARE(MainMod::CardPhones(code), expected);
    // A code past the last card gives an empty string.
    QCOMPARE(MainMod::CardPhones(code + 1000), QString());
}

void tst_mainmod::playWave()
{
    MainMod::PlayWave(QStringLiteral("/x/alarm001.wav"));
    // The scripted UI records the path it is given.
    QCOMPARE(m_home->ui().sounds(), QStringList{"/x/alarm001.wav"});
}

QTEST_MAIN(tst_mainmod)
#include "tst_mainmod.moc"
