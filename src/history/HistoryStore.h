#pragma once

#include "data/History.h"
#include "data/RowMerge.h"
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

// The columns a save writes, and a movement's values for them as they are bound.
[[nodiscard]] QStringList savedColumns();
[[nodiscard]] QVariantList savedValues(const History::Record &movement);

// Writes back the columns of the movement aa that the user changed (changed, in the order of
// savedColumns()); before holds the stored values as it was shown, mine the user's, both
// savedValues(). A column another user changed since it was shown is kept when this user did
// not change it; when both changed it, nothing is written and the outcome names those columns
// with the values stored now. No value when the movement is gone.
[[nodiscard]] RowMerge::Outcome update(const QSqlDatabase &db, qint64 aa,
                                       const QVariantList &before, const QVariantList &mine,
                                       const QList<bool> &changed);

} // namespace HistoryStore
