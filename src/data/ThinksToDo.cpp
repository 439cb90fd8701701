#include "data/ThinksToDo.h"

#include "data/SqlValue.h"

#include <QSqlRecord>

namespace ThinksToDo {

Record read(const QSqlRecord &row)
{
    Record r;
    r.aa = SqlValue::toInt(row.value(Aa));
    r.subject = SqlValue::toText(row.value(Subject));
    r.priority = SqlValue::toText(row.value(Priority));
    r.notes = SqlValue::toText(row.value(Notes));
    r.user = SqlValue::toText(row.value(User));
    r.entoleas = SqlValue::toText(row.value(Entoleas));
    return r;
}

} // namespace ThinksToDo
