#pragma once

#include "data/CustomFields.h"
#include "data/History.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The reads and writes of the movement editor, one bound statement each.
namespace HistoryStore {

// One movement; no value when no row has that key (or on a failure, with *error set).
[[nodiscard]] std::optional<History::Record> movement(const QSqlDatabase &db, qint64 aa,
                                                      QString *error = nullptr);

// Writes every column but the key: a new row when aa is 0 (its key is put into aa), else
// the row aa. False with *error on a failure; an edited row that is gone is a failure with an
// empty *error.
[[nodiscard]] bool save(const QSqlDatabase &db, History::Record &movement,
                        QString *error = nullptr);

// The captions and shown flags of the movement's own fields (no other column of the row).
// No value when the row is missing or cannot be read.
[[nodiscard]] std::optional<CustomFields::Record> movementFields(const QSqlDatabase &db,
                                                                 QString *error = nullptr);

} // namespace HistoryStore
