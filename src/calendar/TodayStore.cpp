/*
 * Reads one day's appointments for the today window with a single parameterised query. The date
 * comes first among the bound values. Only when a user is given is a user comparison added, with
 * its name bound second to match the placeholder order.
 */
#include "calendar/TodayStore.h"

#include "data/Database.h"
#include "data/SqlValue.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace TodayStore {

Store::Result<QList<Dates::Record>> appointments(const QSqlDatabase &db, const QDate &day,
                                                 const std::optional<QString> &user)
{
    const auto q = [](const QString &c) { return Database::quoted(c); };
    QVariantList values{SqlValue::date(day)};
    QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8 WHERE %4 = ?")
                      .arg(q(Dates::Contact), q(Dates::Subject), q(Dates::Location), q(Dates::Day),
                           q(Dates::Start), q(Dates::End), q(Dates::Notes), q(Dates::Table));
    if (user) {
        sql += QStringLiteral(" AND %1 = ?").arg(q(Dates::User));
        values << *user;
    }
    sql += QStringLiteral(" ORDER BY %1").arg(q(Dates::Start));
    // Rows are decoded through `Dates::read` on the query's record, so this read does not depend
    // on column position.
    return Store::rows<Dates::Record>(
        db, sql, values, [](const QSqlQuery &query) { return Dates::read(query.record()); });
}

} // namespace TodayStore
