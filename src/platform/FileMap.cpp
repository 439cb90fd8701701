#include "platform/FileMap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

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
    return Mapped{static_cast<const char *>(base), length, idOfStat(st),
                  size_t(std::max<off_t>(st.st_size, 0))};
}

void enterCached(const Mapped &mapped, const std::function<void()> &beforeRun)
{
#ifdef MADV_POPULATE_READ
    const auto page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t pages = std::min(mapped.fileLength, mapped.length) / page;
    std::vector<unsigned char> held(pages);
    auto *base = const_cast<char *>(mapped.base);
    if (pages == 0 || ::mincore(base, pages * page, held.data()) != 0)
        return;
    // A few hundred pages at a time: the map's lock, which a new block of memory elsewhere in
    // the program waits for, is held for one such run alone.
    constexpr size_t Run = 512;
    for (size_t k = 0; k < pages;) {
        while (k < pages && (held[k] & 1) == 0)
            ++k;
        const size_t start = k;
        while (k < pages && (held[k] & 1) != 0 && k - start < Run)
            ++k;
        if (k == start)
            continue;
        if (beforeRun)
            beforeRun();
        // A page that went meanwhile is read back; a file cut meanwhile ends the run with an
        // error, never a signal.
        ::madvise(base + start * page, (k - start) * page, MADV_POPULATE_READ);
    }
#else
    Q_UNUSED(mapped);
    Q_UNUSED(beforeRun);
#endif
}

void unmap(const Mapped &mapped)
{
    if (mapped.base)
        ::munmap(const_cast<char *>(mapped.base), mapped.length);
}

} // namespace FileMap
