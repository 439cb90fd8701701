#pragma once

#include <QString>
#include <optional>

// The entry password of entry-password mode, kept as a salted hash in the main database
// (CustomFields.fnph5). An empty stored value means that no entry password is set.
namespace EntryPassword {

// The stored value; nullopt when it cannot be read (the database's text in *error).
[[nodiscard]] std::optional<QString> stored(QString *error = nullptr);
// True when the typed text is the password the stored value was made from: exact, case and
// blanks count.
[[nodiscard]] bool matches(const QString &stored, const QString &typed);
// Stores a new entry password; an empty one stores the empty text (no password).
[[nodiscard]] bool store(const QString &password, QString *error = nullptr);

} // namespace EntryPassword
