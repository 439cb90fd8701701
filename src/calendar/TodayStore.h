#pragma once

#include "data/Dates.h"
#include "data/Store.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <optional>

// The today window's own read of the day's appointments.
namespace TodayStore {

// The appointments of that day, by start time: only `user`'s when given (user log-in), else
// every user's.
[[nodiscard]] Store::Result<QList<Dates::Record>>
appointments(const QSqlDatabase &db, const QDate &day, const std::optional<QString> &user);

} // namespace TodayStore
