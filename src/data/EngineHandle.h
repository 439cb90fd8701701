#pragma once

#include <QSqlDatabase>

struct sqlite3;

namespace Database {

// The engine's handle of an open connection, for what the driver does not offer (breaking off
// a statement from another thread); nullptr for none.
[[nodiscard]] sqlite3 *handleOf(const QSqlDatabase &db);

} // namespace Database
