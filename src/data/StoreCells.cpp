#include "data/StoreCells.h"

#include "data/EngineHandle.h"
#include "data/SqlValue.h"

#include <sqlite3.h>

namespace Store {

namespace {

sqlite3_stmt *statementOf(void *s)
{
    return static_cast<sqlite3_stmt *>(s);
}

bool bind(sqlite3_stmt *s, int at, const QVariant &v)
{
    if (v.isNull())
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

QByteArrayView Cells::text(int column) const
{
    // The column's value taken once and read without the connection's lock: a connection is
    // used by one thread at a time, and the lock of every column_text and column_bytes was most
    // of a long list's own work a row.
    sqlite3_value *v = sqlite3_column_value(statementOf(m_statement), column);
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return bytes ? QByteArrayView(bytes, sqlite3_value_bytes(v)) : QByteArrayView();
}

qint64 Cells::integer(int column) const
{
    return sqlite3_column_int64(statementOf(m_statement), column);
}

double Cells::real(int column) const
{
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
    if (!h)
        return failure<Done>(QStringLiteral("Η σύνδεση δεν είναι SQLite"));
    const auto error = [h] {
        const QString e = QString::fromUtf8(sqlite3_errmsg(h));
        return failure<Done>(
            e.trimmed().isEmpty() ? QStringLiteral("Άγνωστο σφάλμα της βάσης δεδομένων") : e);
    };
    const Database::Prepared statement(db, sql.toUtf8());
    sqlite3_stmt *raw = statement.statement();
    if (!raw)
        return error();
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
