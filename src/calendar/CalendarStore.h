#pragma once

#include "data/Store.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

// The calendar's reads: one day's appointments.
namespace CalendarStore {

// One row of the day's list.
struct DayRow
{
    qint64 aa = 0;
    QTime start, end;
    QString contact, subject, user;
};

// The day's appointments by start and end time; an empty user means every user's.
[[nodiscard]] Store::Result<QList<DayRow>> day(const QSqlDatabase &db, const QDate &day,
                                               const QString &user);

} // namespace CalendarStore
