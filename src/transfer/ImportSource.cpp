/*
 * Opens and lists the ODBC source. `connect()` and `OwnConnection` share `open()`, which first
 * closes and removes any connection of the same name, so a new one replaces it. `tables()` filters
 * the catalogue. `columns()` accepts only a name that `tables()` lists, quotes it with `quoted()`,
 * and reads the field names from a query that returns no rows. `offered()` trims that list for the
 * window.
 */
#include "transfer/ImportSource.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ImportSource {

namespace {

// Does nothing for an unregistered name. The handle is fetched with open=false, so closing it
// never opens it first.
void close(const QString &name)
{
    if (!QSqlDatabase::contains(name))
        return;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

Store::Result<QSqlDatabase> open(const QString &name)
{
    // The old registration goes first, so `addDatabase` never finds the name already in use.
    close(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    // `isValid` is false when the QODBC plugin cannot be loaded.
    if (!db.isValid())
        return Store::failure<QSqlDatabase>(QStringLiteral("ODBC driver not available"));
    db.setDatabaseName(DataSourceName);
    if (!db.open())
        return Store::failure<QSqlDatabase>(db.lastError().text());
    return Store::success(db);
}

} // namespace

Store::Result<QSqlDatabase> connect()
{
    return open(ConnectionName);
}

OwnConnection::OwnConnection()
    : ::OwnConnection(
          ConnectionName,
          [](const QString &name) {
              const auto opened = open(name);
              // Empty text on success, the driver's error text otherwise.
              return opened.ok() ? QString() : opened.error;
          },
          [](const QString &name) { close(name); })
{
}

QSqlDatabase connection()
{
    // `database()` with false gives the registered handle unopened; an unregistered name gives a
    // default, invalid handle.
    return QSqlDatabase::contains(ConnectionName) ? QSqlDatabase::database(ConnectionName, false)
                                                  : QSqlDatabase();
}

Store::Result<QStringList> tables(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return Store::failure<QStringList>(QStringLiteral("no connection to ") + DataSourceName);
    QStringList out;
    // `QSql::Tables` asks for user tables only, so views and system tables never appear; names
    // starting with sqlite_, in any case, are dropped as well.
    for (const QString &t : db.tables(QSql::Tables))
        if (!t.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            out << t;
    // `tables()` reports no error of its own, so the connection's last error is checked after the
    // loop.
    if (db.lastError().isValid())
        return Store::failure<QStringList>(db.lastError().text());
    return Store::success(out);
}

std::optional<QString> quoted(const QSqlDatabase &db, const QString &name)
{
    // The driver's own quote marks, learnt from a plain name; its escapeIdentifier() would take
    // a dot for a schema and leave a name that starts with a quote unquoted.
    const QString sample =
        db.driver()->escapeIdentifier(QStringLiteral("x"), QSqlDriver::TableName);
    // Quote marks are usable only when "x" comes back as three characters with x in the middle;
    // anything else gives no value.
    if (sample.size() != 3 || sample.at(1) != QLatin1Char('x'))
        return std::nullopt;
    const QChar open = sample.at(0);
    const QChar close = sample.at(2);
    QString inner = name;
    // Each closing mark inside the name is doubled: with double quotes, a"b becomes "a""b".
    inner.replace(close, QString(close) + close);
    return open + inner + close;
}

Store::Result<QStringList> columns(const QSqlDatabase &db, const QString &table)
{
    const auto listed = tables(db);
    if (!listed.ok())
        return Store::failure<QStringList>(listed.error);
    if (!listed.value->contains(table))
        return Store::failure<QStringList>(QStringLiteral("no table ") + table);
    const auto name = quoted(db, table);
    if (!name)
        return Store::failure<QStringList>(QStringLiteral("the source cannot quote ") + table);
    // Only the columns are wanted; no row is read.
    QSqlQuery q(db);
    // WHERE 1 = 0 matches no row, yet the query's record still carries every column name in table
    // order.
    if (!Store::exec(q, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(*name)))
        return Store::failure<QStringList>(q);
    QStringList out;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        out << r.fieldName(i);
    return Store::success(out);
}

QStringList offered(const QStringList &columns)
{
    QStringList out;
    // Exact, case-sensitive comparison: "Code" or "PHOTO" stays in.
    for (const QString &c : columns)
        if (c != QLatin1String("code") && c != QLatin1String("codefull") &&
            c != QLatin1String("photo"))
            out << c;
    return out;
}

} // namespace ImportSource
