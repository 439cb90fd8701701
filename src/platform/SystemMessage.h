#pragma once

#include <QString>

// Failures reported by the system or the database, said in Greek. The original text follows
// the Greek sentence so that support can still read what the system said.
namespace SystemMessage {

enum class Failure {
    Unknown,
    Missing,
    NoPermission,
    DiskFull,
    ReadOnly,
    Busy,
    Damaged,
    NotADatabase,
    Device,
    NoDriver,
    // The mail server, as libcurl reports it.
    Certificate,
    HostNotFound,
    Refused,
    Authentication,
    TlsRequired,
    TimedOut,
};

// What went wrong, from SQLite's result code when known (0 when not) and the text (SQLite's,
// the C library's, Qt's or libcurl's).
[[nodiscard]] Failure classify(const QString &text, int sqliteCode = 0);
// The Greek sentence for a failure; empty for Unknown.
[[nodiscard]] QString sentence(Failure failure);
// "<Greek sentence>\n(<original>)"; an unrecognised text is returned as it is, and a text
// already said in Greek is not said twice.
[[nodiscard]] QString greek(const QString &original, int sqliteCode = 0);

} // namespace SystemMessage
