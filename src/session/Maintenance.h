#pragma once

#include "data/Store.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// Maintenance commands of the settings menu on the main file: compaction, emptying all
// working tables, and deleting old appointments and calls.
namespace Maintenance {

// Deletes every appointment and every logged call dated on or before the day, both or
// neither. `goOnToCommit`, when given, is asked once both are deleted: false rolls them back
// (a stop that came before the commit, which cannot be broken off).
[[nodiscard]] Store::Result<Store::Done> purgeUpTo(const QSqlDatabase &db, const QDate &day,
                                                   const std::function<bool()> &goOnToCommit = {});

enum class Ended { Done, Stopped, Failed };
// purgeUpTo() on the file as a job with the progress window, over a connection of its own: a
// Cancel breaks the deletion off and its transaction is rolled back; once it commits, "Ακύρωση"
// greys with its reason. `then` is told how it
// ended (Failed with the reason) on the window's thread, unless `owner` has gone. False when
// another job runs (nothing done, `then` never told).
bool purgeUpTo(QObject *owner, const QString &file, const QDate &day,
               std::function<void(Ended, const QString &error)> then);

// Empties the working tables and puts back the rows the program needs (the first card
// category, the field captions without an entry password, ticket number 1), all or nothing
// (in the caller's transaction). Reference tables keep their rows. `stopAsked`, when given, is
// asked between the statements: a stop ends it early (the caller rolls back).
[[nodiscard]] Store::Result<Store::Done> emptyAll(QSqlDatabase db,
                                                  const std::function<bool()> &stopAsked = {});

// The menu commands: ask, close the windows that use the main file, do the work with the
// main connection closed, open it again and bring the reminder window back.
void mnuCompact_Click();
void mnuEmptyDB_Click();

} // namespace Maintenance
