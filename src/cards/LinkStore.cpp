#include "cards/LinkStore.h"

#include "data/Database.h"
#include "data/Dates.h"
#include "data/SqlValue.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace LinkStore {

namespace {

bool run(QSqlQuery &q, QString *error)
{
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

const QStringList &writtenColumns()
{
    static const QStringList cols = {Links::CodeCards, Links::Description, Links::Link};
    return cols;
}

void bindWritten(QSqlQuery &q, const Links::Record &link)
{
    q.addBindValue(link.codeCards);
    q.addBindValue(SqlValue::text(link.description));
    q.addBindValue(SqlValue::text(link.link));
}

bool removeRow(const QSqlDatabase &db, const QString &table, const QString &key, qint64 aa,
               QString *error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                  .arg(Database::quoted(table), Database::quoted(key)));
    q.addBindValue(aa);
    return run(q, error);
}

} // namespace

std::optional<Links::Record> link(const QSqlDatabase &db, qint64 aa, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                  .arg(Database::quoted(Links::Table), Database::quoted(Links::Aa)));
    q.addBindValue(aa);
    if (!run(q, error) || !q.next())
        return std::nullopt;
    return Links::read(q.record());
}

qint64 insert(const QSqlDatabase &db, const Links::Record &link, QString *error)
{
    QSqlQuery q(db);
    q.prepare(Database::insertSql(Links::Table, writtenColumns()));
    bindWritten(q, link);
    if (!run(q, error))
        return 0;
    return q.lastInsertId().toLongLong();
}

Write update(const QSqlDatabase &db, const Links::Record &link, QString *error)
{
    QSqlQuery q(db);
    q.prepare(Database::updateSql(Links::Table, writtenColumns(), Links::Aa));
    bindWritten(q, link);
    q.addBindValue(link.aa);
    if (!run(q, error))
        return Write::Failed;
    return q.numRowsAffected() > 0 ? Write::Done : Write::Gone;
}

bool remove(const QSqlDatabase &db, qint64 aa, QString *error)
{
    return removeRow(db, Links::Table, Links::Aa, aa, error);
}

bool removeAppointment(const QSqlDatabase &db, qint64 aa, QString *error)
{
    return removeRow(db, Dates::Table, Dates::Aa, aa, error);
}

} // namespace LinkStore
