#pragma once

#include "data/Links.h"
#include "data/Store.h"

#include <QSqlDatabase>
#include <optional>

// The statements of the link editor and of the card window's links and appointments pages,
// one bound statement each.
namespace LinkStore {

// One link; no value when the key names none.
[[nodiscard]] Store::Result<Links::Record> link(const QSqlDatabase &db, qint64 aa);
// A new link of link.codeCards; its key.
[[nodiscard]] Store::Result<qint64> insert(const QSqlDatabase &db, const Links::Record &link);
// Writes description, path and card of the link link.aa; the rows changed (0 when that row has
// vanished).
[[nodiscard]] Store::Result<qint64> update(const QSqlDatabase &db, const Links::Record &link);
// Removes the link row; the linked file is not touched.
[[nodiscard]] Store::Result<Store::Done> remove(const QSqlDatabase &db, qint64 aa);

// Removes one appointment (Dates row), whoever's it is.
// With a user, only when the appointment is that user's.
[[nodiscard]] Store::Result<Store::Done> removeAppointment(const QSqlDatabase &db, qint64 aa,
                                                           const std::optional<QString> &user = {});

} // namespace LinkStore
