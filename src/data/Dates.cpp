#include "data/Dates.h"

#include "data/SqlValue.h"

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

Record readInOrder(const QSqlQuery &query)
{
    Record r;
    r.aa = SqlValue::toInt(query.value(0));
    r.contact = SqlValue::toText(query.value(1));
    r.codeCard = SqlValue::toInt(query.value(2));
    r.subject = SqlValue::toText(query.value(3));
    r.location = SqlValue::toText(query.value(4));
    r.day = SqlValue::toDate(query.value(5));
    r.start = SqlValue::toTime(query.value(6));
    r.end = SqlValue::toTime(query.value(7));
    r.remind = SqlValue::toTime(query.value(8));
    r.notes = SqlValue::toText(query.value(9));
    r.user = SqlValue::toText(query.value(10));
    r.entoleas = SqlValue::toText(query.value(11));
    return r;
}

const QString &selectInOrder()
{
    static const QString joined = [] {
        QStringList quoted;
        for (const QString &c : columns())
            quoted << Database::quoted(c);
        return quoted.join(QStringLiteral(", "));
    }();
    return joined;
}

} // namespace Dates
