/*
 * Reads a Links row in two ways: by column name from a QSqlRecord, or by position from Store
 * cells. inOrder() pairs each quoted column with the member it fills, and selectInOrder() gives
 * the matching SELECT list, so the two must share one order.
 */
#include "data/Links.h"

#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"

#include <QSqlRecord>

namespace Links {

Record read(const QSqlRecord &row)
{
    Record r;
    r.aa = SqlValue::toInt(row.value(Aa));
    r.codeCards = SqlValue::toInt(row.value(CodeCards));
    r.description = SqlValue::toText(row.value(Description));
    r.link = SqlValue::toText(row.value(Link));
    return r;
}

namespace {

// Every column in the order of columns(), beside the member it fills.
const Store::Columns<Record> &inOrder()
{
    const auto c = [](const QString &name) { return Database::quoted(name); };
    // Built once; both the SELECT text and readRow depend on this order matching columns().
    static const Store::Columns<Record> list{
        Store::integer(c(Aa), &Record::aa), Store::integer(c(CodeCards), &Record::codeCards),
        Store::text(c(Description), &Record::description), Store::text(c(Link), &Record::link)};
    return list;
}

} // namespace

Record readInOrder(const Store::Cells &cells)
{
    return Store::readRow(cells, inOrder());
}

const QString &selectInOrder()
{
    static const QString joined = Store::selectList(inOrder());
    return joined;
}

} // namespace Links
