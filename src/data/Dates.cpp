#include "data/Dates.h"

#include "data/SqlValue.h"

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

} // namespace Dates
