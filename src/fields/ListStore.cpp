#include "fields/ListStore.h"

#include "data/CardKategory.h"
#include "data/Combos.h"
#include "data/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace ListStore {

namespace {

bool hasPayable(Table table)
{
    return table == Table::CardKategory;
}

// Code, Description and, for categories, payable: the same names in all five tables.
QString selectList(Table table)
{
    QString cols = CardKategory::Code + QStringLiteral(", ") + CardKategory::Description;
    if (hasPayable(table))
        cols += QStringLiteral(", ") + CardKategory::Payable;
    return cols;
}

Entry entryFrom(const QSqlQuery &q, Table table)
{
    Entry e;
    e.code = q.value(0).toLongLong();
    e.description = q.value(1).toString();
    e.payable = hasPayable(table) && q.value(2).toInt() != 0;
    return e;
}

Result failed(const QSqlQuery &q)
{
    Result r;
    r.ok = false;
    r.error = q.lastError().text();
    return r;
}

} // namespace

QString tableName(Table table)
{
    if (table == Table::CardKategory)
        return CardKategory::Table;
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
        return std::nullopt;
    }
}

std::optional<Table> comboTable(const QString &name)
{
    const QString prefix = QStringLiteral("combo");
    if (name.size() != prefix.size() + 1 || !name.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    return comboTable(name.back().digitValue());
}

std::optional<QList<Entry>> entries(const QSqlDatabase &db, Table table, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                            .arg(selectList(table), tableName(table), Combos::Description);
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError().text();
        return std::nullopt;
    }
    QList<Entry> out;
    while (q.next())
        out.append(entryFrom(q, table));
    return out;
}

std::optional<Entry> find(const QSqlDatabase &db, Table table, qint64 code)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :code")
                  .arg(selectList(table), tableName(table), Combos::Code));
    q.bindValue(QStringLiteral(":code"), code);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return entryFrom(q, table);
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

void bindSaved(QSqlQuery &q, Table table, const QString &description, bool payable)
{
    q.addBindValue(description);
    if (hasPayable(table))
        q.addBindValue(payable ? 1 : 0);
}

} // namespace

Result insert(const QSqlDatabase &db, Table table, const QString &description, bool payable)
{
    QSqlQuery q(db);
    q.prepare(Database::insertSql(tableName(table), savedColumns(table)));
    bindSaved(q, table, description, payable);
    if (!q.exec())
        return failed(q);
    Result r;
    r.code = q.lastInsertId().toLongLong();
    return r;
}

Result update(const QSqlDatabase &db, Table table, qint64 code, const QString &description,
              bool payable)
{
    QSqlQuery q(db);
    q.prepare(Database::updateSql(tableName(table), savedColumns(table), CardKategory::Code));
    bindSaved(q, table, description, payable);
    q.addBindValue(code);
    if (!q.exec())
        return failed(q);
    Result r;
    r.code = code;
    if (q.numRowsAffected() != 1) {
        r.ok = false;
        r.gone = true;
        r.error = QStringLiteral("Η εγγραφή έχει διαγραφεί.");
    }
    return r;
}

Result remove(const QSqlDatabase &db, Table table, qint64 code)
{
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("DELETE FROM %1 WHERE %2 = :code").arg(tableName(table), Combos::Code));
    q.bindValue(QStringLiteral(":code"), code);
    if (!q.exec())
        return failed(q);
    return {};
}

} // namespace ListStore
