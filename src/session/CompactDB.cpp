#include "session/CompactDB.h"

#include "data/Database.h"
#include "data/EngineHandle.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"
#include "kit/OffThread.h"
#include "platform/FileWrite.h"
#include "platform/GreekLocale.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"
#include "session/DataFolderLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace CompactDB {

namespace {

std::function<QString(Step)> g_hook;

const QString kWork = QStringLiteral("CompactDB");
const QString kCheck = QStringLiteral("CompactDBCheck");

const QString kChecking = QStringLiteral("Έλεγχος του αρχείου...");
const QString kBackingUp = QStringLiteral("Αντίγραφο ασφαλείας...");
const QString kCompacting = QStringLiteral("Συμπίεση του αρχείου...");
const QString kVerifying = QStringLiteral("Επαλήθευση του αρχείου...");
const QString kCopy = QStringLiteral("CompactDBCopy");
// Said in the progress window from the step after which a stop would leave less than it found.
const QString kNoStopChange = QStringLiteral("η διαγραφή δεν σταματά πια: τελειώνει σε λίγο");
const QString kNoStopCompaction = QStringLiteral("η συμπίεση δεν σταματά πια: τελειώνει σε λίγο");

// Pages the compaction writes between two looks at the Cancel: a megabyte or so, a few
// milliseconds.
constexpr int PagesPerStep = 256;

struct Failure
{
    QString code;
    QString text;
    bool damaged = false; // the engine found the file not whole
};

// Runs the hook of a step; true when the step may go on.
bool allowed(Step step, Failure &f)
{
    if (!g_hook)
        return true;
    const QString refused = g_hook(step);
    if (refused.isEmpty())
        return true;
    f = {QStringLiteral("-1"), refused};
    return false;
}

Failure sqlFailure(const QSqlError &e)
{
    const int code = e.nativeErrorCode().toInt() & 0xff;
    return {e.nativeErrorCode().isEmpty() ? QStringLiteral("-1") : e.nativeErrorCode(),
            e.databaseText().isEmpty() ? e.text() : e.databaseText(),
            code == SQLITE_CORRUPT || code == SQLITE_NOTADB};
}

Failure osFailure(int err)
{
    return {QString::number(err), QString::fromLocal8Bit(std::strerror(err))};
}

bool osStep(int err, Failure &f)
{
    if (err != 0)
        f = osFailure(err);
    return err == 0;
}

// A file nobody may write stays as it is: compacting it would make it writable again.
bool writable(const QString &path, Failure &f)
{
    const QFileInfo info(path);
    const bool fileOk =
        ::access(QFile::encodeName(path).constData(), W_OK) == 0 &&
        (info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)) != 0;
    if (!fileOk) {
        f = {QString::number(EACCES), QStringLiteral("Το αρχείο %1 είναι μόνο για ανάγνωση")
                                          .arg(QDir::toNativeSeparators(path))};
        return false;
    }
    if (::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) != 0) {
        f = {QString::number(EACCES), QStringLiteral("Ο φάκελος %1 είναι μόνο για ανάγνωση")
                                          .arg(QDir::toNativeSeparators(info.absolutePath()))};
        return false;
    }
    return true;
}

// A connection of the job's own, on its thread, closed when it goes.
class Connection
{
public:
    explicit Connection(QString name)
        : m_name(std::move(name))
    {
    }
    ~Connection() { Database::close(m_name); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool open(const QString &path, Failure &f)
    {
        QString error;
        if (Database::open(m_name, path, Database::OpenMode::Existing, &error))
            return true;
        f = {QStringLiteral("-1"), error};
        return false;
    }
    [[nodiscard]] QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    bool run(const QString &sql, const QVariantList &values, Failure &f) const
    {
        QSqlQuery q(db());
        if (Store::exec(q, sql, values))
            return true;
        f = sqlFailure(q.lastError());
        return false;
    }

    // The lines of PRAGMA integrity_check other than "ok": the one read of the engine's check.
    bool problems(QStringList &lines, Failure &f) const
    {
        QSqlQuery q(db());
        if (!Store::exec(q, QStringLiteral("PRAGMA integrity_check"))) {
            f = sqlFailure(q.lastError());
            return false;
        }
        lines.clear();
        const auto read =
            Store::eachRow(q, Store::oneColumn(SqlValue::toText), [&lines](const QString &line) {
                if (line != QLatin1String("ok"))
                    lines << line;
                return true;
            });
        if (!read.ok()) {
            f = sqlFailure(q.lastError());
            return false;
        }
        return true;
    }

    // Holds the file's exclusive lock from the first check to the end of the compaction: a
    // write from anybody else in between is refused, never lost.
    bool take(const QString &path, Failure &f)
    {
        if (!open(path, f))
            return false;
        for (const char *sql : {"PRAGMA busy_timeout = 1000", "PRAGMA locking_mode = EXCLUSIVE",
                                "BEGIN EXCLUSIVE", "COMMIT"}) {
            if (!run(QString::fromLatin1(sql), {}, f))
                return false;
        }
        return true;
    }

private:
    QString m_name;
};

// What the window hands the job: everything made beforehand on its thread.
struct Plan
{
    QString path;
    Change change;
    QDateTime now;
};

// What the job leaves for the window.
struct Outcome
{
    bool done = false;
    bool stopped = false; // stopped by the user before anything changed
    bool changed = false; // the file changed: the change committed or the compaction done
    bool changeFailed = false;
    Failure failure;
    QStringList mended;       // indexes found out of order
    QString kept;             // this run's backup
    bool madeFolder = false;  // this run made the backups folder
    bool stopRefused = false; // the user asked to stop once the run could no longer
};

// Names sort in the order written: base-yyyyMMdd-HHmmss-NN.mdb, NN counting on within a second.
QString backupName(const Plan &plan, const QDir &folder)
{
    const QString prefix = QFileInfo(plan.path).completeBaseName() + QLatin1Char('-') +
                           plan.now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('-');
    int last = 0;
    for (const QString &name :
         folder.entryList({prefix + QStringLiteral("*.mdb")}, QDir::Files, QDir::Name))
        last = std::max(last, name.mid(prefix.size()).chopped(4).toInt());
    return folder.filePath(prefix +
                           QStringLiteral("%1.mdb").arg(last + 1, 2, 10, QLatin1Char('0')));
}

// A tool that wrote without the program's GREEK collation (or with one of its own) leaves
// indexes in another order, and look-ups through them miss rows; rebuilding them mends that.
// Any other fault means the file is damaged.
bool mendable(const QStringList &problems, QStringList &mended, Failure &f)
{
    static const QRegularExpression index(QStringLiteral("\\bindex (\\S+)"));
    for (const QString &p : problems) {
        const QRegularExpressionMatch m = index.match(p);
        if (!m.hasMatch()) {
            f = {QStringLiteral("-1"), problems.join(QLatin1Char('\n')), true};
            return false;
        }
        if (!mended.contains(m.captured(1)))
            mended << m.captured(1);
    }
    return true;
}

// The copy beside the file, mended as the file will be and checked whole; the engine writes
// only into a new file, made first with the file's rights so the copy is private from its first
// byte.
bool writeCopy(const Connection &work, const Plan &plan, const QStringList &mended,
               OffThread::StatementBreak &breaker, Failure &f)
{
    const QString copy = BackupPath(plan.path);
    // A copy left by an interrupted run goes first.
    if (QFile old(copy); QFileInfo::exists(copy) && !old.remove()) {
        f = {QStringLiteral("-1"), old.errorString()};
        return false;
    }
    if (!allowed(Step::Copy, f) || !osStep(FileWrite::createLike(copy, plan.path), f))
        return false;
    bool ok = work.run(QStringLiteral("VACUUM INTO ?"), {copy}, f);
    if (ok) {
        Connection check(kCheck);
        QStringList problems;
        ok = check.open(copy, f);
        // The copy's check is as long as the file's: a Cancel breaks it off too.
        if (ok)
            breaker.hold(check.db());
        ok = ok && (mended.isEmpty() || check.run(QStringLiteral("REINDEX"), {}, f)) &&
             allowed(Step::Check, f) && check.problems(problems, f);
        breaker.release(check.db());
        if (ok && !problems.isEmpty()) {
            f = {QStringLiteral("-1"), problems.join(QLatin1Char('\n'))};
            ok = false;
        }
    }
    ok = ok && osStep(FileWrite::sync(copy), f);
    // A copy as large as the file takes the disk a while to free: not on a Cancel's way.
    if (!ok)
        FileWrite::removeLater({copy});
    return ok;
}

// The checked copy moves into the backups folder; the old ones are thinned out only once the
// run has changed the file.
bool keepCopy(const Plan &plan, Outcome &out, Failure &f)
{
    const QString copy = BackupPath(plan.path);
    const QString folder = BackupFolder(plan.path);
    out.madeFolder = !QFileInfo::exists(folder);
    if (const QString error = FileWrite::makeFolder(folder); !error.isEmpty()) {
        f = {QStringLiteral("-1"), error};
        QFile::remove(copy);
        return false;
    }
    // A folder made by an older version, open to every user, is narrowed too.
    const QString target = backupName(plan, QDir(folder));
    if (!osStep(FileWrite::narrowFolderLike(folder, plan.path), f) ||
        !osStep(FileWrite::move(copy, target), f)) {
        QFile::remove(copy);
        return false;
    }
    out.kept = target;
    return true;
}

// The change in one transaction; a Cancel breaks it off, or is heard between its statements,
// and it is rolled back. Only its commit and what follows it can no longer stop.
bool change(const Connection &work, const Change &change, OffThread::Job &job, Outcome &out,
            Failure &f)
{
    Store::Transaction tr(work.db());
    if (!tr.open()) {
        f = {QStringLiteral("-1"), tr.error()};
        return false;
    }
    if (!allowed(Step::Change, f)) {
        out.changeFailed = true;
        return false;
    }
    const QString error = change.run(work.db(), [&job] { return job.stopAsked(); });
    if (job.stopAsked())
        return false;
    if (!error.isEmpty()) {
        f = {QStringLiteral("-1"), error};
        out.changeFailed = true;
        return false;
    }
    if (!job.pastReturn(kNoStopChange))
        return false;
    if (!tr.commit()) {
        f = {QStringLiteral("-1"), tr.error()};
        out.changeFailed = true;
        return false;
    }
    return true;
}

// The file takes the checked copy's pages (the copy is the file compacted and mended) through
// the engine's backup, a few pages at a time in one transaction of the file's: a Cancel between
// two steps rolls the file back to what it was. Only the last step, which commits, cannot stop.
bool replaceFromCopy(const Connection &work, const QString &copy, OffThread::Job &job, Failure &f)
{
    Connection source(kCopy);
    QString error;
    if (!Database::open(kCopy, copy, Database::OpenMode::ReadOnly, &error)) {
        f = {QStringLiteral("-1"), error};
        return false;
    }
    sqlite3 *to = Database::handleOf(work.db());
    sqlite3_backup *backup =
        sqlite3_backup_init(to, "main", Database::handleOf(source.db()), "main");
    if (!backup) {
        f = {QString::number(sqlite3_errcode(to)), QString::fromUtf8(sqlite3_errmsg(to))};
        return false;
    }
    // Nothing copied yet: the counts are known after it.
    int rc = sqlite3_backup_step(backup, 0);
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        const int total = sqlite3_backup_pagecount(backup);
        const int left = sqlite3_backup_remaining(backup);
        job.progress(total - left, total, kCompacting);
        if (job.stopAsked() || (left <= PagesPerStep && !job.pastReturn(kNoStopCompaction)))
            break;
        rc = sqlite3_backup_step(backup, PagesPerStep);
    }
    // Before the last step this rolls the file back.
    const int finished = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE && finished == SQLITE_OK)
        return true;
    if (job.stopAsked())
        return false;
    const int code = rc == SQLITE_DONE ? finished : rc;
    f = {QString::number(code), QString::fromUtf8(sqlite3_errstr(code)),
         (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB};
    return false;
}

// Everything the job does, on its own thread. The file is as it was unless out.changed; then
// the run goes on to its end whatever the user asks meanwhile.
void runJob(const Plan &plan, OffThread::Job &job, OffThread::StatementBreak &breaker, Outcome &out)
{
    Failure &f = out.failure;
    Connection work(kWork);
    // Let go before the connection closes.
    const std::unique_ptr<OffThread::StatementBreak, void (*)(OffThread::StatementBreak *)> release(
        &breaker, [](OffThread::StatementBreak *b) { b->release(); });
    const auto goOn = [&](bool ok) {
        if (!out.changed && job.stopAsked())
            out.stopped = true;
        return ok && !out.stopped;
    };
    const auto changedForGood = [&] {
        breaker.release();
        out.changed = true;
    };

    // What an earlier run stopped just before the program ended left to remove.
    (void)FileWrite::sweep(QFileInfo(plan.path).absolutePath());
    (void)FileWrite::sweep(BackupFolder(plan.path));
    job.step(kChecking);
    bool ok = work.take(plan.path, f);
    if (ok)
        breaker.hold(work.db());
    QStringList problems;
    ok = goOn(ok && work.problems(problems, f) && mendable(problems, out.mended, f));
    if (ok) {
        job.step(kBackingUp);
        ok = goOn(writeCopy(work, plan, out.mended, breaker, f) && keepCopy(plan, out, f));
    }
    if (ok && plan.change.run) {
        job.step(plan.change.heading);
        ok = change(work, plan.change, job, out, f);
        // Once committed it stays, whenever the Cancel came.
        if (ok)
            changedForGood();
        ok = goOn(ok);
    }
    if (ok) {
        job.step(kCompacting);
        // After a change the file is compacted whole (it is small by then); otherwise it takes
        // the copy, which is the file compacted.
        ok = allowed(Step::Replace, f) && (out.changed ? work.run(QStringLiteral("VACUUM"), {}, f)
                                                       : replaceFromCopy(work, out.kept, job, f));
        if (ok)
            changedForGood();
        ok = goOn(ok);
    }
    if (ok) {
        // The compaction copies indexes as they are: those out of order are rebuilt after it.
        // Fresh statistics (from a sample of each index, so it stays quick) let the planner
        // choose the narrowest index of a search.
        job.step(kVerifying);
        ok = (out.mended.isEmpty() || work.run(QStringLiteral("REINDEX"), {}, f)) &&
             work.run(QStringLiteral("PRAGMA analysis_limit = 1000"), {}, f) &&
             work.run(QStringLiteral("ANALYZE"), {}, f) && work.problems(problems, f);
        if (ok && !problems.isEmpty()) {
            f = {QStringLiteral("-1"), problems.join(QLatin1Char('\n'))};
            ok = false;
        }
    }
    if (out.changed) {
        QStringList all = Backups(plan.path);
        while (all.size() > BackupsKept)
            QFile::remove(all.takeFirst());
    } else {
        // Nothing changed: the backups folder goes back to what it was, freed off the job's end.
        QStringList dropped;
        if (!out.kept.isEmpty())
            dropped << out.kept;
        if (out.madeFolder)
            dropped << BackupFolder(plan.path);
        FileWrite::removeLater(dropped);
    }
    out.done = ok;
    out.stopRefused = job.stopRefused();
}

// The backups, newest first, each with the time it was written.
QString backupList(const QString &path)
{
    QStringList lines;
    const QStringList all = Backups(path);
    const int stamp = int(QFileInfo(path).completeBaseName().size()) + 1;
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        const QFileInfo info(*it);
        QDateTime written = QDateTime::fromString(info.fileName().mid(stamp, 15),
                                                  QStringLiteral("yyyyMMdd-HHmmss"));
        if (!written.isValid())
            written = info.lastModified();
        lines << info.fileName() + QStringLiteral("   ") +
                     written.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return lines.join(QStringLiteral("\r\n"));
}

Report failureReport(const Failure &f, const QString &path)
{
    const QString title = QStringLiteral("Πρόβλημα Στη Συντήρηση Τησ Βάσης");
    // Said in Greek with what to do; no engine number or English of its own.
    if (!f.damaged && SystemMessage::classify(f.text) == SystemMessage::Failure::Busy)
        return {false,
                QStringLiteral("Το αρχείο δεδομένων το χρησιμοποιεί αυτή τη στιγμή άλλο "
                               "πρόγραμμα ή άλλο αντίγραφο του προγράμματος, γι' αυτό η "
                               "συντήρηση δεν έγινε και το αρχείο έμεινε όπως ήταν.\r\nΚλείστε "
                               "ό,τι άλλο έχει ανοιχτό το αρχείο και δοκιμάστε ξανά."),
                title,
                true,
                false,
                {}};
    if (!f.damaged)
        return {false, SystemMessage::greek(f.text, SystemMessage::Area::Data), title, true, false,
                {}};
    const QString folder = QDir::toNativeSeparators(BackupFolder(path));
    const QString backups = backupList(path);
    return {false,
            QStringLiteral("Το αρχείο %1 είναι κατεστραμμένο. Η συντήρηση σταμάτησε και δεν "
                           "άλλαξε τίποτα στο αρχείο.")
                    .arg(QDir::toNativeSeparators(path)) +
                (backups.isEmpty()
                     ? QStringLiteral("\r\n\r\nΣτον φάκελο %1 δεν υπάρχει αντίγραφο ασφαλείας.")
                           .arg(folder)
                     : QStringLiteral("\r\n\r\nΤα τελευταία αντίγραφα ασφαλείας είναι στον "
                                      "φάκελο %1:\r\n%2")
                           .arg(folder, backups)) +
                QStringLiteral("\r\n\r\nΠώς επαναφέρεται ένα αντίγραφο το λέει η Βοήθεια, "
                               "στη «Συντήρηση και αντίγραφα ασφαλείας»."),
            title,
            true,
            false,
            {}};
}

} // namespace

QString FormatSize(qint64 bytes)
{
    // "0.00": the decimal comma, no thousands separator.
    QLocale l = GreekLocale::locale();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    constexpr double kb = 1024.0;
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" bytes");
    if (bytes < 1048576)
        return l.toString(bytes / kb, 'f', 2) + QStringLiteral(" KB");
    if (bytes < 1073741824)
        return l.toString(bytes / (kb * kb), 'f', 2) + QStringLiteral(" MB");
    return l.toString(bytes / (kb * kb * kb), 'f', 2) + QStringLiteral(" GB");
}

QString FormatFileSize(const QString &path)
{
    return FormatSize(QFileInfo(path).size());
}

QString BackupPath(const QString &path)
{
    QString base = path;
    if (base.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("Backup.mdb");
}

QString BackupFolder(const QString &path)
{
    return QFileInfo(path).absoluteDir().filePath(QStringLiteral("backups"));
}

QStringList Backups(const QString &path)
{
    const QDir folder(BackupFolder(path));
    QStringList out;
    for (const QString &name :
         folder.entryList({QFileInfo(path).completeBaseName() + QStringLiteral("-*.mdb")},
                          QDir::Files, QDir::Name))
        out << folder.filePath(name);
    return out;
}

namespace {

// What a run that reached its end has to say.
Report finished(const QString &path, const QString &before, const Outcome &out)
{
    if (out.stopped)
        return {false, {}, {}, false, true, {}};
    if (!out.done) {
        Report report = failureReport(out.failure, path);
        if (out.changeFailed)
            report.changeError = out.failure.text;
        return report;
    }
    // A Cancel that came too late to stop anything is answered, never met with plain success.
    const QString late =
        out.stopRefused
            ? QStringLiteral("Η Ακύρωση ήρθε όταν η συντήρηση δεν μπορούσε πια να σταματήσει "
                             "χωρίς να αφήσει το αρχείο μισό, γι' αυτό ολοκληρώθηκε.\r\n\r\n")
            : QString();
    return {true,
            late + QStringLiteral("Η συντήρηση της ") + path.toUpper() +
                QStringLiteral(" έγινε επιτυχώς!\r\n\r\nΜέγεθος Πριν την Συντήρηση:\t") + before +
                QStringLiteral("\r\nΜέγεθος μετά την Συντήρηση:\t") + FormatFileSize(path) +
                (out.mended.isEmpty()
                     ? QString()
                     : QStringLiteral("\r\n\r\nΤα ευρετήρια %1 ήταν σε λάθος σειρά (γραμμένα "
                                      "από άλλο πρόγραμμα) και ξαναφτιάχτηκαν.")
                           .arg(out.mended.join(QStringLiteral(", ")))),
            out.stopRefused ? QStringLiteral("Η Συντήρηση ολοκληρώθηκε παρά την Ακύρωση")
                            : QStringLiteral("Η Συντήρηση τελείωσε επιτυχώς"),
            false,
            false,
            {}};
}

} // namespace

bool Compact(QObject *owner, const QString &path, const Change &change,
             std::function<void(const Report &)> then)
{
    Failure f;
    if (!QFileInfo(path).isFile()) {
        then(failureReport(osFailure(ENOENT), path));
        return false;
    }
    if (!writable(path, f)) {
        then(failureReport(f, path));
        return false;
    }
    // The folder is this copy's alone from here to the run's end.
    auto alone = std::make_shared<DataFolderLock::Alone>(QFileInfo(path).absolutePath());
    if (!alone->ok()) {
        then(failureReport({QString::number(EWOULDBLOCK), OpenElsewhere}, path));
        return false;
    }
    const QString before = FormatFileSize(path);
    const Plan plan{path, change, ui().now()};
    auto out = std::make_shared<Outcome>();
    auto breaker = std::make_shared<OffThread::StatementBreak>();
    const bool started = OffThread::start(
        owner, {kChecking, true, [breaker] { breaker->breakOff(); }, true},
        [plan, out, breaker](OffThread::Job &job) { runJob(plan, job, *breaker, *out); },
        [alone, path, before, out, then](const OffThread::Ended &) mutable {
            alone.reset();
            then(finished(path, before, *out));
        });
    if (!started) {
        // Another job runs: nothing done, nothing to say.
        then({false, {}, {}, false, true, {}});
        return false;
    }
    return true;
}

bool CompactAndBackup(QObject *owner, const QString &path, std::function<void(bool ok)> then)
{
    return Compact(owner, path, {}, [then = std::move(then)](const Report &report) {
        Show(report);
        if (then)
            then(report.ok);
    });
}

void Show(const Report &report)
{
    if (report.text.isEmpty())
        return;
    Ui::msg(report.text, MsgButtons::Ok, report.critical ? MsgIcon::Critical : MsgIcon::Information,
            report.title);
}

void RemoveLeftOver(const QString &path)
{
    const QString copy = BackupPath(path);
    if (QFileInfo::exists(copy))
        QFile::remove(copy);
}

void setStepHook(std::function<QString(Step)> hook)
{
    g_hook = std::move(hook);
}

} // namespace CompactDB
