#pragma once

#include "data/Store.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The single row id = 1 of CustomFields, read and written column by column so that each
// editor touches only its own columns. Column names come from the editors' fixed tables and
// are checked against the table's known columns before any statement is built.
namespace FieldDefsStore {

// The values of the columns, in the order asked (Null stays Null); a failure also when the
// row is missing.
[[nodiscard]] Store::Result<QVariantList> read(const QSqlDatabase &db, const QStringList &columns);
// Writes the columns of the row in one statement; a failure also when the row is missing.
[[nodiscard]] Store::Result<Store::Done> write(const QSqlDatabase &db, const QStringList &columns,
                                               const QVariantList &values);

} // namespace FieldDefsStore
