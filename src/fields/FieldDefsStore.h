#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The single row id = 1 of CustomFields, read and written column by column so that each
// editor touches only its own columns. Column names come from the editors' fixed tables and
// are checked against the table's known columns before any statement is built.
namespace FieldDefsStore {

// The values of the columns, in the order asked (Null stays Null); nullopt with the error
// when the row cannot be read or is missing.
[[nodiscard]] std::optional<QVariantList> read(const QSqlDatabase &db, const QStringList &columns,
                                               QString *error = nullptr);
// Writes the columns of the row in one statement; false with the error when it fails or the
// row is missing.
[[nodiscard]] bool write(const QSqlDatabase &db, const QStringList &columns,
                         const QVariantList &values, QString *error = nullptr);

} // namespace FieldDefsStore
