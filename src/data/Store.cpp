#include "data/Store.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Store {

QString errorText(const QSqlQuery &q)
{
    const QString e = q.lastError().text();
    return e.trimmed().isEmpty() ? QStringLiteral("Άγνωστο σφάλμα της βάσης δεδομένων") : e;
}

bool exec(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

Transaction::Transaction(const QSqlDatabase &db, Lock lock)
    : m_db(db)
{
    if (lock == Lock::Deferred) {
        m_open = m_db.transaction();
        if (!m_open)
            m_error = m_db.lastError().text();
        return;
    }
    // The driver's commit and rollback end a transaction begun by any statement.
    QSqlQuery q(m_db);
    m_open = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!m_open)
        m_error = q.lastError().text();
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

bool Transaction::commit()
{
    if (!m_open)
        return false;
    if (m_db.commit()) {
        m_open = false;
        return true;
    }
    m_error = m_db.lastError().text();
    m_db.rollback();
    m_open = false;
    return false;
}

QString Transaction::error() const
{
    return m_error.trimmed().isEmpty() ? QStringLiteral("Άγνωστο σφάλμα της βάσης δεδομένων")
                                       : m_error;
}

} // namespace Store
