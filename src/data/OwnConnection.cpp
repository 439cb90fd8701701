#include "data/OwnConnection.h"

#include <atomic>

OwnConnection::OwnConnection(const QString &prefix, const Open &open, Close close)
    : m_close(std::move(close))
{
    // Several may be open at once (two windows filling, a job beside them): each under a name
    // of its own.
    static std::atomic<int> next = 0;
    m_name = prefix + QString::number(++next);
    m_error = open(m_name);
}

OwnConnection::~OwnConnection()
{
    m_close(m_name);
}

QSqlDatabase OwnConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}
