#pragma once

#include "data/OwnConnection.h"
#include "data/Store.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The other database, reached through the ODBC data source "DbfCn" that the user defines
// (~/.odbc.ini). Table and field names are only ever taken from its own catalogue, and reach
// SQL text quoted the way its driver quotes identifiers.
namespace ImportSource {

inline const QString DataSourceName = QStringLiteral("DbfCn");
inline const QString ConnectionName = QStringLiteral("gDbfConn");

// Opens a new connection to the data source, replacing the one before; the driver's text on
// failure.
[[nodiscard]] Store::Result<QSqlDatabase> connect();
// The connection opened last (invalid before the first).
[[nodiscard]] QSqlDatabase connection();

// A connection of its own to the data source, for the thread that makes it: a driver's
// connection serves the thread that opened it. Closed when it goes.
class OwnConnection : public ::OwnConnection
{
public:
    OwnConnection();
};

// The source's tables as its catalogue lists them: no views, no system tables, none of
// SQLite's own tables.
[[nodiscard]] Store::Result<QStringList> tables(const QSqlDatabase &db);
// The table's columns in order.
[[nodiscard]] Store::Result<QStringList> columns(const QSqlDatabase &db, const QString &table);
// The columns the window offers: all but "code", "codefull" and "photo" (exact spelling).
[[nodiscard]] QStringList offered(const QStringList &columns);

// The name as an identifier of the source's SQL, or no value when the driver gives no way to
// quote it.
[[nodiscard]] std::optional<QString> quoted(const QSqlDatabase &db, const QString &name);

} // namespace ImportSource
