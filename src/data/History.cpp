/*
 * Fills a History::Record from one query row, looking up each column by its name and converting it
 * through SqlValue, so the query's column order does not matter.
 */
#include "data/History.h"

#include "data/SqlValue.h"

#include <QSqlRecord>

namespace History {

Record read(const QSqlRecord &row)
{
    Record r;
    r.aa = SqlValue::toInt(row.value(Aa));
    r.reason = SqlValue::toText(row.value(Reason));
    r.s1 = SqlValue::toText(row.value(S1));
    r.s2 = SqlValue::toText(row.value(S2));
    // N1 to N4 fill n[0] to n[3] in that order.
    r.n[0] = SqlValue::toDouble(row.value(N1));
    r.n[1] = SqlValue::toDouble(row.value(N2));
    r.n[2] = SqlValue::toDouble(row.value(N3));
    r.n[3] = SqlValue::toDouble(row.value(N4));
    r.notes = SqlValue::toText(row.value(Notes));
    r.date = SqlValue::toDate(row.value(Date));
    r.codeCards = SqlValue::toInt(row.value(CodeCards));
    r.debit = SqlValue::toDouble(row.value(Debit));
    r.credit = SqlValue::toDouble(row.value(Credit));
    r.photo = SqlValue::toBytes(row.value(Photo));
    return r;
}

} // namespace History
