#pragma once

#include "data/ThinksToDo.h"
#include "printing/BandedReport.h"

#include <QList>

// The to-do report, "Κατάσταση Εκρεμοτήτων": the owner's letterhead, the date and the title on
// the first page, each to-do with its subject, priority, giver and notes, and the page numbers
// at the foot. The title names the logged-in user, and the giver shows, with user log-in only.
namespace ThinksReport {

[[nodiscard]] BandedReport::Report report(const QList<ThinksToDo::Record> &toDos);

} // namespace ThinksReport
