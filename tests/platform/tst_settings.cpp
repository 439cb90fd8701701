#include "platform/Settings.h"
#include "support/TestHome.h"

#include <QFile>
#include <QSettings>
#include <QTest>

class tst_settings : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void keysMatchWithoutCase_data();
    void keysMatchWithoutCase();
    void newKeyKeepsSectionSpelling();
    void defaultsWhenMissing();
    void getIntReadsNumbersAndWords_data();
    void getIntReadsNumbersAndWords();
    void removeForgetsAnySpelling();
    void systemWideLockWins_data();
    void systemWideLockWins();
    void systemFileOnlyFillsOtherKeys();
    void valuesSurviveReopening();

private:
    std::unique_ptr<TestHome> m_home;
};

void tst_settings::keysMatchWithoutCase_data()
{
    QTest::addColumn<QString>("writeSection");
    QTest::addColumn<QString>("writeKey");
    QTest::addColumn<QString>("readSection");
    QTest::addColumn<QString>("readKey");

    QTest::newRow("latin") << "StartUp"
                           << "DataPath"
                           << "startup"
                           << "DATAPATH";
    QTest::newRow("greek key upper/lower") << "lvFind"
                                           << "ΕΤΑΙΡΙΑ"
                                           << "LVFIND"
                                           << "εταιρια";
    QTest::newRow("greek final sigma") << "lvDates"
                                       << "ΟΔΟΣ"
                                       << "lvdates"
                                       << "οδος";
    QTest::newRow("greek accents kept with case") << "lvLigoun"
                                                  << "Επαφή"
                                                  << "LVLIGOUN"
                                                  << "επαφή";
    QTest::newRow("slashes in a caption") << "lvHmerologio"
                                          << "Α/Α"
                                          << "LVHMEROLOGIO"
                                          << "α/α";
    QTest::newRow("backslash and percent") << "lvList"
                                           << "Ποσό\\% 1"
                                           << "lvlist"
                                           << "ΠΟΣΌ\\% 1";
    QTest::newRow("greek section") << "Ρυθμίσεις"
                                   << "Key"
                                   << "ΡΥΘΜΊΣΕΙΣ"
                                   << "key";
}

void tst_settings::keysMatchWithoutCase()
{
    QFETCH(QString, writeSection);
    QFETCH(QString, writeKey);
    QFETCH(QString, readSection);
    QFETCH(QString, readKey);

    Settings::set(writeSection, writeKey, QStringLiteral("first"));
    QCOMPARE(Settings::get(readSection, readKey, QStringLiteral("none")), QStringLiteral("first"));

    // Writing under the other spelling replaces the one value, it does not add a second.
    Settings::set(readSection, readKey, QStringLiteral("second"));
    QCOMPARE(Settings::get(writeSection, writeKey, QStringLiteral("none")),
             QStringLiteral("second"));

    QSettings raw(Settings::userFile(), QSettings::IniFormat);
    QCOMPARE(raw.childGroups().size(), 1);
    raw.beginGroup(raw.childGroups().constFirst());
    QCOMPARE(raw.childKeys().size(), 1);
}

void tst_settings::newKeyKeepsSectionSpelling()
{
    Settings::set(QStringLiteral("Settings"), QStringLiteral("DateLeft"), 100);
    Settings::set(QStringLiteral("SETTINGS"), QStringLiteral("DateTop"), 200);
    QSettings raw(Settings::userFile(), QSettings::IniFormat);
    QCOMPARE(raw.childGroups(), QStringList{QStringLiteral("Settings")});
    QCOMPARE(raw.value(QStringLiteral("Settings/DateTop")).toString(), QStringLiteral("200"));
}

void tst_settings::defaultsWhenMissing()
{
    QCOMPARE(
        Settings::get(QStringLiteral("Settings"), QStringLiteral("Nothing"), QStringLiteral("def")),
        QStringLiteral("def"));
    QCOMPARE(Settings::getInt(QStringLiteral("Settings"), QStringLiteral("DateLeft"), 1000), 1000);
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Empty"), QString());
    QCOMPARE(
        Settings::get(QStringLiteral("Settings"), QStringLiteral("Empty"), QStringLiteral("def")),
        QString());
}

void tst_settings::getIntReadsNumbersAndWords_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("number") << "1440" << 1440;
    QTest::newRow("negative") << "-15" << -15;
    QTest::newRow("spaces") << " 7 " << 7;
    QTest::newRow("decimal") << "2.6" << 3;
    QTest::newRow("true") << "True" << -1;
    QTest::newRow("false") << "false" << 0;
    QTest::newRow("garbage") << "abc" << 42;
    QTest::newRow("empty") << "" << 42;
}

void tst_settings::getIntReadsNumbersAndWords()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    Settings::set(QStringLiteral("Options"), QStringLiteral("N"), stored);
    QCOMPARE(Settings::getInt(QStringLiteral("options"), QStringLiteral("n"), 42), expected);
}

void tst_settings::removeForgetsAnySpelling()
{
    Settings::set(QStringLiteral("lvFind"), QStringLiteral("ΕΠΩΝΥΜΟ"), 1500);
    Settings::remove(QStringLiteral("LVFIND"), QStringLiteral("επωνυμο"));
    QCOMPARE(Settings::getInt(QStringLiteral("lvFind"), QStringLiteral("ΕΠΩΝΥΜΟ"), 9), 9);
}

void tst_settings::systemWideLockWins_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("UsersOn") << "UsersOn";
    QTest::newRow("PizzaOn") << "PizzaOn";
}

void tst_settings::systemWideLockWins()
{
    QFETCH(QString, key);
    Settings::set(QStringLiteral("Options"), key, QStringLiteral("0"));
    QCOMPARE(Settings::get(QStringLiteral("Options"), key, QStringLiteral("x")),
             QStringLiteral("0"));

    m_home->setSystemSetting(QStringLiteral("OPTIONS"), key.toLower(), QStringLiteral("1"));
    QCOMPARE(Settings::get(QStringLiteral("Options"), key, QStringLiteral("x")),
             QStringLiteral("1"));
    // The user cannot switch it back off.
    Settings::set(QStringLiteral("Options"), key, QStringLiteral("0"));
    QCOMPARE(Settings::getInt(QStringLiteral("options"), key, 5), 1);
    QCOMPARE(Settings::lockedValue(QStringLiteral("Options"), key), QStringLiteral("1"));
}

void tst_settings::systemFileOnlyFillsOtherKeys()
{
    m_home->setSystemSetting(QStringLiteral("Settings"), QStringLiteral("DateLeft"),
                             QStringLiteral("500"));
    QCOMPARE(Settings::getInt(QStringLiteral("Settings"), QStringLiteral("DateLeft"), 1000), 500);
    Settings::set(QStringLiteral("Settings"), QStringLiteral("DateLeft"), 700);
    QCOMPARE(Settings::getInt(QStringLiteral("Settings"), QStringLiteral("DateLeft"), 1000), 700);
    // Only the two rights keys are locks; a user's own value is none.
    QVERIFY(!Settings::lockedValue(QStringLiteral("Settings"), QStringLiteral("DateLeft")));
    Settings::set(QStringLiteral("Options"), QStringLiteral("UsersOn"), QStringLiteral("1"));
    QVERIFY(!Settings::lockedValue(QStringLiteral("Options"), QStringLiteral("UsersOn")));
}

void tst_settings::valuesSurviveReopening()
{
    const QString text = QStringLiteral("Οδός Ερμού 5, Αθήνα; \"σημείωση\" @ 100%");
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Address"), text);
    Settings::setFiles(m_home->userSettingsFile(), m_home->systemSettingsFile());
    QCOMPARE(Settings::get(QStringLiteral("settings"), QStringLiteral("address"), QString()), text);
    QVERIFY(QFile::exists(m_home->userSettingsFile()));
}

QTEST_MAIN(tst_settings)
#include "tst_settings.moc"
