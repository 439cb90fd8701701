#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <compare>
#include <functional>
#include <optional>

// A file mapped read-only and shared with the system's cache of it: a read of a page any mapper
// in the process has touched costs no fault. The map may run past the file's end (a file that
// grows shows its new pages through it); a byte past the end must never be read (touch alone
// may meet one, and catches it).
namespace FileMap {

// Which file: its device and inode.
struct Id
{
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const Id &, const Id &) = default;
    friend auto operator<=>(const Id &, const Id &) = default;
};

struct Mapped
{
    const char *base = nullptr;
    size_t length = 0;
    // The file mapped, as opened, and its length then.
    Id id;
    size_t fileLength = 0;
};

// The file at that path now; none when it cannot be stat'ed.
[[nodiscard]] std::optional<Id> idOf(const QByteArray &path);
// Maps `length` bytes of the file at that path for reading; none when it cannot.
[[nodiscard]] std::optional<Mapped> map(const QByteArray &path, size_t length);
void unmap(const Mapped &mapped);
// Enters in the map the pages of the file that the system holds in memory already, reading
// nothing from disk but a page it let go meanwhile: on a virtual machine each page reached through
// a map for the first time costs a fault of tens of microseconds, which this takes for a run of
// pages at a time, a small part of that. Takes some tens of milliseconds for a file of hundreds of
// megabytes; the map must stay meanwhile. `beforeRun`, when given, is called before each run of
// pages (to wait while other work must not meet it).
void enterCached(const Mapped &mapped, const std::function<void()> &beforeRun = {});
// Reads a byte of each page the system holds, once they are entered: on such a machine the first
// read of each page in the process costs some 2 µs more even then (a few hundred milliseconds for
// a file of hundreds of megabytes; a few elsewhere). The map must stay meanwhile; `beforeRun` as
// above.
void touchCached(const Mapped &mapped, const std::function<void()> &beforeRun = {});
// Reads a byte of each page of the map from `offset` for `length` bytes; false, and no signal,
// when one lies past the file's end (the file was cut since).
[[nodiscard]] bool touch(const Mapped &mapped, size_t offset, size_t length);

} // namespace FileMap
