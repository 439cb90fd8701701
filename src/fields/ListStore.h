#pragma once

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

// Outcome of a write: ok, or the database's error text.
struct Result
{
    bool ok = true;
    bool gone = false; // the row to update no longer exists
    QString error;
    qint64 code = 0; // the new row's code after an insert
};

[[nodiscard]] QString tableName(Table table);
// "Combo1".."Combo4" (any case) to its table.
[[nodiscard]] std::optional<Table> comboTable(const QString &name);
[[nodiscard]] std::optional<Table> comboTable(int list);

// Every entry in description order; nullopt with the error when the read failed.
[[nodiscard]] std::optional<QList<Entry>> entries(const QSqlDatabase &db, Table table,
                                                  QString *error = nullptr);
// The entry with that code, read afresh; nullopt when it is gone.
[[nodiscard]] std::optional<Entry> find(const QSqlDatabase &db, Table table, qint64 code);
[[nodiscard]] Result insert(const QSqlDatabase &db, Table table, const QString &description,
                            bool payable);
// Fails when the row no longer exists, so an edit never silently vanishes.
[[nodiscard]] Result update(const QSqlDatabase &db, Table table, qint64 code,
                            const QString &description, bool payable);
[[nodiscard]] Result remove(const QSqlDatabase &db, Table table, qint64 code);

} // namespace ListStore
