/*
 * Tests Settings, a static store addressed by section and key with case ignored. It reads a user
 * file over a system file, and its user file must stay byte-compatible with QSettings' INI format.
 * Each test gets a fresh TestHome from init and passes its file paths to Settings::setFiles to
 * simulate a restart, so later reads show only what reached disk. The system file fills in keys
 * the user has not set, except UsersOn and PizzaOn under Options, where its value is a lock the
 * user cannot override. Write and read failures, such as a full disk or a folder in the file's
 * place, are reported once through the ScriptedUi that TestHome provides.
 */
#include "platform/Settings.h"
#include "support/SmallDisk.h"
#include "support/TestHome.h"

#include <QDir>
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
    void sameValueLeavesTheFile();
    void severalKeysInOneWrite();
    void writtenAsQSettingsWritesIt_data();
    void writtenAsQSettingsWritesIt();
    void earlierFileKeepsEveryValue();
    void fullDiskKeepsTheOldFile();
    void unreadableFileIsNamedNotReplaced();

private:
    std::unique_ptr<TestHome> m_home;
};

void tst_settings::keysMatchWithoutCase_data()
{
    QTest::addColumn<QString>("writeSection");
    QTest::addColumn<QString>("writeKey");
    QTest::addColumn<QString>("readSection");
    // Each row writes under one spelling and reads under another that differs only in case.
    QTest::addColumn<QString>("readKey");

    QTest::newRow("latin") << "StartUp"
                           << "DataPath"
                           << "startup"
                           << "DATAPATH";
    QTest::newRow("greek key upper/lower") << "lvFind"
                                           << "ΕΤΑΙΡΙΑ"
                                           << "LVFIND"
                                           << "εταιρια";
    // The read key ends in a plain sigma, so a match must not depend on the final-sigma form of
    // the written one.
    QTest::newRow("greek final sigma") << "lvDates"
                                       << "ΟΔΟΣ"
                                       << "lvdates"
                                       << "οδος";
    // Accents stay part of the key: only case is ignored, so the accented letters must still
    // agree.
    QTest::newRow("greek accents kept with case") << "lvLigoun"
                                                  << "Επαφή"
                                                  << "LVLIGOUN"
                                                  << "επαφή";
    // A slash inside a key must not split it into a group and a key.
    QTest::newRow("slashes in a caption") << "lvHmerologio"
                                          << "Α/Α"
                                          << "LVHMEROLOGIO"
                                          << "α/α";
    // Backslash and percent are escape characters in the INI file, and the key must come through
    // them intact.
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

    // The file is opened with QSettings directly, without Settings' case folding, to count what is
    // really stored.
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
    // The first spelling of a section is kept. A later write in another case joins that section
    // instead of adding or renaming one.
    QCOMPARE(raw.childGroups(), QStringList{QStringLiteral("Settings")});
    // Numbers are stored as their text, so raw QSettings reads back "200".
    QCOMPARE(raw.value(QStringLiteral("Settings/DateTop")).toString(), QStringLiteral("200"));
}

void tst_settings::defaultsWhenMissing()
{
    QCOMPARE(
        Settings::get(QStringLiteral("Settings"), QStringLiteral("Nothing"), QStringLiteral("def")),
        QStringLiteral("def"));
    QCOMPARE(Settings::getInt(QStringLiteral("Settings"), QStringLiteral("DateLeft"), 1000), 1000);
    // An empty stored value is still a value and is returned instead of the default.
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
    // Decimals are rounded: 2.6 gives 3, not 2.
    QTest::newRow("decimal") << "2.6" << 3;
    // True and false words read as -1 and 0, case ignored. Text that is not a number or a boolean,
    // including empty text, gives the default 42.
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
    // Read with lower-case names, so getInt also ignores case.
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

    // The system file spells the section and key in other cases, so the lock is found without
    // regard to case.
    m_home->setSystemSetting(QStringLiteral("OPTIONS"), key.toLower(), QStringLiteral("1"));
    QCOMPARE(Settings::get(QStringLiteral("Options"), key, QStringLiteral("x")),
             QStringLiteral("1"));
    // The user cannot switch it back off.
    Settings::set(QStringLiteral("Options"), key, QStringLiteral("0"));
    QCOMPARE(Settings::getInt(QStringLiteral("options"), key, 5), 1);
    // lockedValue returns the system value for a locked key. The next test shows it is false for
    // anything else.
    QCOMPARE(Settings::lockedValue(QStringLiteral("Options"), key), QStringLiteral("1"));
}

void tst_settings::systemFileOnlyFillsOtherKeys()
{
    m_home->setSystemSetting(QStringLiteral("Settings"), QStringLiteral("DateLeft"),
                             QStringLiteral("500"));
    // With no user value, the system file supplies one.
    QCOMPARE(Settings::getInt(QStringLiteral("Settings"), QStringLiteral("DateLeft"), 1000), 500);
    Settings::set(QStringLiteral("Settings"), QStringLiteral("DateLeft"), 700);
    // For an ordinary key, a user value then wins over the system one.
    QCOMPARE(Settings::getInt(QStringLiteral("Settings"), QStringLiteral("DateLeft"), 1000), 700);
    // Only the two rights keys are locks; a user's own value is none.
    QVERIFY(!Settings::lockedValue(QStringLiteral("Settings"), QStringLiteral("DateLeft")));
    Settings::set(QStringLiteral("Options"), QStringLiteral("UsersOn"), QStringLiteral("1"));
    // UsersOn set only in the user file is no lock.
    QVERIFY(!Settings::lockedValue(QStringLiteral("Options"), QStringLiteral("UsersOn")));
}

void tst_settings::valuesSurviveReopening()
{
    // Commas, quotes, a semicolon, @ and % are all special in INI values.
    const QString text = QStringLiteral("Οδός Ερμού 5, Αθήνα; \"σημείωση\" @ 100%");
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Address"), text);
    // Calling setFiles again stands for a restart: the value must come from the file, not from
    // memory.
    Settings::setFiles(m_home->userSettingsFile(), m_home->systemSettingsFile());
    QCOMPARE(Settings::get(QStringLiteral("settings"), QStringLiteral("address"), QString()), text);
    QVERIFY(QFile::exists(m_home->userSettingsFile()));
}

// The data folder is set again at every start: as it is, the file is not written again (each
// write ends in an fsync, which the first window would wait for).
void tst_settings::sameValueLeavesTheFile()
{
    const QString path = QStringLiteral("/srv/Δεδομένα");
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"), path);
    // A line written by hand, which a rewrite of the file would not keep.
    const auto text = [this] {
        QFile f(m_home->userSettingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        QFile f(m_home->userSettingsFile());
        QVERIFY(f.open(QIODevice::Append));
        f.write("; by hand\n");
    }
    const QByteArray before = text();
    // Three calls follow, none of which may touch the file: the same value under another spelling,
    // then the same value after reopening, then removal of a missing key. The hand-written line
    // would vanish if any of them rewrote it.
    Settings::set(QStringLiteral("startup"), QStringLiteral("PATH"), path);
    Settings::setFiles(m_home->userSettingsFile(), m_home->systemSettingsFile());
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"), path);
    Settings::remove(QStringLiteral("StartUp"), QStringLiteral("Missing"));
    QCOMPARE(text(), before);
    // A change is written.
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"), path + QLatin1Char('2'));
    // A real change rewrites the whole file, so the hand-written line is gone.
    QVERIFY(!text().contains("; by hand"));
    Settings::setFiles(m_home->userSettingsFile(), m_home->systemSettingsFile());
    QCOMPARE(Settings::get(QStringLiteral("StartUp"), QStringLiteral("Path"), QString()),
             path + QLatin1Char('2'));
}

void tst_settings::severalKeysInOneWrite()
{
    Settings::set(QStringLiteral("Labels"), QStringLiteral("FontName"), QStringLiteral("Arial"));
    // The map form writes several keys in one call and must keep the FontName written before it.
    Settings::set(QStringLiteral("Labels"), {{QStringLiteral("Col"), QStringLiteral("3")},
                                             {QStringLiteral("FontSize"), QStringLiteral("9,5")}});
    Settings::setFiles(m_home->userSettingsFile(), m_home->systemSettingsFile());
    QCOMPARE(Settings::get(QStringLiteral("labels"), QStringLiteral("col"), QString()),
             QStringLiteral("3"));
    QCOMPARE(Settings::get(QStringLiteral("Labels"), QStringLiteral("FontSize"), QString()),
             QStringLiteral("9,5"));
    QCOMPARE(Settings::get(QStringLiteral("Labels"), QStringLiteral("FontName"), QString()),
             QStringLiteral("Arial"));
}

void tst_settings::writtenAsQSettingsWritesIt_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "StartUp"
                           << "Path"
                           << "/home/user/Δεδομένα πελατών";
    QTest::newRow("greek key, slash") << "lvHmerologio"
                                      << "Α/Α"
                                      << "1500";
    QTest::newRow("commas, quotes, semicolon") << "Settings"
                                               << "Address"
                                               << "Οδός Ερμού 5, Αθήνα; \"σημείωση\" @ 100%";
    QTest::newRow("blanks at the ends") << "Settings"
                                        << "Lead"
                                        << " x ";
    // QSettings marks typed values with a leading @, so a plain text starting with @ must be
    // escaped the same way.
    QTest::newRow("starts with @") << "Settings"
                                   << "At"
                                   << "@ByteArray(x)";
    QTest::newRow("control characters") << "Settings"
                                        << "Ctl"
                                        << "a\tb\nc\\d\x01"
                                           "1e\r";
    QTest::newRow("equals and hash") << "Mail"
                                     << "Server"
                                     << "smtp://a=b#c";
    QTest::newRow("empty") << "Settings"
                           << "Empty"
                           << "";
    QTest::newRow("latin-1 key, section with blanks") << "Sec With Space"
                                                      << "Ué.k-1_"
                                                      << "v";
    // QSettings uses General for keys outside any group, so a section with that name must be
    // written the way QSettings writes it.
    QTest::newRow("section named General") << "General"
                                           << "k"
                                           << "g";
}

// The file is the one QSettings itself writes, byte for byte, and reads back the same.
void tst_settings::writtenAsQSettingsWritesIt()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    Settings::set(section, key, value);

    const QString reference = m_home->file(QStringLiteral("reference.conf"));
    {
        // The scope ends here, so this QSettings writes its file before the bytes are compared.
        QSettings qt(reference, QSettings::IniFormat);
        // Slashes in the key are replaced with %2F before QSettings writes it, so QSettings stores
        // the same key instead of making a group.
        qt.setValue(section + QLatin1Char('/') +
                        QString(key).replace(QLatin1Char('/'), QLatin1String("%2F")),
                    value);
    }
    QFile ours(Settings::userFile()), theirs(reference);
    QVERIFY(ours.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
    QCOMPARE(ours.readAll(), theirs.readAll());
    Settings::setFiles(m_home->userSettingsFile(), m_home->systemSettingsFile());
    QCOMPARE(Settings::get(section, key, QStringLiteral("none")), value);
}

// A file an earlier version wrote (and an administrator edited) keeps every value it had when
// the program writes one of its own.
void tst_settings::earlierFileKeepsEveryValue()
{
    // The folder is created here because the file is written before Settings has used it.
    QDir().mkpath(QFileInfo(m_home->userSettingsFile()).absolutePath());
    QFile hand(m_home->userSettingsFile());
    QVERIFY(hand.open(QIODevice::WriteOnly));
    // Holds forms a rewrite must keep: a comment, a key outside any section, blanks around "=",
    // %U-escaped key names, a quoted value, an unquoted comma list and a nested key.
    hand.write("; by hand\n"
               "top=level\n"
               "[StartUp]\n"
               "Path = /srv/kordalin\n"
               "[lvFind]\n"
               "%U0395%U03A0%U03A9%U039D%U03A5%U039C%U039F=1500\n"
               "[Mail]\n"
               "Server=\"smtps://mail.example.gr:465\"\n"
               "Cc=a@x.gr, b@x.gr\n"
               "[Deep]\n"
               "sub\\key=3\n");
    hand.close();
    Settings::setFiles(m_home->userSettingsFile(), m_home->systemSettingsFile());

    // The snapshot is taken with QSettings, so the later comparison is against what QSettings
    // itself makes of the hand-written file.
    QMap<QString, QVariant> before;
    {
        QSettings raw(m_home->userSettingsFile(), QSettings::IniFormat);
        for (const QString &k : raw.allKeys())
            before.insert(k, raw.value(k));
    }
    QCOMPARE(Settings::get(QStringLiteral("startup"), QStringLiteral("path"), QString()),
             QStringLiteral("/srv/kordalin"));
    QCOMPARE(Settings::get(QStringLiteral("LVFIND"), QStringLiteral("επωνυμο"), QString()),
             QStringLiteral("1500"));
    QCOMPARE(Settings::get(QStringLiteral("Mail"), QStringLiteral("Cc"), QString()),
             QStringLiteral("a@x.gr, b@x.gr"));

    Settings::set(QStringLiteral("Settings"), QStringLiteral("MainLeft"), 120);
    QSettings raw(m_home->userSettingsFile(), QSettings::IniFormat);
    // The one new key is added to the snapshot. Matching the count and every value then shows
    // nothing was lost or changed.
    before.insert(QStringLiteral("Settings/MainLeft"), QStringLiteral("120"));
    QCOMPARE(raw.allKeys().size(), before.size());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(raw.value(it.key()), it.value());
}

// A nearly full disk: the write runs out of room part-way. The old file stays as it was, the
// user is told once why, the value holds for the run, and the next start reads the old file.
void tst_settings::fullDiskKeepsTheOldFile()
{
    // SmallDisk provides a folder on limited storage, with 64 passed as its size. Where it cannot
    // be set up, the test is skipped with its reason.
    SmallDisk disk(m_home->file(QStringLiteral("small")), 64);
    if (!disk.skipReason().isEmpty())
        QSKIP(qPrintable(disk.skipReason()));
    const QString file = QDir(disk.folder()).filePath(QStringLiteral("Kordalin.conf"));
    Settings::setFiles(file, m_home->systemSettingsFile());
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"), QStringLiteral("/srv/data"));
    Settings::set(QStringLiteral("Options"), QStringLiteral("Agree"), 1);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // Fills the disk until 8192 bytes remain, less than the notes value needs.
    QVERIFY(disk.leaveFree(8192));
    const QString notes(12000, QChar(0x03B1)); // 24 KB in UTF-8: more than the room left
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Notes"), notes);
    // This write also fails, since the notes value is still held and must be written with it.
    Settings::set(QStringLiteral("Settings"), QStringLiteral("MainTop"), 300);

    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    f.close();
    // Only the filler and the settings file remain, so the failed writes left no other file
    // behind.
    QCOMPARE(QDir(disk.folder()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral(".filler"), QStringLiteral("Kordalin.conf")}));
    ScriptedUi &ui = m_home->ui();
    // Two failed writes give one message: the user is told only once.
    QCOMPARE(ui.messages().size(), 1);
    const QString told = ui.messages().first().text;
    QVERIFY2(told.startsWith(QStringLiteral("Οι ρυθμίσεις του προγράμματος δεν αποθηκεύτηκαν "
                                            "στο αρχείο ") +
                             file),
             qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("Ο δίσκος είναι γεμάτος")), qPrintable(told));
    // The value that failed to save still holds in memory for this run.
    QCOMPARE(Settings::getInt(QStringLiteral("Settings"), QStringLiteral("MainTop"), 0), 300);

    // The next start.
    Settings::setFiles(file, m_home->systemSettingsFile());
    QCOMPARE(Settings::get(QStringLiteral("StartUp"), QStringLiteral("Path"), QString()),
             QStringLiteral("/srv/data"));
    QCOMPARE(Settings::getInt(QStringLiteral("Options"), QStringLiteral("Agree"), 0), 1);

    // With room again, a write goes through.
    disk.makeRoom();
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Notes"), notes);
    Settings::setFiles(file, m_home->systemSettingsFile());
    QCOMPARE(Settings::get(QStringLiteral("Settings"), QStringLiteral("Notes"), QString()), notes);
    // The successful write adds no message; the count is still the one from before.
    QCOMPARE(ui.messages().size(), 1);
}

void tst_settings::unreadableFileIsNamedNotReplaced()
{
    // Something stands where the file should be, which no write may replace.
    QVERIFY(QDir().mkpath(m_home->userSettingsFile()));
    // A folder stands at the file's path, so the file cannot be read.
    Settings::setFiles(m_home->userSettingsFile(), m_home->systemSettingsFile());
    // readable is called twice and set once, yet only one message may follow.
    QVERIFY(!Settings::readable());
    QVERIFY(!Settings::readable());
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Path"), QStringLiteral("/x"));
    // set leaves the folder in place rather than replacing it with a file.
    QVERIFY(QFileInfo(m_home->userSettingsFile()).isDir());
    ScriptedUi &ui = m_home->ui();
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().first().text.startsWith(QStringLiteral("Το αρχείο ρυθμίσεων ") +
                                                   m_home->userSettingsFile() +
                                                   QStringLiteral(" δεν διαβάζεται.")),
             qPrintable(ui.messages().first().text));
}

QTEST_MAIN(tst_settings)
#include "tst_settings.moc"
