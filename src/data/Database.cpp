#include "data/Database.h"

#include "data/EngineHandle.h"
#include "data/GreekSql.h"
#include "data/SharedMap.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"
#include "data/Upgrade.h"
#include "platform/FileWrite.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUrl>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// What a connection's cache may hold, and the least of the file it maps (a larger file is mapped
// whole, with room to grow), since the pages past the map are copied into the cache,
// which is the program's own memory, where mapped pages are the system's to reclaim.
constexpr int CacheKiB = 16384;
constexpr qint64 MapBytes = qint64(1) << 30;

// A file on a disk of this machine, by its file system; anything else (network, FUSE, unknown)
// is read without a map.
bool onLocalDisk(const QString &file)
{
    if (file.isEmpty())
        return false;
    static const QList<QByteArray> local{"ext2",  "ext3", "ext4",     "xfs",      "btrfs",
                                         "f2fs",  "jfs",  "reiserfs", "zfs",      "tmpfs",
                                         "ramfs", "vfat", "exfat",    "ntfs",     "ntfs3",
                                         "apfs",  "hfs",  "hfsplus",  "bcachefs", "overlay"};
    return local.contains(QStorageInfo(QFileInfo(file).absolutePath()).fileSystemType());
}

// SQLite takes an empty file for an empty database; for the program it is no data file.
bool holdsTables(const QSqlDatabase &db, const QString &file, QString *error)
{
    const auto tables = Store::oneValue<qint64>(
        db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), {},
        SqlValue::toInt);
    if (tables.value.value_or(0) > 0)
        return true;
    setError(
        error,
        QStringLiteral("Το αρχείο %1 δεν περιέχει πίνακες").arg(QDir::toNativeSeparators(file)));
    return false;
}

// The engine as every connection of the process shares it, set once before its first
// connection. Its count of the memory it holds is kept under one lock that every allocation of
// every connection takes: a list's readers, each preparing its statement, waited on it for
// milliseconds. Nothing reads that count.
void setUpEngine()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

// The statements each connection opened here keeps prepared (Database::Prepared), by text,
// which of them run now, and when each was last taken; the connection's thread alone runs them,
// close finalizes them.
struct Kept
{
    QHash<QByteArray, sqlite3_stmt *> byText;
    QSet<sqlite3_stmt *> running;
    QHash<sqlite3_stmt *, quint64> taken;
    quint64 takes = 0;
};
std::mutex keptMutex;
QHash<sqlite3 *, Kept> &kept()
{
    static auto *all = new QHash<sqlite3 *, Kept>;
    return *all;
}

// Opens a data file and brings it to its current shape; a file that cannot be is left closed.
bool openAtCurrent(const QString &connectionName, Upgrade::File kind, const QString &file,
                   bool readOnly, QString *error)
{
    if (!Database::open(connectionName, file,
                        readOnly ? Database::OpenMode::ReadOnly : Database::OpenMode::Existing,
                        error))
        return false;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (Upgrade::toCurrent(db, kind, file, !readOnly && !Database::isReadOnly(file), error))
            return true;
    }
    Database::close(connectionName);
    return false;
}

} // namespace

namespace Database {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

ShortWait::ShortWait(const QSqlDatabase &db, int ms)
    : m_handle(handleOf(db))
{
    if (m_handle)
        sqlite3_busy_timeout(m_handle, ms);
}

ShortWait::~ShortWait()
{
    if (m_handle)
        sqlite3_busy_timeout(m_handle, BusyTimeoutMs);
}

Prepared::Prepared(const QSqlDatabase &db, const QByteArray &sql)
    : m_handle(handleOf(db))
{
    if (!m_handle)
        return;
    {
        const std::lock_guard lock(keptMutex);
        const auto connection = kept().find(m_handle);
        if (connection != kept().end()) {
            sqlite3_stmt *ready = connection->byText.value(sql);
            if (ready && !connection->running.contains(ready)) {
                connection->running.insert(ready);
                connection->taken[ready] = ++connection->takes;
                m_statement = ready;
                m_kept = true;
                return;
            }
        }
    }
    if (sqlite3_prepare_v2(m_handle, sql.constData(), int(sql.size()), &m_statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return;
    }
    const std::lock_guard lock(keptMutex);
    const auto connection = kept().find(m_handle);
    if (connection == kept().end() || connection->byText.contains(sql))
        return;
    // A full connection lets go of the one it took longest ago and is not running: a read a
    // window repeats at every step stays, whatever passes once between its steps.
    if (connection->byText.size() >= KeptPerConnection) {
        auto spare = connection->byText.end();
        for (auto it = connection->byText.begin(); it != connection->byText.end(); ++it)
            if (!connection->running.contains(*it) &&
                (spare == connection->byText.end() ||
                 connection->taken.value(*it) < connection->taken.value(*spare)))
                spare = it;
        if (spare == connection->byText.end())
            return;
        connection->taken.remove(*spare);
        sqlite3_finalize(*spare);
        connection->byText.erase(spare);
    }
    connection->byText.insert(sql, m_statement);
    connection->running.insert(m_statement);
    connection->taken[m_statement] = ++connection->takes;
    m_kept = true;
}

Prepared::~Prepared()
{
    if (!m_statement)
        return;
    if (!m_kept) {
        sqlite3_finalize(m_statement);
        return;
    }
    // Reset, it holds no lock of the file until its next run.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    const std::lock_guard lock(keptMutex);
    if (const auto connection = kept().find(m_handle); connection != kept().end())
        connection->running.remove(m_statement);
}

int keptStatements(const QSqlDatabase &db)
{
    const std::lock_guard lock(keptMutex);
    return int(kept().value(handleOf(db)).byText.size());
}

QSqlDatabase main()
{
    return QSqlDatabase::database(MainConnectionName, false);
}

QSqlDatabase users()
{
    return QSqlDatabase::database(UsersConnectionName, false);
}

bool openMain(const QString &file, QString *error, bool readOnly)
{
    return openAtCurrent(MainConnectionName, Upgrade::File::Main, file, readOnly, error);
}

bool openUsers(const QString &file, QString *error, bool readOnly)
{
    return openAtCurrent(UsersConnectionName, Upgrade::File::Users, file, readOnly, error);
}

void closeMain()
{
    close(MainConnectionName);
}

void closeUsers()
{
    close(UsersConnectionName);
}

bool open(const QString &connectionName, const QString &file, OpenMode mode, QString *error)
{
    close(connectionName);
    if (mode != OpenMode::Create && !QFileInfo(file).isFile()) {
        setError(error,
                 QStringLiteral("Δεν υπάρχει το αρχείο %1").arg(QDir::toNativeSeparators(file)));
        return false;
    }
    setUpEngine();
    // Every connection's reads through a map share one map of the file.
    SharedMap::install();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        // A URI with mode=rw never creates a file that has gone missing meanwhile.
        QString uri =
            QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded);
        if (mode == OpenMode::Create)
            uri += QStringLiteral("?mode=rwc");
        else
            uri += mode == OpenMode::ReadOnly || isReadOnly(file) ? QStringLiteral("?mode=ro")
                                                                  : QStringLiteral("?mode=rw");
        db.setDatabaseName(uri);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open())
            setError(error, db.lastError().text());
        else
            ok = configure(db, error) && (mode == OpenMode::Create || holdsTables(db, file, error));
        if (ok) {
            const std::lock_guard lock(keptMutex);
            kept().insert(handleOf(db), {});
        }
    }
    if (!ok)
        close(connectionName);
    return ok;
}

bool isReadOnly(const QString &file)
{
    const QFileInfo info(file);
    // The permission bits too: root may write where nobody else may.
    return ::access(QFile::encodeName(file).constData(), W_OK) != 0 ||
           (info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)) ==
               0 ||
           ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) != 0;
}

bool isReadOnly(const QSqlDatabase &db)
{
    sqlite3 *h = handleOf(db);
    return h && sqlite3_db_readonly(h, "main") == 1;
}

FileCheck examine(const QString &file, const QStringList &tables)
{
    FileCheck c;
    if (!QFileInfo(file).isFile()) {
        c.verdict = FileCheck::Verdict::Missing;
        c.code = SQLITE_CANTOPEN;
        c.text = QStringLiteral("Δεν υπάρχει το αρχείο %1").arg(QDir::toNativeSeparators(file));
        return c;
    }
    c.readOnly = isReadOnly(file);
    // Read-write when allowed, so a journal left by a crash is rolled back rather than
    // taken for damage; nothing is written otherwise.
    setUpEngine();
    sqlite3 *h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &h,
                             c.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    QStringList found;
    if (rc == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        rc = sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st,
                                nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                found << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
    }
    if (rc != SQLITE_OK) {
        c.verdict = FileCheck::Verdict::Damaged;
        c.code = h ? sqlite3_errcode(h) : rc;
        c.text = QString::fromUtf8(h ? sqlite3_errmsg(h) : sqlite3_errstr(rc));
    }
    sqlite3_close(h);
    if (c.verdict == FileCheck::Verdict::Good) {
        for (const QString &t : tables) {
            if (!found.contains(t, Qt::CaseInsensitive)) {
                c.verdict = FileCheck::Verdict::Foreign;
                break;
            }
        }
    }
    return c;
}

void close(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        // The engine refuses to close a connection whose statements are not finalized.
        if (sqlite3 *h = handleOf(db)) {
            const std::lock_guard lock(keptMutex);
            for (sqlite3_stmt *statement : kept().take(h).byText)
                sqlite3_finalize(statement);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QString fileOf(const QSqlDatabase &db)
{
    // Opened as a file: URI (see open).
    const QUrl url(db.databaseName());
    return url.isLocalFile() ? url.toLocalFile() : db.databaseName();
}

bool configure(QSqlDatabase &db, QString *error)
{
    sqlite3 *h = handleOf(db);
    if (!h) {
        setError(error, QStringLiteral("Η σύνδεση δεν είναι SQLite"));
        return false;
    }
    if (!GreekSql::registerAll(h)) {
        setError(error, QString::fromUtf8(sqlite3_errmsg(h)));
        return false;
    }
    QSqlQuery q(db);
    // Reading the schema version is the first real read: a file that is not a database fails
    // here rather than at the first window's query.
    for (const QString &sql :
         {QStringLiteral("PRAGMA schema_version"), QStringLiteral("PRAGMA foreign_keys = OFF"),
          QStringLiteral("PRAGMA journal_mode = DELETE"),
          QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyTimeoutMs)}) {
        if (!q.exec(sql)) {
            setError(error, q.lastError().text());
            return false;
        }
    }
    // SQLite's own 2 MB cache holds little of a file of a hundred thousand cards; a memory map
    // reads pages in place of copying them, but only on a local disk: over a network file
    // system another machine's writes may not reach the map.
    // The map covers the whole file with room to grow, however large (the engine caps it at
    // its own limit, past which pages are read as before).
    QStringList tuning{QStringLiteral("PRAGMA cache_size = -%1").arg(CacheKiB)};
    if (onLocalDisk(fileOf(db)))
        tuning << QStringLiteral("PRAGMA mmap_size = %1")
                      .arg(std::max(MapBytes, QFileInfo(fileOf(db)).size() * 2));
    for (const QString &sql : std::as_const(tuning)) {
        if (!q.exec(sql)) {
            setError(error, q.lastError().text());
            return false;
        }
    }
    return true;
}

namespace {

// A job's page cache, four times the usual, and the room its changed pages may take before
// any is written to the file ahead of the commit; the cache never passes the larger of the two.
// At 100,000 cards the deletion of old appointments and calls changes some 86 MB.
constexpr int JobCacheKiB = 65536;
constexpr int JobChangesKiB = 262144;
// The import's: its changes at 100,000 cards (some 220 MB of index entries) would take more
// than a job's memory, so they spill in a few large steps rather than at every full cache,
// each step one wait for the journal's sync.
constexpr int BoundedCacheKiB = 16384;
constexpr int BoundedChangesKiB = 65536;

void keepChanges(const QSqlDatabase &db, int cacheKiB, int changesKiB)
{
    const auto page =
        Store::oneValue<qint64>(db, QStringLiteral("PRAGMA page_size"), {}, SqlValue::toInt);
    const qint64 pageSize = page.value.value_or(0) > 0 ? *page.value : 4096;
    QSqlQuery q(db);
    for (const QString &sql :
         {QStringLiteral("PRAGMA cache_size = -%1").arg(cacheKiB),
          QStringLiteral("PRAGMA cache_spill = %1").arg(qint64(changesKiB) * 1024 / pageSize),
          // The engine also reads that count as a yes or no through its lowest byte, so a
          // count that is a multiple of 256 turned spilling off and held every changed page.
          QStringLiteral("PRAGMA cache_spill = ON"),
          // Read through the cache rather than a map: the map's pages are undone page by page
          // when the connection closes, which took 20-55 ms after a Cancel, and a job runs no
          // slower without it.
          QStringLiteral("PRAGMA mmap_size = 0")})
        q.exec(sql);
}

} // namespace

void holdChangesInMemory(const QSqlDatabase &db)
{
    keepChanges(db, JobCacheKiB, JobChangesKiB);
}

void spillChangesInBounds(const QSqlDatabase &db)
{
    keepChanges(db, BoundedCacheKiB, BoundedChangesKiB);
}

bool execScript(QSqlDatabase &db, const QString &sql, QString *error)
{
    sqlite3 *h = handleOf(db);
    if (!h) {
        setError(error, QStringLiteral("Η σύνδεση δεν είναι SQLite"));
        return false;
    }
    char *message = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_exec(h, utf8.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        setError(error, QString::fromUtf8(message ? message : sqlite3_errmsg(h)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

QString templateFolder()
{
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        // installed: <prefix>/bin/kordalin -> <prefix>/share/kordalin;
        // build tree: build/src/app/kordalin, build/tests/<x>/tst_* -> build/share/kordalin
        candidates << dir + QStringLiteral("/../share/kordalin")
                   << dir + QStringLiteral("/../../share/kordalin");
    }
#ifdef KORDALIN_INSTALL_SHARE
    candidates << QStringLiteral(KORDALIN_INSTALL_SHARE);
#endif
#ifdef KORDALIN_BUILD_SHARE
    candidates << QStringLiteral(KORDALIN_BUILD_SHARE);
#endif
    for (const QString &c : std::as_const(candidates)) {
        if (!findFile(c, MainFileName).isEmpty() && !findFile(c, UsersFileName).isEmpty())
            return QDir::cleanPath(c);
    }
    return {};
}

bool seedFolder(const QString &folder, QString *error)
{
    const QString from = templateFolder();
    if (from.isEmpty()) {
        setError(error, QStringLiteral("Δεν βρέθηκαν τα αρχεία %1 και %2 του προγράμματος")
                            .arg(MainFileName, UsersFileName));
        return false;
    }
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("Δεν ήταν δυνατή η δημιουργία του φακέλου %1")
                            .arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    // A first start killed between its copies and their renames left them behind: our own
    // temporary files whose copy no longer runs go first, before they can make the disk look
    // full. Earlier versions named them without an owner: theirs go once older than any
    // seeding takes.
    (void)FileWrite::sweep(folder);
    static const QRegularExpression unowned(QStringLiteral("^\\.(%1|%2)\\.[0-9a-z]+\\.tmp$")
                                                .arg(QRegularExpression::escape(MainFileName),
                                                     QRegularExpression::escape(UsersFileName)),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort))
        if (unowned.match(f.fileName()).hasMatch() && f.lastModified().secsTo(ui().now()) > 600)
            (void)FileWrite::remove(f.absoluteFilePath());
    // Both copies are written whole before either takes its name.
    std::vector<std::unique_ptr<FileWrite::Staged>> copies;
    for (const QString &name : {MainFileName, UsersFileName}) {
        if (!findFile(folder, name).isEmpty())
            continue;
        const QString source = findFile(from, name);
        const QString target = QDir(folder).filePath(name);
        QFile in(source);
        QString failure;
        if (!in.open(QIODevice::ReadOnly)) {
            failure = SystemMessage::greek(in.errorString(), SystemMessage::Area::Data);
        } else {
            copies.push_back(std::make_unique<FileWrite::Staged>(target));
            failure = copies.back()->write(in.readAll());
        }
        if (!failure.isEmpty()) {
            setError(error, QStringLiteral("Δεν ήταν δυνατή η αντιγραφή του %1 στο %2\r\n%3")
                                .arg(QDir::toNativeSeparators(source),
                                     QDir::toNativeSeparators(target), failure));
            return false;
        }
    }
    for (const auto &copy : copies) {
        if (const QString failure = copy->commit(); !failure.isEmpty()) {
            setError(error, QStringLiteral("Δεν ήταν δυνατή η αντιγραφή στο %1\r\n%2")
                                .arg(QDir::toNativeSeparators(copy->target()), failure));
            return false;
        }
    }
    return true;
}

QString findFile(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    if (QFileInfo(dir.filePath(name)).isFile())
        return QDir::cleanPath(dir.absoluteFilePath(name));
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return QDir::cleanPath(dir.absoluteFilePath(e));
    }
    return {};
}

QString likeEscaped(const QString &userText)
{
    QString out;
    out.reserve(userText.size());
    for (QChar c : userText) {
        if (c == QLatin1Char(LikeEscape) || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out.append(QLatin1Char(LikeEscape));
        out.append(c);
    }
    return out;
}

QString likePrefix(const QString &userText)
{
    return likeEscaped(userText) + QLatin1Char('%');
}

QString likeContains(const QString &userText)
{
    return QLatin1Char('%') + likeEscaped(userText) + QLatin1Char('%');
}

QString insertSql(const QString &table, const QStringList &columns)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(table), quotedList(columns),
             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

QString updateSql(const QString &table, const QStringList &columns, const QString &key)
{
    QStringList sets;
    for (const QString &c : columns)
        sets << quoted(c) + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
        .arg(quoted(table), sets.join(QStringLiteral(", ")), quoted(key));
}

QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString quotedList(const QStringList &identifiers)
{
    QStringList out;
    for (const QString &i : identifiers)
        out << quoted(i);
    return out.join(QStringLiteral(", "));
}

} // namespace Database
