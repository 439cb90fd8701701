/*
 * Maps the category table and the four numbered list tables onto one Entry shape, and runs their
 * select, insert, update and delete statements. Every table shares Code and Description. Only the
 * category table also has Payable, so hasPayable picks both the columns to read and the columns
 * and values to save. tableName turns Combo1 to Combo4 into the list numbers that Combos::table
 * takes.
 */
#include "fields/ListStore.h"

#include "data/CardKategory.h"
#include "data/Combos.h"
#include "data/Database.h"
#include "data/StoreColumns.h"

#include <QSqlQuery>
#include <QVariant>

namespace ListStore {

namespace {

bool hasPayable(Table table)
{
    return table == Table::CardKategory;
}

// Code, Description and, for categories, payable: the same names in all five tables.
const Store::Columns<Entry> &entryColumns(Table table)
{
    // These are built once on first use and live to the end of the program, so references to them
    // stay valid.
    static const Store::Columns<Entry> combo{
        Store::integer(Database::quoted(CardKategory::Code), &Entry::code),
        Store::text(Database::quoted(CardKategory::Description), &Entry::description)};
    // The category set is the list set plus Payable, read through SqlValue::toBool.
    static const Store::Columns<Entry> category =
        combo + Store::Columns<Entry>{Store::converted(Database::quoted(CardKategory::Payable),
                                                       &Entry::payable, SqlValue::toBool)};
    return hasPayable(table) ? category : combo;
}

QString selectList(Table table)
{
    return Store::selectList(entryColumns(table));
}

auto entryFrom(Table table)
{
    // The captured reference points at a function-local static, so the returned reader may outlive
    // this call.
    return [&columns = entryColumns(table)](const Store::Cells &cells) {
        return Store::readRow(cells, columns);
    };
}

} // namespace

QString tableName(Table table)
{
    if (table == Table::CardKategory)
        return CardKategory::Table;
    // The offset from Combo1 plus one is the list number passed to Combos::table.
    return Combos::table(int(table) - int(Table::Combo1) + 1);
}

std::optional<Table> comboTable(int list)
{
    switch (list) {
    case 1:
        return Table::Combo1;
    case 2:
        return Table::Combo2;
    case 3:
        return Table::Combo3;
    case 4:
        return Table::Combo4;
    default:
        // Any number outside 1 to 4 gives no table.
        return std::nullopt;
    }
}

std::optional<Table> comboTable(const QString &name)
{
    const QString prefix = QStringLiteral("combo");
    // A name passes only if it is exactly one character longer than "combo" and starts with it in
    // any case. For example, "Combo2" gives list 2, "combo7" fails the switch, "combo12" fails on
    // length, and a non-digit last character gives -1, which also fails.
    if (name.size() != prefix.size() + 1 || !name.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    return comboTable(name.back().digitValue());
}

Store::Result<QList<Entry>> entries(const QSqlDatabase &db, Table table)
{
    // Entries come back ordered by description, and no values are bound.
    return Store::rows<Entry>(db,
                              QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                  .arg(selectList(table), Database::quoted(tableName(table)),
                                       Database::quoted(Combos::Description)),
                              {}, entryFrom(table));
}

Store::Result<Entry> find(const QSqlDatabase &db, Table table, qint64 code)
{
    // The code is bound as the only parameter of the WHERE clause.
    return Store::firstRow<Entry>(db,
                                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(selectList(table), Database::quoted(tableName(table)),
                                           Database::quoted(Combos::Code)),
                                  {code}, entryFrom(table));
}

namespace {

// Description and, for categories, payable: the columns a save writes.
QStringList savedColumns(Table table)
{
    QStringList cols{CardKategory::Description};
    if (hasPayable(table))
        cols << CardKategory::Payable;
    return cols;
}

QVariantList saved(Table table, const QString &description, bool payable)
{
    QVariantList values{description};
    if (hasPayable(table))
        values << (payable ? 1 : 0);
    return values;
}

} // namespace

Store::Result<qint64> insert(const QSqlDatabase &db, Table table, const QString &description,
                             bool payable)
{
    QSqlQuery q(db);
    if (!Store::exec(q, Database::insertSql(tableName(table), savedColumns(table)),
                     saved(table, description, payable)))
        return Store::failure<qint64>(q);
    // The new code is the driver's last insert id; an invalid id reads as 0.
    return Store::success(q.lastInsertId().toLongLong());
}

Store::Result<qint64> update(const QSqlDatabase &db, Table table, qint64 code,
                             const QString &description, bool payable)
{
    QSqlQuery q(db);
    QVariantList values = saved(table, description, payable);
    // The code is bound last, for the key column that follows the saved columns.
    values << code;
    if (!Store::exec(q,
                     Database::updateSql(tableName(table), savedColumns(table), CardKategory::Code),
                     values))
        return Store::failure<qint64>(q);
    // The result is the number of rows affected, not the code: 0 when the row is gone and -1 when
    // the driver cannot tell. The caller compares it with 1.
    return Store::success(qint64(q.numRowsAffected()));
}

Store::Result<Store::Done> remove(const QSqlDatabase &db, Table table, qint64 code)
{
    QSqlQuery q(db);
    if (!Store::exec(q,
                     QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                         .arg(Database::quoted(tableName(table)), Database::quoted(Combos::Code)),
                     {code}))
        return Store::failure<Store::Done>(q);
    // Deleting a code that no longer exists still succeeds, because rows affected are not checked.
    return Store::success(Store::Done{});
}

} // namespace ListStore
