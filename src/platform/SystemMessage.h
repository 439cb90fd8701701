#pragma once

#include <QString>

// Failures reported by the system or the database, said in Greek. What the system said in its
// own words goes to the system log (a category for each area of the program), never to the user.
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
    NoDeviceHere,
    Socket,
    LinkLoop,
    Directory,
    NameTooLong,
    NoDriver,
    // The mail server, as libcurl reports it.
    Certificate,
    HostNotFound,
    Refused,
    Authentication,
    TlsRequired,
    TimedOut,
    RecipientRefused,
};

// What went wrong, from SQLite's result code when known (0 when not) and the text (SQLite's,
// the C library's, Qt's or libcurl's).
[[nodiscard]] Failure classify(const QString &text, int sqliteCode = 0);
// The Greek sentence for a failure; for Unknown, that the system gave a reason of its own.
[[nodiscard]] QString sentence(Failure failure);

// Where the reason came from: its category in the system log ("kordalin.files", ...).
enum class Area { Files, Data, Printing, Devices, Mail };

// The Greek sentence for what the system said; the original goes to the system log under the
// area's category. A text of the program's own, already in Greek, is returned as it is.
[[nodiscard]] QString greek(const QString &original, int sqliteCode = 0, Area area = Area::Files);
[[nodiscard]] QString greek(const QString &original, Area area);

} // namespace SystemMessage
