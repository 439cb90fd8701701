#include "transfer/ContactsRecovery.h"

#include "data/ContactsIntent.h"
#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"
#include "platform/FileWrite.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

namespace ContactsRecovery {

namespace {

struct Row
{
    qint64 rowid = 0;
    QString owner;
    ContactsFolder::Step step;
};

QString table()
{
    return Database::quoted(ContactsIntent::Table);
}

} // namespace

Store::Result<Store::Done> record(const QSqlDatabase &db, const QString &owner,
                                  const QList<ContactsFolder::Step> &steps,
                                  const std::function<bool(qint64, qint64)> &goOn)
{
    QSqlQuery q(db);
    if (!q.prepare(Database::insertSql(ContactsIntent::Table, ContactsIntent::columns())))
        return Store::failure<Store::Done>(q);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // A stop looked at every so many rows: each is a few microseconds.
        if (goOn && i % 256 == 0 && !goOn(i, steps.size()))
            return Store::failure<Store::Done>(ContactsFolder::stoppedText());
        q.addBindValue(owner);
        q.addBindValue(steps.at(i).temp);
        q.addBindValue(steps.at(i).target);
        if (!q.exec())
            return Store::failure<Store::Done>(q);
    }
    return Store::success(Store::Done{});
}

Store::Result<Store::Done> forget(const QSqlDatabase &db, const QString &owner)
{
    QSqlQuery q(db);
    if (!Store::exec(q,
                     QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                         .arg(table(), Database::quoted(ContactsIntent::Owner)),
                     {owner}))
        return Store::failure<Store::Done>(q);
    return Store::success(Store::Done{});
}

namespace {

// The rows a stopped finish() has done, the first to the one of that rowid.
Store::Result<Store::Done> forgetUpTo(const QSqlDatabase &db, qint64 rowid)
{
    QSqlQuery q(db);
    if (!Store::exec(q, QStringLiteral("DELETE FROM %1 WHERE rowid <= ?").arg(table()), {rowid}))
        return Store::failure<Store::Done>(q);
    return Store::success(Store::Done{});
}

} // namespace

Store::Result<bool> anyLeft(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!Store::exec(q, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table())))
        return Store::failure<bool>(q);
    return Store::success(q.next());
}

Store::Result<qint64> finish(const QSqlDatabase &db, const GoOn &goOn)
{
    static const Store::Columns<Row> columns{
        Store::integer(QStringLiteral("rowid"), &Row::rowid),
        Store::text(Database::quoted(ContactsIntent::Owner), &Row::owner),
        {Database::quoted(ContactsIntent::Temp),
         [](Row &r, const QVariant &v) { r.step.temp = SqlValue::toText(v); }},
        {Database::quoted(ContactsIntent::Target),
         [](Row &r, const QVariant &v) { r.step.target = SqlValue::toText(v); }}};
    const auto rows = Store::rows<Row>(
        db,
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(Store::selectList(columns), table()),
        {}, [](const Store::Cells &cells) { return Store::readRow(cells, columns); });
    if (!rows.ok())
        return Store::failure<qint64>(rows.error);
    // Ours (an earlier job of this run that could not end its work) or of a copy that is gone.
    QSet<QString> finished;
    QSet<QString> running;
    for (const Row &r : *rows.value) {
        if (finished.contains(r.owner) || running.contains(r.owner))
            continue;
        if (FileWrite::markOwn(r.owner) || FileWrite::markGone(r.owner))
            finished << r.owner;
        else
            running << r.owner;
    }
    if (!running.isEmpty())
        return Store::failure<qint64>(
            QStringLiteral("Ένα άλλο αντίγραφο του προγράμματος (σε αυτόν ή σε άλλον "
                           "υπολογιστή) δεν έχει τελειώσει μια εξαγωγή στον φάκελο των επαφών· "
                           "θα την τελειώσει το ίδιο, ή η επόμενη εκκίνησή του σε εκείνον τον "
                           "υπολογιστή. Δοκιμάστε ξανά αργότερα."));
    QStringList failed;
    QSet<QString> folders;
    QSet<QString> staging;
    const qint64 total = rows.value->size();
    qint64 done = 0;
    // Each folder's entries to the disk: once, after its last step, and before any row that
    // says the step is done goes.
    const auto flushed = [&] {
        for (const QString &folder : std::as_const(folders))
            if (const int e = FileWrite::flushFolder(folder); e != 0)
                failed << FileWrite::reason(e) + QStringLiteral(": ") + folder;
        return failed.isEmpty();
    };
    const auto later = FileWrite::Staged::Flush::Later;
    for (const Row &r : *rows.value) {
        // A stop between two steps: the steps done are flushed and forgotten, the rest kept
        // for the next start, import or export.
        if (goOn && !goOn(done, total)) {
            if (!flushed())
                break;
            if (done > 0)
                if (const auto forgot = forgetUpTo(db, rows.value->at(done - 1).rowid);
                    !forgot.ok())
                    return Store::failure<qint64>(forgot.error);
            return Store::failure<qint64>(ContactsFolder::stoppedText());
        }
        const QString &target = r.step.target;
        folders << QFileInfo(target).absolutePath();
        QString error;
        if (r.step.temp.isEmpty()) {
            error = FileWrite::remove(target, later);
        } else {
            staging << QFileInfo(r.step.temp).absolutePath();
            // Moved already when only the record is left.
            if (QFileInfo::exists(r.step.temp))
                if (const int e = FileWrite::move(r.step.temp, target, later); e != 0)
                    error = FileWrite::reason(e);
        }
        if (!error.isEmpty())
            failed << error + QStringLiteral(": ") + target;
        ++done;
    }
    if (failed.isEmpty())
        (void)flushed();
    if (goOn)
        (void)goOn(done, total);
    if (!failed.isEmpty())
        return Store::failure<qint64>(
            QStringLiteral("Δεν ολοκληρώθηκε η εξαγωγή που είχε διακοπεί:\n") +
            failed.join(QLatin1Char('\n')));
    for (const QString &owner : std::as_const(finished))
        if (const auto forgot = forget(db, owner); !forgot.ok())
            return Store::failure<qint64>(forgot.error);
    // What the runs staged is in place: their staging folders go, with anything a failed
    // step of theirs left.
    for (const QString &folder : std::as_const(staging))
        FileWrite::dropStagingLater(folder);
    for (const QString &folder : std::as_const(folders))
        (void)FileWrite::sweep(folder);
    return Store::success(done);
}

} // namespace ContactsRecovery
