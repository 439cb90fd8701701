#pragma once

#include "data/Store.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The card categories and the four value lists: small tables of a description keyed by an
// autonumber code. Each function runs one bound statement; table names come only from the
// fixed list below.
namespace ListStore {

enum class Table { CardKategory, Combo1, Combo2, Combo3, Combo4 };

struct Entry
{
    qint64 code = 0;
    QString description;
    bool payable = false; // categories only
};

[[nodiscard]] QString tableName(Table table);
// "Combo1".."Combo4" (any case) to its table.
[[nodiscard]] std::optional<Table> comboTable(const QString &name);
[[nodiscard]] std::optional<Table> comboTable(int list);

// Every entry in description order.
[[nodiscard]] Store::Result<QList<Entry>> entries(const QSqlDatabase &db, Table table);
// The entry with that code, read afresh; no value when it is gone.
[[nodiscard]] Store::Result<Entry> find(const QSqlDatabase &db, Table table, qint64 code);
// The new entry's code.
[[nodiscard]] Store::Result<qint64> insert(const QSqlDatabase &db, Table table,
                                           const QString &description, bool payable);
// The rows changed: 0 when the row no longer exists, so an edit never silently vanishes.
[[nodiscard]] Store::Result<qint64> update(const QSqlDatabase &db, Table table, qint64 code,
                                           const QString &description, bool payable);
[[nodiscard]] Store::Result<Store::Done> remove(const QSqlDatabase &db, Table table, qint64 code);

} // namespace ListStore
