#pragma once

#include "calendar/EditStore.h"
#include "data/RowMerge.h"
#include "data/Store.h"
#include "data/ThinksToDo.h"

#include <QList>
#include <QSqlDatabase>
#include <functional>
#include <optional>

// Reads and writes of to-dos. `owner` is the restricted user's own name: with it, only that
// user's to-dos are found, listed, changed or deleted, whatever the window asks for.
namespace ThinksStore {

using Owner = std::optional<QString>;

// No value when no such to-do (or not the owner's).
[[nodiscard]] Store::Result<ThinksToDo::Record> toDo(const QSqlDatabase &db, qint64 aa,
                                                     const Owner &owner = {});
// The new key. Empty notes are stored as none.
[[nodiscard]] Store::Result<qint64> add(const QSqlDatabase &db, const ThinksToDo::Record &r);
// The columns a save writes, and a record's values for them as bound.
[[nodiscard]] const QStringList &savedColumns();
[[nodiscard]] QVariantList savedValues(const ThinksToDo::Record &r);
// Saves an edited to-do beside another copy of the program: only the columns this user
// changed (shown: as loaded; mine: as left); both changing one column gives conflicts. The
// to-do gone (or not the owner's) gives no key.
[[nodiscard]] RowMerge::Outcome merge(const QSqlDatabase &db, qint64 aa, QVariantList shown,
                                      const QVariantList &mine, const QList<bool> &changed,
                                      const Owner &owner = {});
// Rows deleted: 0 when the to-do is gone (or not the owner's).
[[nodiscard]] Store::Result<qint64> remove(const QSqlDatabase &db, qint64 aa,
                                           const Owner &owner = {});

// The list window's to-dos: every recipient when `recipient` is empty, else that recipient's
// (an apostrophe is a letter like any other), in the order the file keeps them.
[[nodiscard]] Store::Result<QList<ThinksToDo::Record>>
list(const QSqlDatabase &db, const QString &recipient, const Owner &owner = {});
// The to-dos of one recipient ("" for those stored without one), by priority, "1" first.
[[nodiscard]] Store::Result<QList<ThinksToDo::Record>> forRecipient(const QSqlDatabase &db,
                                                                    const QString &recipient);
// Every pending to-do by priority, "1" first, handed to each as it is read (false from each
// ends the read); the owner's only when there is one.
[[nodiscard]] Store::Result<Store::Done>
eachPending(const QSqlDatabase &db, const Owner &owner,
            const std::function<bool(ThinksToDo::Record &&)> &each);

// All an editor's load and save cycle needs of this store (EditCycle).
[[nodiscard]] const EditStore<ThinksToDo::Record> &editing();

} // namespace ThinksStore
