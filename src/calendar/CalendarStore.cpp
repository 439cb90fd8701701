/*
 * Reads one day's appointments for the calendar's day list, optionally narrowed to one user. A
 * single static column list both names the selected columns and turns each result row into a
 * DayRow, so the select list and the reading cannot drift apart.
 */
#include "calendar/CalendarStore.h"

#include "data/Database.h"
#include "data/Dates.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"

#include <QSqlQuery>
#include <QVariant>

namespace CalendarStore {

Store::Result<QList<DayRow>> day(const QSqlDatabase &db, const QDate &day, const QString &user)
{
    // Served by the index on day and user; the user compares as every name does.
    const auto c = [](const QString &name) { return Database::quoted(name); };
    // Built once on the first call and shared after that; because it is static, the row reader
    // below can use it without capturing anything.
    static const Store::Columns<DayRow> columns{Store::integer(Dates::Aa, &DayRow::aa),
                                                Store::time(c(Dates::Start), &DayRow::start),
                                                Store::time(c(Dates::End), &DayRow::end),
                                                Store::text(c(Dates::Contact), &DayRow::contact),
                                                Store::text(c(Dates::Subject), &DayRow::subject),
                                                Store::text(c(Dates::User), &DayRow::user)};
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(Store::selectList(columns), Dates::Table, c(Dates::Day));
    QVariantList values{SqlValue::date(day)};
    // The user condition and its bound value are added together, so each placeholder keeps its
    // value in the same order.
    if (!user.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(Database::quoted(Dates::User));
        values << user;
    }
    // The key comes last so that appointments with the same start and end still come back in a
    // fixed order.
    sql += QStringLiteral(" ORDER BY %1, %2, %3")
               .arg(Database::quoted(Dates::Start), Database::quoted(Dates::End), Dates::Aa);
    return Store::rows<DayRow>(
        db, sql, values, [](const Store::Cells &cells) { return Store::readRow(cells, columns); });
}

} // namespace CalendarStore
