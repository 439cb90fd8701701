#pragma once

#include "support/TestData.h"

#include <QString>

// Appointments for the calendar windows' tests.
namespace DatesFixture {

// An appointment with Πάππας on day from start to end, reminded at its start; its aa.
inline qint64 addAppointment(TestData &data, const QString &day, const QString &start,
                             const QString &end, const QString &user = QString(),
                             const QString &subject = QStringLiteral("Έλεγχος"))
{
    data.exec(QStringLiteral("INSERT INTO Dates (contact, codecard, Subject, Location, Day, "
                             "Start, \"End\", Remind, \"User\", Entoleas) "
                             "VALUES ('Πάππας', 0, ?, '', ?, ?, ?, ?, ?, '')"),
              {subject, day, start, end, start, user});
    return data.scalar(QStringLiteral("SELECT max(aa) FROM Dates")).toLongLong();
}

} // namespace DatesFixture
