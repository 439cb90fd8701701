#include "data/Links.h"

#include "data/SqlValue.h"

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

} // namespace Links
