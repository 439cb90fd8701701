#pragma once

#include "data/Links.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The statements of the link editor and of the card window's links and appointments pages,
// one bound statement each. A failure leaves the database's text in *error.
namespace LinkStore {

// One link; no value when the key names none (or on failure, with *error set).
[[nodiscard]] std::optional<Links::Record> link(const QSqlDatabase &db, qint64 aa,
                                                QString *error = nullptr);
// A new link of link.codeCards; its key, or 0 on failure.
[[nodiscard]] qint64 insert(const QSqlDatabase &db, const Links::Record &link,
                            QString *error = nullptr);

enum class Write { Done, Gone, Failed };
// Writes description, path and card of the link link.aa; Gone when that row has vanished.
[[nodiscard]] Write update(const QSqlDatabase &db, const Links::Record &link,
                           QString *error = nullptr);
// Removes the link row; the linked file is not touched.
[[nodiscard]] bool remove(const QSqlDatabase &db, qint64 aa, QString *error = nullptr);

// Removes one appointment (Dates row), whoever's it is.
[[nodiscard]] bool removeAppointment(const QSqlDatabase &db, qint64 aa, QString *error = nullptr);

} // namespace LinkStore
