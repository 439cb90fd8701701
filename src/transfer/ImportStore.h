#pragma once

#include "data/Store.h"
#include "transfer/ImportConvert.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

// The main database's side of an import: which tables take imported rows, their columns, the
// captions of the user-defined fields, and emptying the cards before an import.
namespace ImportStore {

// The tables an import may fill: the cards and the movements.
[[nodiscard]] QStringList destinationTables();
// The table's columns in stored order, from its fixed list, with the kind the schema declares
// and the length a text is cut to (a card's from the field table, CardFields); no value for a
// table that is not a destination.
[[nodiscard]] Store::Result<QList<ImportConvert::Column>> destinationColumns(const QSqlDatabase &db,
                                                                             const QString &table);
// The destination columns a pairing may name (the key and the pictures are never filled).
[[nodiscard]] QStringList pairableColumns(const QString &table);
// Removes every card, nothing else; the rows removed.
[[nodiscard]] Store::Result<qint64> deleteAllCards(const QSqlDatabase &db);

} // namespace ImportStore
