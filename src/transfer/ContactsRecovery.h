#pragma once

#include "data/Store.h"
#include "transfer/ContactsFolder.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// A contacts folder export as one unit the folder can come back from. The export stages every
// file under a temporary name of its own (FileWrite: its name says whose and since when), writes
// into its transaction the record of what it will then do to the folder (record()), commits,
// moves the files into place and removes the emptied ones, and only then forgets the record.
// Killed before the commit: no record, the folder as it was, and its temporary files are swept
// as leftovers of a copy that no longer runs. Killed after: the record says what is left, and
// finish() does it, at the next start and before every import or export.
namespace ContactsRecovery {

// The record of a run, written in its transaction before it commits; its rows carry `owner`
// (FileWrite::ownMark()). Told how many rows are written; false from `goOn` stops it.
[[nodiscard]] Store::Result<Store::Done> record(const QSqlDatabase &db, const QString &owner,
                                                const QList<ContactsFolder::Step> &steps,
                                                const std::function<bool(qint64, qint64)> &goOn);
// The run's record, once the folder is done.
[[nodiscard]] Store::Result<Store::Done> forget(const QSqlDatabase &db, const QString &owner);

// Whether any run left a record (a cheap look at start).
[[nodiscard]] Store::Result<bool> anyLeft(const QSqlDatabase &db);

// Told how many steps of how many are done, before each and after the last; false stops the
// run between two steps.
using GoOn = std::function<bool(qint64 done, qint64 total)>;
// Does what the records of runs that no longer run left to do to the folder, then forgets them,
// drops their staging folders and sweeps the folders they touched of leftovers. A record of a
// copy that still runs is left to it and refuses the job (the Greek reason); a step that fails
// keeps its record for the next try and is named. Stopped (ContactsFolder::stoppedText()), the
// steps done are on the disk and forgotten, the rest recorded as they were, so the next start,
// import or export finishes them.
[[nodiscard]] Store::Result<qint64> finish(const QSqlDatabase &db, const GoOn &goOn = {});

} // namespace ContactsRecovery
