#pragma once

#include "history/JournalStore.h"
#include "kit/ThreadedFill.h"
#include "printing/BandedReport.h"

#include <QRect>

// The report of the cards falling due, "Κατάσταση επισκέψεων": the owner's letterhead, the
// date and the title on the first page, the column captions on every page, each card on two
// lines (names, due date and amount; address and telephone), and the page numbers at the foot.
namespace LeigounReport {

[[nodiscard]] BandedReport::Report report(const QVector<JournalStore::DueCard> &cards);
// The cards as the report's records, on any thread (the bands, with the letterhead, are made
// on the window's thread).
[[nodiscard]] BandedReport::Records
records(const ThreadedFill::Rows<JournalStore::DueListed> &cards);
// Where the report's window goes, in twips from the main window's corner: centred on the main
// window of that width (never left of its edge), 1500 down, 11000 by 5870.
[[nodiscard]] QRect windowPlace(int mainWidthTwips);

} // namespace LeigounReport
