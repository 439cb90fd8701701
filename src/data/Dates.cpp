/*
 * Reads appointment rows into Record in two ways: by column name from a QSqlRecord, or by position
 * from the cells of a SELECT whose column list selectInOrder() gives. A single static list built
 * by inOrder pairs each quoted column with the member it fills, and both readInOrder and
 * selectInOrder use it, so the SELECT's order and the positional read always agree.
 */
#include "data/Dates.h"

#include "data/SqlValue.h"
#include "data/StoreColumns.h"

#include "data/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace Dates {

Record read(const QSqlRecord &row)
{
    Record r;
    r.aa = SqlValue::toInt(row.value(Aa));
    r.contact = SqlValue::toText(row.value(Contact));
    r.codeCard = SqlValue::toInt(row.value(CodeCard));
    r.subject = SqlValue::toText(row.value(Subject));
    r.location = SqlValue::toText(row.value(Location));
    r.day = SqlValue::toDate(row.value(Day));
    r.start = SqlValue::toTime(row.value(Start));
    r.end = SqlValue::toTime(row.value(End));
    r.remind = SqlValue::toTime(row.value(Remind));
    r.notes = SqlValue::toText(row.value(Notes));
    r.user = SqlValue::toText(row.value(User));
    r.entoleas = SqlValue::toText(row.value(Entoleas));
    return r;
}

namespace {

// Every column in the order of columns(), beside the member it fills.
const Store::Columns<Record> &inOrder()
{
    // Quoting is needed because "End" and "User" are SQL words.
    const auto c = [](const QString &name) { return Database::quoted(name); };
    // Built once on first call; its order must stay that of columns(), since readInOrder matches
    // cells by place, not by name.
    static const Store::Columns<Record> list{Store::integer(c(Aa), &Record::aa),
                                             Store::text(c(Contact), &Record::contact),
                                             Store::integer(c(CodeCard), &Record::codeCard),
                                             Store::text(c(Subject), &Record::subject),
                                             Store::text(c(Location), &Record::location),
                                             Store::date(c(Day), &Record::day),
                                             Store::time(c(Start), &Record::start),
                                             Store::time(c(End), &Record::end),
                                             Store::time(c(Remind), &Record::remind),
                                             Store::text(c(Notes), &Record::notes),
                                             Store::text(c(User), &Record::user),
                                             Store::text(c(Entoleas), &Record::entoleas)};
    return list;
}

} // namespace

// The cells must come from a SELECT of selectInOrder(), or values land in the wrong members.
Record readInOrder(const Store::Cells &cells)
{
    return Store::readRow(cells, inOrder());
}

const QString &selectInOrder()
{
    // Joined once, from the same list the positional read uses.
    static const QString joined = Store::selectList(inOrder());
    return joined;
}

} // namespace Dates
