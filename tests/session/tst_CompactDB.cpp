/*
 * Exercises the database compaction that the menu runs: its size texts, the backups it writes and
 * keeps, and its refusal in the cases where compacting could lose data. Most tests fill Calls with
 * rows and then free half of them so there is space to reclaim. They then close the main
 * connection, run compactAndBackup, and reopen the file to count rows and run an integrity check.
 * A refused compaction is judged by the last scripted message and by a SHA-256 digest showing the
 * file unchanged byte for byte. Failures are forced through CompactDB::setStepHook, a folder where
 * the working copy goes, file modes, folder locks, second connections, a killed child process and
 * damaged pages.
 */
#include "data/Database.h"
#include "platform/FileLock.h"
#include "session/CompactDB.h"
#include "session/DataFolderLock.h"
#include "support/WindowFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <atomic>
#include <memory>
#include <optional>

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// m_data supplies the data folder, the main file and queries on it; m_home supplies the scripted
// interface whose messages, inputs and clock the tests read and set.
class tst_CompactDB : public QObject, public WindowFixture
{
    Q_OBJECT

    static QByteArray digest(const QString &path)
    {
        // Hashes the whole file. Tests compare a digest taken before a refused compaction with one
        // taken after, so any changed byte fails.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // The compaction with its report, as the menu runs it, the events turned until its end.
    static bool compactAndBackup(const QString &path)
    {
        // The result lives in a shared_ptr because the callback keeps its own copy and may run
        // after this frame returns, if the 120-second wait gives up. An empty optional then means
        // no report arrived, which counts as failure.
        auto ok = std::make_shared<std::optional<bool>>();
        (void)CompactDB::CompactAndBackup(nullptr, path, [ok](bool done) { *ok = done; });
        (void)QTest::qWaitFor([ok] { return ok->has_value(); }, 120000);
        return ok->value_or(false);
    }
    int calls() { return m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM Calls")).toInt(); }
    // Rows and then free pages, so that there is something to compact.
    void fill()
    {
        // All 3000 inserts run in one transaction. Each number is 2310 followed by i padded to six
        // digits, so i = 42 gives 2310000042. Deleting the even rowids afterwards frees about half
        // the pages, which is what lets compacting shrink the file.
        QSqlDatabase db = m_data->main();
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        QVERIFY(
            q.prepare(QStringLiteral("INSERT INTO Calls (ΤΗΛΕΦΩΝΟ, ΗΜΕΡΟΜΗΝΙΑ) VALUES (?, ?)")));
        for (int i = 0; i < 3000; ++i) {
            q.addBindValue(QStringLiteral("2310%1").arg(i, 6, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("2024-01-01"));
            QVERIFY(q.exec());
        }
        QVERIFY(db.commit());
        QVERIFY(m_data->exec(QStringLiteral("DELETE FROM Calls WHERE rowid % 2 = 0")));
    }

private slots:
    void init() { startFixture(); }
    void cleanup() { finishFixture(); }

    // Below 1024 the count is shown in bytes; from there each unit is 1024 times the last, shown
    // with two decimals and a comma. 1048575 / 1024 = 1023.999 rounds to 1024,00 KB yet stays in
    // KB, and 2621440 / 1048576 = 2.5 gives 2,50 MB.
    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0 bytes";
        QTest::newRow("1023") << qint64(1023) << "1023 bytes";
        QTest::newRow("1024") << qint64(1024) << "1,00 KB";
        QTest::newRow("1536") << qint64(1536) << "1,50 KB";
        QTest::newRow("1048575") << qint64(1048575) << "1024,00 KB";
        QTest::newRow("1048576") << qint64(1048576) << "1,00 MB";
        QTest::newRow("2.5 MB") << qint64(2621440) << "2,50 MB";
        QTest::newRow("1 GB") << qint64(1073741824) << "1,00 GB";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(CompactDB::FormatSize(bytes), text);
    }

    // A data file shared by a group: its backups are no more readable than the file itself,
    // and belong to its group, whoever compacts.
    void backupsAreAsPrivateAsTheFile_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::newRow("group reads") << 0640 << 0750;
        QTest::newRow("group writes") << 0660 << 0770;
        QTest::newRow("owner alone") << 0600 << 0700;
    }
    // The expected folder mode is the file's mode with execute added wherever it grants read, so
    // 0640 gives 0750 and 0600 gives 0700. The folder is first opened to 0755 so the test sees it
    // narrowed. Both the copy and the folder must carry the file's group.
    void backupsAreAsPrivateAsTheFile()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        const QString path = m_data->mainFile();
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(::chmod(name.constData(), mode_t(fileMode)) == 0);
        // As root the file can be given another group, as an office's shared folder has.
        if (::geteuid() == 0)
            QVERIFY(::chown(name.constData(), static_cast<uid_t>(-1), 100) == 0);
        // A folder an older version left open to everybody.
        QVERIFY(QDir().mkpath(CompactDB::BackupFolder(path)));
        QVERIFY(::chmod(QFile::encodeName(CompactDB::BackupFolder(path)).constData(), 0755) == 0);
        // The file's status is taken before compacting, so the group compared later is the file's
        // own.
        struct stat file
        {
        };
        QVERIFY(::stat(name.constData(), &file) == 0);

        // Closed so the compaction has the file alone; openMain at the end reopens it for the rest
        // of the test run.
        Database::closeMain();
        QVERIFY(compactAndBackup(path));
        const QStringList backups = CompactDB::Backups(path);
        QCOMPARE(backups.size(), 1);
        struct stat copy
        {
        }, folder{};
        QVERIFY(::stat(QFile::encodeName(backups.first()).constData(), &copy) == 0);
        QVERIFY(::stat(QFile::encodeName(CompactDB::BackupFolder(path)).constData(), &folder) == 0);
        // Only the permission bits are compared; the file-type bits are masked off.
        QCOMPARE(int(copy.st_mode & 07777), fileMode);
        QCOMPARE(int(folder.st_mode & 07777), folderMode);
        QCOMPARE(copy.st_gid, file.st_gid);
        QCOMPARE(folder.st_gid, file.st_gid);
        QVERIFY(Database::openMain(path));
    }

    // A stale file at BackupPath must be cleared, the data file must end up smaller, and nothing
    // may be left at BackupPath. The message names the path in capitals and gives the sizes before
    // and after, joined by CRLF and tabs. The size before is read while the file is still open;
    // the size after is read from the compacted file.
    void compacts()
    {
        fill();
        const int rows = calls();
        const QString path = m_data->mainFile();
        const QString before = CompactDB::FormatFileSize(path);
        const qint64 sizeBefore = QFileInfo(path).size();
        // An old copy is no obstacle.
        QFile old(CompactDB::BackupPath(path));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old copy");
        old.close();

        Database::closeMain();
        QVERIFY(compactAndBackup(path));
        QVERIFY(QFileInfo(path).size() < sizeBefore);
        QVERIFY(!QFileInfo::exists(CompactDB::BackupPath(path)));
        const ScriptedUi::Message m = m_home->ui().lastMessage();
        QCOMPARE(m.title, QStringLiteral("Η Συντήρηση τελείωσε επιτυχώς"));
        QCOMPARE(m.icon, MsgIcon::Information);
        QCOMPARE(m.text, QStringLiteral("Η συντήρηση της ") + path.toUpper() +
                             QStringLiteral(" έγινε επιτυχώς!\r\n\r\nΜέγεθος Πριν την "
                                            "Συντήρηση:\t") +
                             before + QStringLiteral("\r\nΜέγεθος μετά την Συντήρηση:\t") +
                             CompactDB::FormatFileSize(path));
        QVERIFY(Database::openMain(path));
        QCOMPARE(calls(), rows);
    }

    void failureLeavesTheFile_data()
    {
        QTest::addColumn<int>("step"); // -1: the copy's name is taken by a folder
        QTest::newRow("copy") << int(CompactDB::Step::Copy);
        QTest::newRow("check") << int(CompactDB::Step::Check);
        QTest::newRow("replace") << int(CompactDB::Step::Replace);
        QTest::newRow("old copy cannot go") << -1;
    }
    void failureLeavesTheFile()
    {
        QFETCH(int, step);
        fill();
        const int rows = calls();
        const QString path = m_data->mainFile();
        Database::closeMain();
        const QByteArray original = digest(path);
        // Step -1 places a non-empty folder at BackupPath, so the old copy in that place cannot be
        // removed.
        if (step < 0) {
            QVERIFY(QDir().mkpath(CompactDB::BackupPath(path) + QStringLiteral("/x")));
        } else {
            // The hook is consulted at each step: a non-empty string fails that step and becomes
            // the whole message text, while an empty one lets the step go on.
            CompactDB::setStepHook([step](CompactDB::Step s) {
                return int(s) == step ? QStringLiteral("δοκιμαστική αποτυχία") : QString();
            });
        }
        QVERIFY(!compactAndBackup(path));
        const ScriptedUi::Message m = m_home->ui().lastMessage();
        QCOMPARE(m.title, QStringLiteral("Πρόβλημα Στη Συντήρηση Τησ Βάσης"));
        QCOMPARE(m.icon, MsgIcon::Critical);
        // Only the hook cases check the exact text and a cleared BackupPath; the folder case
        // checks the title, icon, bytes and rows.
        if (step >= 0) {
            QCOMPARE(m.text, QStringLiteral("δοκιμαστική αποτυχία"));
            QVERIFY(!QFileInfo::exists(CompactDB::BackupPath(path)));
        }
        QCOMPARE(digest(path), original);
        QVERIFY(Database::openMain(path));
        QCOMPARE(calls(), rows);
        QSqlQuery q(m_data->main());
        QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
    }

    // The file stays the same file: another copy's open handle, a shared group's rights and
    // the owner survive.
    void keepsTheFileAndWritesAVerifiedBackup()
    {
        fill();
        const int rows = calls();
        const QString path = m_data->mainFile();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::WriteGroup));
        Database::closeMain();
        struct stat before
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        QVERIFY(compactAndBackup(path));
        struct stat after
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_mode, before.st_mode);
        QVERIFY(after.st_size < before.st_size);

        const QStringList backups = CompactDB::Backups(path);
        QCOMPARE(backups.size(), 1);
        // Backups live in a backups folder inside the data folder. One backup is opened under its
        // own connection name, checked for integrity and row count, and then closed.
        QCOMPARE(QFileInfo(backups.first()).absolutePath(),
                 QDir(m_data->folder()).filePath(QStringLiteral("backups")));
        const QString check = QStringLiteral("backupCheck");
        QVERIFY(Database::open(check, backups.first(), Database::OpenMode::Existing));
        {
            QSqlQuery q(QSqlDatabase::database(check, false));
            QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Calls")) && q.next());
            QCOMPARE(q.value(0).toInt(), rows);
        }
        Database::close(check);
    }

    // Seven compactions run with nothing in between. BackupsKept backups remain, and Backups lists
    // them oldest first, so the names ending -01 and -02 are the ones removed.
    void keepsTheLastFiveBackups()
    {
        const QString path = m_data->mainFile();
        Database::closeMain();
        for (int i = 0; i < 7; ++i)
            QVERIFY(compactAndBackup(path));
        const QStringList backups = CompactDB::Backups(path);
        QCOMPARE(backups.size(), CompactDB::BackupsKept);
        // The newest stay: the two first written are gone.
        QVERIFY(backups.first().endsWith(QStringLiteral("-03.mdb")));
        QVERIFY(backups.last().endsWith(QStringLiteral("-07.mdb")));
    }

    // Another running copy holds the folder's lock: refused, the file as it was.
    void anotherRunningCopyRefuses()
    {
        fill();
        const QString path = m_data->mainFile();
        QCOMPARE(DataFolderLock::hold(m_data->folder()), DataFolderLock::Hold::Held);
        FileLock other(DataFolderLock::lockFile(m_data->folder()));
        QVERIFY(other.lockShared());
        const QString otherConn = QStringLiteral("otherCopy");
        QVERIFY(Database::open(otherConn, path, Database::OpenMode::Existing));
        Database::closeMain();
        const QByteArray original = digest(path);

        QVERIFY(!compactAndBackup(path));
        const ScriptedUi::Message m = m_home->ui().lastMessage();
        QCOMPARE(m.title, QStringLiteral("Πρόβλημα Στη Συντήρηση Τησ Βάσης"));
        QCOMPARE(m.icon, MsgIcon::Critical);
        QCOMPARE(m.text, CompactDB::OpenElsewhere);
        QVERIFY(!m.text.contains(QRegularExpression(QStringLiteral("[0-9A-Za-z]"))));
        QCOMPARE(digest(path), original);
        QVERIFY(CompactDB::Backups(path).isEmpty());
        // The other copy goes on writing into the same file.
        QVERIFY(QSqlQuery(QSqlDatabase::database(otherConn, false))
                    .exec(QStringLiteral("INSERT INTO Calls (ΤΗΛΕΦΩΝΟ) VALUES ('1')")));
        Database::close(otherConn);

        // Once it has gone, this copy compacts, and still holds its own lock after.
        other.unlock();
        QVERIFY(compactAndBackup(path));
        FileLock late(DataFolderLock::lockFile(m_data->folder()));
        // tryExclusive failing shows that this copy's own hold on the folder lock outlived the
        // compaction.
        QVERIFY(!late.tryExclusive());
    }

    // With read-only permissions the compaction is refused, the bytes stay the same and no write
    // bit comes back; owner write is given back at the end.
    void readOnlyFileIsRefused()
    {
        const QString path = m_data->mainFile();
        Database::closeMain();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        const QByteArray original = digest(path);
        QVERIFY(!compactAndBackup(path));
        QCOMPARE(m_home->ui().lastMessage().title,
                 QStringLiteral("Πρόβλημα Στη Συντήρηση Τησ Βάσης"));
        QCOMPARE(digest(path), original);
        QVERIFY(!(QFile::permissions(path) & (QFile::WriteOwner | QFile::WriteGroup)));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    }

    // A copy of the program killed in the middle of compacting: the file opens whole, with
    // every row, at the next start.
    void killDuringCompactionLeavesAFileThatOpens_data()
    {
        QTest::addColumn<int>("delayMs");
        for (int ms : {5, 20, 60, 150})
            QTest::newRow(qPrintable(QString::number(ms))) << ms;
    }
    // A forked child compacts in an endless loop and is killed after delayMs; the four delays
    // spread the kill over a run. Whatever moment it hits, the parent must reopen the file with
    // every row and a clean integrity check.
    void killDuringCompactionLeavesAFileThatOpens()
    {
        QFETCH(int, delayMs);
        fill();
        const int rows = calls();
        const QString path = m_data->mainFile();
        Database::closeMain();
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // The child never leaves this loop; only the SIGKILL below ends it.
        if (child == 0) {
            for (;;)
                (void)compactAndBackup(path);
        }
        QTest::qSleep(delayMs);
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(Database::openMain(path));
        QCOMPARE(calls(), rows);
        QSqlQuery q(m_data->main());
        QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
    }

    // Another copy of the program keeps the file open and writes while the copy is made: the
    // write must not land in the file that the copy then replaces.
    void writeDuringCompactionIsRefusedNotLost()
    {
        // At the Check step the hook writes through its own sqlite3 handle, opened before the
        // compaction began. That write must fail and the row count must stay the same, so no write
        // lands in the file the compaction then replaces, while the compaction itself succeeds.
        fill();
        const int rows = calls();
        const QString path = m_data->mainFile();
        Database::closeMain();
        // The hook runs on the compaction's own thread: the other copy writes through a
        // handle of its own.
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
        std::atomic<bool> tried = false, written = false;
        CompactDB::setStepHook([&](CompactDB::Step s) {
            if (s == CompactDB::Step::Check) {
                tried = true;
                written = sqlite3_exec(other, "INSERT INTO Calls (ΤΗΛΕΦΩΝΟ) VALUES ('1')", nullptr,
                                       nullptr, nullptr) == SQLITE_OK;
            }
            return QString();
        });
        QVERIFY(compactAndBackup(path));
        sqlite3_close(other);
        QVERIFY(tried);
        QVERIFY(!written);
        QVERIFY(Database::openMain(path));
        QCOMPARE(calls(), rows);
    }

    // Another copy in the middle of a write: the compaction is refused and the file kept.
    void busyFileIsNotCompacted()
    {
        // BEGIN IMMEDIATE takes the write lock and leaves an insert pending while the compaction
        // runs. The compaction must refuse, with a Greek message containing no Latin letter or
        // digit. After COMMIT the count is rows + 1, which shows the pending write was kept.
        fill();
        const int rows = calls();
        const QString path = m_data->mainFile();
        Database::closeMain();
        const QString other = QStringLiteral("otherCopy");
        QVERIFY(Database::open(other, path, Database::OpenMode::Existing));
        {
            QSqlQuery q(QSqlDatabase::database(other, false));
            QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Calls (ΤΗΛΕΦΩΝΟ) VALUES ('1')")));
            QVERIFY(!compactAndBackup(path));
            QCOMPARE(m_home->ui().lastMessage().title,
                     QStringLiteral("Πρόβλημα Στη Συντήρηση Τησ Βάσης"));
            // In Greek, with what to do: no engine number, no English.
            const QString text = m_home->ui().lastMessage().text;
            QVERIFY2(text.startsWith(QStringLiteral("Το αρχείο δεδομένων το χρησιμοποιεί")) &&
                         text.contains(QStringLiteral("δοκιμάστε ξανά")) &&
                         !text.contains(QRegularExpression(QStringLiteral("[0-9A-Za-z]"))),
                     qPrintable(text));
            QVERIFY(q.exec(QStringLiteral("COMMIT")));
        }
        Database::close(other);
        QVERIFY(Database::openMain(path));
        QCOMPARE(calls(), rows + 1);
    }

    // A tool with a GREEK of its own (here: the reverse order) wrote cards: the surname index
    // misses rows until compaction rebuilds it and says so.
    void indexesOfAnotherOrderAreMended()
    {
        const QString path = m_data->mainFile();
        Database::closeMain();
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
        // The reverse collation negates memcmp over the shared prefix; when the prefixes are equal
        // it puts the longer string first, since nb - na is negative when a is longer. Registered
        // as GREEK on a raw handle, it makes the inserts file surnames into Cards_επωνυμο in an
        // order the program's own GREEK disagrees with. As a result, integrity_check fails and the
        // indexed lookup of 'ΑΛΦΑ' finds nothing.
        const auto reverse = [](void *, int na, const void *a, int nb, const void *b) {
            const int c = std::memcmp(a, b, std::min(na, nb));
            return c != 0 ? -c : nb - na;
        };
        QCOMPARE(sqlite3_create_collation(h, "GREEK", SQLITE_UTF8, nullptr, reverse), SQLITE_OK);
        QCOMPARE(sqlite3_exec(h,
                              "INSERT INTO Cards (επωνυμο) VALUES ('Άλφα'), ('Βήτα'), ('Γάμμα'), "
                              "('Δέλτα'), ('Ωμέγα')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(h);
        const auto found = [this] {
            return m_data
                ->scalar(QStringLiteral("SELECT count(*) FROM Cards INDEXED BY Cards_επωνυμο "
                                        "WHERE επωνυμο = 'ΑΛΦΑ'"))
                .toInt();
        };
        QVERIFY(Database::openMain(path));
        QVERIFY(m_data->scalar(QStringLiteral("PRAGMA integrity_check")).toString() !=
                QStringLiteral("ok"));
        QCOMPARE(found(), 0);
        Database::closeMain();

        // After compaction the same indexed lookup finds one row, so the program's GREEK matches
        // 'ΑΛΦΑ' to the inserted 'Άλφα'. The success message must name the rebuilt index and say
        // that it was rebuilt.
        QVERIFY(compactAndBackup(path));
        const ScriptedUi::Message m = m_home->ui().lastMessage();
        QCOMPARE(m.title, QStringLiteral("Η Συντήρηση τελείωσε επιτυχώς"));
        QVERIFY2(m.text.contains(QStringLiteral("Cards_επωνυμο")) &&
                     m.text.contains(QStringLiteral("ξαναφτιάχτηκαν")),
                 qPrintable(m.text));
        QVERIFY(Database::openMain(path));
        QCOMPARE(found(), 1);
        QCOMPARE(m_data->scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        // The backup is of the mended file.
        const QString check = QStringLiteral("backupCheck");
        QVERIFY(
            Database::open(check, CompactDB::Backups(path).last(), Database::OpenMode::Existing));
        {
            QSqlQuery q(QSqlDatabase::database(check, false));
            QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        }
        Database::close(check);
    }

    // A page of the file overwritten (a disk fault): the compaction says in Greek that the
    // file is damaged, that nothing changed and where the backups are, and leaves the file and
    // the backups as they were.
    void damagedFileIsNamedWithItsBackups_data()
    {
        QTest::addColumn<int>("backups");
        QTest::newRow("no backup yet") << 0;
        QTest::newRow("two backups") << 2;
    }
    // setNow fixes the clock so each backup carries a known time: the i-th backup is written on
    // day 10 + i at 09:30:15, and its expected listing text is built the same way. Then the Calls
    // table's root page is overwritten with filler bytes. Pages count from 1, so with root 5 and a
    // page size of 4096 the write starts at byte 16384.
    void damagedFileIsNamedWithItsBackups()
    {
        QFETCH(int, backups);
        fill();
        const QString path = m_data->mainFile();
        const int root = m_data
                             ->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master "
                                                     "WHERE name = 'Calls'"))
                             .toInt();
        const int pageSize = m_data->scalar(QStringLiteral("PRAGMA page_size")).toInt();
        Database::closeMain();
        QStringList written;
        for (int i = 0; i < backups; ++i) {
            m_home->ui().setNow(QDateTime(QDate(2024, 3, 10 + i), QTime(9, 30, 15)));
            QVERIFY(compactAndBackup(path));
            written << QStringLiteral("%1/03/2024 09:30:15").arg(10 + i);
        }
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(qint64(root - 1) * pageSize));
            QVERIFY(file.write(QByteArray(pageSize, '\xA5')) == pageSize);
        }
        const QByteArray original = digest(path);
        const QStringList backupsBefore = CompactDB::Backups(path);

        QVERIFY(!compactAndBackup(path));
        const ScriptedUi::Message m = m_home->ui().lastMessage();
        QCOMPARE(m.title, QStringLiteral("Πρόβλημα Στη Συντήρηση Τησ Βάσης"));
        QCOMPARE(m.icon, MsgIcon::Critical);
        QVERIFY2(m.text.startsWith(QStringLiteral("Το αρχείο ") + path +
                                   QStringLiteral(" είναι κατεστραμμένο. Η συντήρηση σταμάτησε "
                                                  "και δεν άλλαξε τίποτα στο αρχείο.")),
                 qPrintable(m.text));
        QVERIFY2(!m.text.contains(QStringLiteral("btree")) &&
                     !m.text.contains(QStringLiteral("error code")),
                 qPrintable(m.text));
        QVERIFY2(m.text.contains(CompactDB::BackupFolder(path)), qPrintable(m.text));
        if (backups == 0)
            QVERIFY2(m.text.contains(QStringLiteral("δεν υπάρχει αντίγραφο ασφαλείας")),
                     qPrintable(m.text));
        // Newest first, each with the time it was written.
        qsizetype at = 0;
        // Backups lists oldest first, so walking it backwards must find each name, then three
        // spaces and its time, at ever later offsets; in the message the newest backup comes
        // first.
        for (int i = backups - 1; i >= 0; --i) {
            const qsizetype found = m.text.indexOf(QFileInfo(backupsBefore.at(i)).fileName() +
                                                   QStringLiteral("   ") + written.at(i));
            QVERIFY2(found > at, qPrintable(m.text));
            at = found;
        }
        QVERIFY(m.text.contains(QStringLiteral("Βοήθεια")));
        QCOMPARE(digest(path), original);
        QCOMPARE(CompactDB::Backups(path), backupsBefore);
        QVERIFY(!QFileInfo::exists(CompactDB::BackupPath(path)));
    }

    // A fault that rebuilding indexes cannot mend stops the compaction before anything is
    // written.
    void otherDamageStopsTheCompaction()
    {
        fill();
        const QString path = m_data->mainFile();
        Database::closeMain();
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
        // A NOT NULL column holding a Null, as a tool that changed the schema might leave it.
        QCOMPARE(
            sqlite3_exec(h,
                         "INSERT INTO Calls (ΤΗΛΕΦΩΝΟ) VALUES ('1'); "
                         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                         "replace(sql, '\"ΗΜΕΡΟΜΗΝΙΑ\"  DATE', '\"ΗΜΕΡΟΜΗΝΙΑ\" DATE NOT NULL') "
                         "WHERE name = 'Calls'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(h);
        const QByteArray original = digest(path);
        QVERIFY(!compactAndBackup(path));
        QCOMPARE(m_home->ui().lastMessage().title,
                 QStringLiteral("Πρόβλημα Στη Συντήρηση Τησ Βάσης"));
        QCOMPARE(digest(path), original);
        QVERIFY(CompactDB::Backups(path).isEmpty());
    }
};

QTEST_MAIN(tst_CompactDB)
#include "tst_CompactDB.moc"
