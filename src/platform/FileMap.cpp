#include "platform/FileMap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileMap {

namespace {

Id idOfStat(const struct stat &st)
{
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

} // namespace

std::optional<Id> idOf(const QByteArray &path)
{
    struct stat st
    {
    };
    if (::stat(path.constData(), &st) != 0)
        return std::nullopt;
    return idOfStat(st);
}

std::optional<Mapped> map(const QByteArray &path, size_t length)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st
    {
    };
    void *base = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        base = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    // The map keeps the file; the descriptor is not needed.
    ::close(fd);
    if (base == MAP_FAILED)
        return std::nullopt;
    return Mapped{static_cast<const char *>(base), length, idOfStat(st)};
}

void unmap(const Mapped &mapped)
{
    if (mapped.base)
        ::munmap(const_cast<char *>(mapped.base), mapped.length);
}

} // namespace FileMap
