#include "calendar/CalendarStore.h"

#include "data/Database.h"
#include "data/Dates.h"
#include "data/SqlValue.h"

#include <QSqlQuery>
#include <QVariant>

namespace CalendarStore {

Store::Result<QList<DayRow>> day(const QSqlDatabase &db, const QDate &day, const QString &user)
{
    // Served by the index on day and user; the user compares as every name does.
    QString sql =
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %8 = ?")
            .arg(Dates::Aa, Database::quoted(Dates::Start), Database::quoted(Dates::End),
                 Database::quoted(Dates::Contact), Database::quoted(Dates::Subject),
                 Database::quoted(Dates::User), Dates::Table, Database::quoted(Dates::Day));
    QVariantList values{SqlValue::date(day)};
    if (!user.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(Database::quoted(Dates::User));
        values << user;
    }
    sql += QStringLiteral(" ORDER BY %1, %2, %3")
               .arg(Database::quoted(Dates::Start), Database::quoted(Dates::End), Dates::Aa);
    return Store::rows<DayRow>(db, sql, values, [](const QSqlQuery &q) {
        DayRow r;
        r.aa = q.value(0).toLongLong();
        r.start = SqlValue::toTime(q.value(1));
        r.end = SqlValue::toTime(q.value(2));
        r.contact = SqlValue::toText(q.value(3));
        r.subject = SqlValue::toText(q.value(4));
        r.user = SqlValue::toText(q.value(5));
        return r;
    });
}

} // namespace CalendarStore
