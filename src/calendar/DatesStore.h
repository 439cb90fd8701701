#pragma once

#include "calendar/EditStore.h"
#include "data/Dates.h"
#include "data/RowMerge.h"
#include "data/Store.h"

#include <QSqlDatabase>
#include <QStringList>
#include <optional>

// Reads and writes of appointments. `owner` is the restricted user's own name: with it, only
// that user's rows are found, changed or deleted.
namespace DatesStore {

using Owner = std::optional<QString>;

// No value when no such row (or not the owner's).
[[nodiscard]] Store::Result<Dates::Record> appointment(const QSqlDatabase &db, qint64 aa,
                                                       const Owner &owner = {});
// The new key.
[[nodiscard]] Store::Result<qint64> add(const QSqlDatabase &db, const Dates::Record &r);
// The columns a save writes, and a record's values for them as bound.
[[nodiscard]] const QStringList &savedColumns();
[[nodiscard]] QVariantList savedValues(const Dates::Record &r);
// Saves an edited appointment beside another copy of the program: only the columns this user
// changed (shown: as loaded; mine: as left), asking through the outcome's conflicts when both
// changed one. The row not found (or not the owner's) gives no key.
[[nodiscard]] RowMerge::Outcome merge(const QSqlDatabase &db, qint64 aa, QVariantList shown,
                                      const QVariantList &mine, const QList<bool> &changed,
                                      const Owner &owner = {});
[[nodiscard]] Store::Result<qint64> remove(const QSqlDatabase &db, qint64 aa,
                                           const Owner &owner = {});
// Moves the appointment to another day; times and the rest stay.
[[nodiscard]] Store::Result<qint64> moveToDay(const QSqlDatabase &db, qint64 aa, const QDate &day,
                                              const Owner &owner = {});
// Whether an appointment of any user on that day overlaps start..end (ends included); the row
// `except` (the one being edited) never counts.
[[nodiscard]] Store::Result<bool> overlaps(const QSqlDatabase &db, const QDate &day,
                                           const QTime &start, const QTime &end, qint64 except);
// User names in name order, from the users file (never the password column).
[[nodiscard]] Store::Result<QStringList> userNames(const QSqlDatabase &usersDb);

// All an editor's load and save cycle needs of this store (EditCycle).
[[nodiscard]] const EditStore<Dates::Record> &editing();

} // namespace DatesStore
