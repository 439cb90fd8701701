#pragma once

#include "data/Store.h"

#include <QString>

// The entry password of entry-password mode, kept as a salted hash in the main database
// (CustomFields.fnph5). An empty stored value means that no entry password is set.
namespace EntryPassword {

// The stored value (a missing row reads as none set).
[[nodiscard]] Store::Result<QString> stored();
// True when the typed text is the password the stored value was made from: exact, case and
// blanks count.
[[nodiscard]] bool matches(const QString &stored, const QString &typed);
// Stores a new entry password; an empty one stores the empty text (no password).
[[nodiscard]] Store::Result<Store::Done> store(const QString &password);

} // namespace EntryPassword
