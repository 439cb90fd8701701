#pragma once

#include <QString>
#include <optional>

// Salted Argon2id hashes (libsodium). Stored passwords are never kept in the clear.
namespace Password {

// The most a password box takes as typed; what is stored is its hash, which is longer.
inline constexpr int TypedLength = 20;

// Empty when hashing failed (the memory it needs was not there).
[[nodiscard]] QString hash(const QString &password);
// What a password column holds: the empty text for no password, else the hash. No value when
// hashing failed, so that a failure is never stored as "no password".
[[nodiscard]] std::optional<QString> storedForm(const QString &password);
// The error text for a hash that could not be made.
[[nodiscard]] QString hashFailure();
// True when the typed text matches the stored hash. An empty stored value matches only
// an empty typed text.
[[nodiscard]] bool verify(const QString &stored, const QString &typed);

// For tests: hash() fails as it does when memory runs short.
void setHashingFails(bool fails);

} // namespace Password
