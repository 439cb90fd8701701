#pragma once

#include "data/Dates.h"
#include "printing/BandedReport.h"

#include <QList>
#include <QString>

// "Κατάσταση Συναντήσεων": one user's appointments of a period under the owner's letterhead,
// a heading for each day that has any, each appointment with who stored it and its notes, and
// the page numbers at the foot.
namespace DatesReport {

// The appointments in the order they print (by day, start, end). With a user's name (user
// log-in) the title names the user and each appointment shows who stored it.
[[nodiscard]] BandedReport::Report report(const QList<Dates::Record> &appointments,
                                          const QString &loggedInUser);
// The appointments as the report's records, on any thread (the bands, with the letterhead,
// are made on the window's thread).
[[nodiscard]] BandedReport::Records records(const QList<Dates::Record> &appointments);

} // namespace DatesReport
