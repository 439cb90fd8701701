#pragma once

#include "data/CustomFields.h"
#include "data/History.h"
#include "data/Store.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The reads and writes of the movement editor, one bound statement each.
namespace HistoryStore {

// One movement; no value when no row has that key.
[[nodiscard]] Store::Result<History::Record> movement(const QSqlDatabase &db, qint64 aa);

// Writes every column but the key: a new row when aa is 0, else the row aa. The row's key (the
// new one for a new row); no value when the edited row is gone.
[[nodiscard]] Store::Result<qint64> save(const QSqlDatabase &db, const History::Record &movement);

// The captions and shown flags of the movement's own fields (no other column of the row).
// No value when the row is missing.
[[nodiscard]] Store::Result<CustomFields::Record> movementFields(const QSqlDatabase &db);

} // namespace HistoryStore
