#pragma once

#include "data/Dates.h"
#include "data/Store.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

// The lists of appointments: those of a period (the period list, its report, the today window,
// the call log) and those whose reminder falls due.
namespace DatesListStore {

// The appointments whose day lies between from and to (both included, in either order), of the
// one user named (compared as Greek text; "" also finds rows stored without a user) or of every
// user when none is named; by day, start and end. A Null column reads as "", 0 or no date.
[[nodiscard]] Store::Result<QList<Dates::Record>>
inPeriod(const QSqlDatabase &db, const QDate &from, const QDate &to,
         const std::optional<QString> &user = std::nullopt);

// The same appointments handed to each as they are read; false from each ends the read. A
// list that shows no notes reads them without (`withNotes` false).
[[nodiscard]] Store::Result<Store::Done>
eachInPeriod(const QSqlDatabase &db, const QDate &from, const QDate &to,
             const std::optional<QString> &user, const std::function<bool(Dates::Record &&)> &each,
             bool withNotes = true);

// The user's appointments whose day and reminder minute lie after `after` and up to `upTo`
// (both taken to the minute): by day, reminder, start and end.
[[nodiscard]] Store::Result<QList<Dates::Record>> remindersDue(const QSqlDatabase &db,
                                                               const QString &user,
                                                               const QDateTime &after,
                                                               const QDateTime &upTo);

} // namespace DatesListStore
