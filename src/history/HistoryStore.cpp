#include "history/HistoryStore.h"

#include "data/Database.h"
#include "data/SqlValue.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace HistoryStore {

namespace {

void setError(const QSqlQuery &q, QString *error)
{
    if (!error)
        return;
    *error = q.lastError().text();
    if (error->trimmed().isEmpty())
        *error = QStringLiteral("SQL error");
}

QStringList quotedAll(const QStringList &names)
{
    QStringList q;
    for (const QString &n : names)
        q << Database::quoted(n);
    return q;
}

// Every column a save writes, in the order of values().
QStringList savedColumns()
{
    return {History::Reason, History::S1,     History::S2,    History::N1,   History::N2,
            History::N3,     History::N4,     History::Notes, History::Date, History::CodeCards,
            History::Debit,  History::Credit, History::Photo};
}

QVariantList values(const History::Record &m)
{
    return {SqlValue::text(m.reason), SqlValue::text(m.s1), SqlValue::text(m.s2), m.n[0], m.n[1],
            m.n[2], m.n[3], SqlValue::text(m.notes), SqlValue::date(m.date), m.codeCards, m.debit,
            m.credit,
            // An empty picture is stored as empty, never as Null.
            m.photo.isNull() ? QByteArray("") : m.photo};
}

} // namespace

std::optional<History::Record> movement(const QSqlDatabase &db, qint64 aa, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(History::Table, History::Aa))) {
        setError(q, error);
        return std::nullopt;
    }
    q.addBindValue(aa);
    if (!q.exec()) {
        setError(q, error);
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    return History::read(q.record());
}

bool save(const QSqlDatabase &db, History::Record &m, QString *error)
{
    QSqlQuery q(db);
    const bool added = m.aa == 0;
    const QString sql = added ? Database::insertSql(History::Table, savedColumns())
                              : Database::updateSql(History::Table, savedColumns(), History::Aa);
    if (!q.prepare(sql)) {
        setError(q, error);
        return false;
    }
    for (const QVariant &v : values(m))
        q.addBindValue(v);
    if (!added)
        q.addBindValue(m.aa);
    if (!q.exec()) {
        setError(q, error);
        return false;
    }
    if (added) {
        m.aa = q.lastInsertId().toLongLong();
        return true;
    }
    if (q.numRowsAffected() == 1)
        return true;
    if (error)
        error->clear();
    return false;
}

std::optional<CustomFields::Record> movementFields(const QSqlDatabase &db, QString *error)
{
    QStringList cols;
    for (int n = 1; n <= 2; ++n)
        cols << CustomFields::fieldCharH(n) << CustomFields::fch(n);
    for (int n = 1; n <= 4; ++n)
        cols << CustomFields::fieldNumH(n) << CustomFields::fnh(n);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(quotedAll(cols).join(QStringLiteral(", ")), CustomFields::Table,
                            CustomFields::Id))) {
        setError(q, error);
        return std::nullopt;
    }
    q.addBindValue(CustomFields::RowId);
    if (!q.exec()) {
        setError(q, error);
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    return CustomFields::read(q.record());
}

} // namespace HistoryStore
