/*
 * Reads to-do rows by position: one static list pairs each quoted column, in the order of
 * columns(), with the Record member it fills. readInOrder and selectInOrder both walk that same
 * list, so the SELECT text and the reading of its cells stay in step.
 */
#include "data/ThinksToDo.h"

#include "data/Database.h"
#include "data/StoreColumns.h"

namespace ThinksToDo {

namespace {

// Every column in the order of columns(), beside the member it fills.
const Store::Columns<Record> &inOrder()
{
    const auto c = [](const QString &name) { return Database::quoted(name); };
    static const Store::Columns<Record> list{
        Store::integer(c(Aa), &Record::aa),          Store::text(c(Subject), &Record::subject),
        Store::text(c(Priority), &Record::priority), Store::text(c(Notes), &Record::notes),
        Store::text(c(User), &Record::user),         Store::text(c(Entoleas), &Record::entoleas)};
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

} // namespace ThinksToDo
