#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <compare>
#include <optional>

// A file mapped read-only and shared with the system's cache of it: a read of a page any mapper
// in the process has touched costs no fault. The map may run past the file's end (a file that
// grows shows its new pages through it); a byte past the end must never be read.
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
    // The file mapped, as opened.
    Id id;
};

// The file at that path now; none when it cannot be stat'ed.
[[nodiscard]] std::optional<Id> idOf(const QByteArray &path);
// Maps `length` bytes of the file at that path for reading; none when it cannot.
[[nodiscard]] std::optional<Mapped> map(const QByteArray &path, size_t length);
void unmap(const Mapped &mapped);

} // namespace FileMap
