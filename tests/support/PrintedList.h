#pragma once

// A list printed as the windows print theirs: a job on the default printer (PrintGrid::runPaged's
// job form) drawing the list's rows, waited for with the events turning.
#include "printing/PrintGrid.h"
#include "support/Support.h"

#include <QObject>
#include <QString>
#include <utility>

namespace Support {

// Whether the printer got the document (false after the failure box or a Cancel).
[[nodiscard]] inline bool printedList(const PrintGrid::List &list, const QString &title,
                                      PrintGrid::Heading heading,
                                      const PrintGrid::Contact &contact = {})
{
    const PrintGrid::Letterhead owner = PrintGrid::ownerLetterhead();
    return jobEnded([&](QObject *by, std::function<void(bool)> then) {
        PrintGrid::runPaged(
            by, title,
            [&](PrintSurface &p, const PrintGrid::PageProgress &progress) {
                PrintGrid::printList(p, list.columns, PrintGrid::rowsOf(list), title, heading,
                                     contact, owner, progress);
            },
            PrintGrid::FailureBox::Numbered, std::move(then));
    });
}

} // namespace Support
