#include "data/Store.h"

#include "data/EngineHandle.h"
#include "data/SqlValue.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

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

namespace {

sqlite3_stmt *statementOf(void *s)
{
    return static_cast<sqlite3_stmt *>(s);
}

// Null as the driver binds it: no value, or a null text, date or time.
bool boundNull(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QDate:
        return v.toDate().isNull();
    case QMetaType::QTime:
        return v.toTime().isNull();
    case QMetaType::QDateTime:
        return v.toDateTime().isNull();
    default:
        return v.isNull();
    }
}

bool bind(sqlite3_stmt *s, int at, const QVariant &v)
{
    if (boundNull(v))
        return sqlite3_bind_null(s, at) == SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(s, at, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(s, at, v.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        // A text as the file holds it (Cells::text), its bytes kept whatever they are.
        const QByteArray bytes = v.toByteArray();
        return sqlite3_bind_text(s, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    default: {
        const QByteArray text = v.toString().toUtf8();
        return sqlite3_bind_text(s, at, text.constData(), int(text.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    }
}

} // namespace

QVariant Cells::value(int column) const
{
    if (m_query)
        return m_query->value(column);
    sqlite3_stmt *s = statementOf(m_statement);
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(s, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, column));
    case SQLITE_NULL:
        // As the driver's: a null text, told apart by isNull().
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(s, column)),
                                   sqlite3_column_bytes(s, column)));
    default:
        // Through the engine's own conversion, as the driver reads a text.
        return QVariant(QString(static_cast<const QChar *>(sqlite3_column_text16(s, column)),
                                sqlite3_column_bytes16(s, column) / qsizetype(sizeof(QChar))));
    }
}

QByteArrayView Cells::text(int column) const
{
    if (m_query) {
        if (m_texts.size() <= column)
            m_texts.resize(column + 1);
        m_texts[column] = SqlValue::toText(m_query->value(column)).toUtf8();
        return m_texts.at(column);
    }
    // The column's value taken once and read without the connection's lock: a connection is
    // used by one thread at a time, and the lock of every column_text and column_bytes was most
    // of a long list's own work a row.
    sqlite3_value *v = sqlite3_column_value(statementOf(m_statement), column);
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return bytes ? QByteArrayView(bytes, sqlite3_value_bytes(v)) : QByteArrayView();
}

qint64 Cells::integer(int column) const
{
    if (m_query)
        return SqlValue::toInt(m_query->value(column));
    return sqlite3_column_int64(statementOf(m_statement), column);
}

double Cells::real(int column) const
{
    if (m_query)
        return SqlValue::toDouble(m_query->value(column));
    sqlite3_stmt *s = statementOf(m_statement);
    // A number stored as text reads as the driver's value would.
    if (sqlite3_column_type(s, column) == SQLITE_TEXT)
        return SqlValue::toDouble(QString::fromUtf8(text(column)));
    return sqlite3_column_double(s, column);
}

Result<Done> eachCells(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                       const std::function<bool(const Cells &)> &each)
{
    sqlite3 *h = Database::handleOf(db);
    if (!h) {
        QSqlQuery q(db);
        if (!exec(q, sql, values))
            return failure<Done>(q);
        return eachRow(
            q, [](const QSqlQuery &row) { return Cells(row); }, each);
    }
    const auto error = [h] {
        const QString e = QString::fromUtf8(sqlite3_errmsg(h));
        return failure<Done>(
            e.trimmed().isEmpty() ? QStringLiteral("Άγνωστο σφάλμα της βάσης δεδομένων") : e);
    };
    const Database::Prepared statement(db, sql.toUtf8());
    sqlite3_stmt *raw = statement.statement();
    if (!raw)
        return error();
    // A value missing would bind Null unseen.
    if (sqlite3_bind_parameter_count(raw) != values.size())
        return failure<Done>(QStringLiteral("Parameter count mismatch"));
    for (int i = 0; i < values.size(); ++i)
        if (!bind(raw, i + 1, values.at(i)))
            return error();
    const Cells cells(raw);
    for (;;) {
        const int step = sqlite3_step(raw);
        if (step == SQLITE_DONE)
            return success(Done{});
        if (step != SQLITE_ROW)
            return error();
        if (!each(cells))
            return success(Done{});
    }
}

} // namespace Store
