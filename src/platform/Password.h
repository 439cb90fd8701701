#pragma once

#include <QString>

// Salted Argon2id hashes (libsodium). Stored passwords are never kept in the clear.
namespace Password {

[[nodiscard]] QString hash(const QString &password);
// True when the typed text matches the stored hash. An empty stored value matches only
// an empty typed text.
[[nodiscard]] bool verify(const QString &stored, const QString &typed);

} // namespace Password
