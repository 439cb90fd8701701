#include "history/HistoryStore.h"

#include "data/Database.h"
#include "data/SqlValue.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace HistoryStore {

// Every column a save writes, in the order of savedValues().
QStringList savedColumns()
{
    return {History::Reason, History::S1,     History::S2,    History::N1,   History::N2,
            History::N3,     History::N4,     History::Notes, History::Date, History::CodeCards,
            History::Debit,  History::Credit, History::Photo};
}

QVariantList savedValues(const History::Record &m)
{
    return {SqlValue::text(m.reason), SqlValue::text(m.s1), SqlValue::text(m.s2), m.n[0], m.n[1],
            m.n[2], m.n[3], SqlValue::text(m.notes), SqlValue::date(m.date), m.codeCards, m.debit,
            m.credit,
            // An empty picture is stored as empty, never as Null.
            m.photo.isNull() ? QByteArray("") : m.photo};
}

Store::Result<History::Record> movement(const QSqlDatabase &db, qint64 aa)
{
    QSqlQuery q(db);
    if (!Store::exec(q,
                     QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                         .arg(Database::quoted(History::Table), Database::quoted(History::Aa)),
                     {aa}))
        return Store::failure<History::Record>(q);
    if (!q.next())
        return Store::none<History::Record>();
    return Store::success(History::read(q.record()));
}

Store::Result<qint64> save(const QSqlDatabase &db, const History::Record &m)
{
    QSqlQuery q(db);
    const bool added = m.aa == 0;
    const QString sql = added ? Database::insertSql(History::Table, savedColumns())
                              : Database::updateSql(History::Table, savedColumns(), History::Aa);
    QVariantList bound = savedValues(m);
    if (!added)
        bound << m.aa;
    if (!Store::exec(q, sql, bound))
        return Store::failure<qint64>(q);
    if (added)
        return Store::success(q.lastInsertId().toLongLong());
    if (q.numRowsAffected() == 1)
        return Store::success(m.aa);
    return Store::none<qint64>();
}

RowMerge::Outcome update(const QSqlDatabase &db, qint64 aa, const QVariantList &before,
                         const QVariantList &mine, const QList<bool> &changed)
{
    return RowMerge::saveStored(
        db, {History::Table, History::Aa, aa, savedColumns()}, before, mine, changed,
        [&] { return movement(db, aa); }, savedValues);
}

} // namespace HistoryStore
