/*
 * Builds a Calls::Record from a query row by looking each column up by name and converting it
 * through SqlValue.
 */
#include "data/Calls.h"

#include "data/SqlValue.h"

#include <QSqlRecord>

namespace Calls {

Record read(const QSqlRecord &row)
{
    Record r;
    r.aa = SqlValue::toInt(row.value(Aa));
    r.date = SqlValue::toDate(row.value(Date));
    r.time = SqlValue::toTime(row.value(Time));
    r.name = SqlValue::toText(row.value(Name));
    r.phone = SqlValue::toText(row.value(Phone));
    r.codeCard = SqlValue::toInt(row.value(CodeCard));
    return r;
}

} // namespace Calls
