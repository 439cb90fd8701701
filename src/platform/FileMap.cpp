#include "platform/FileMap.h"

#include <csetjmp>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace FileMap {

namespace {

Id idOfStat(const struct stat &st)
{
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

// A read past the end of a mapped file is a bus error: while a thread touches a map, its own
// error returns to the touch; any other goes where it went before.
thread_local sigjmp_buf *volatile touching = nullptr;
struct sigaction busBefore
{
};

void onBusError(int signal, siginfo_t *info, void *context)
{
    if (touching != nullptr)
        siglongjmp(*touching, 1);
    const bool sent = info->si_code <= 0;
    if ((busBefore.sa_flags & SA_SIGINFO) != 0) {
        busBefore.sa_sigaction(signal, info, context);
    } else if (busBefore.sa_handler != SIG_DFL && busBefore.sa_handler != SIG_IGN) {
        busBefore.sa_handler(signal);
    } else if (!sent || busBefore.sa_handler == SIG_DFL) {
        // As without this handler: a read's error ends the program (the read is made again on
        // return), ignored or not, and so does one sent where nothing was set, once this returns.
        ::signal(SIGBUS, SIG_DFL);
        if (sent)
            ::raise(SIGBUS);
    }
}

void catchBusErrors()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction mine
        {
        };
        mine.sa_sigaction = onBusError;
        mine.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&mine.sa_mask);
        ::sigaction(SIGBUS, &mine, &busBefore);
    });
}

// The pages of the map the system holds of its file, in runs of a few hundred at most: `run`
// gets each run's offset and length, after `beforeRun`.
void eachHeldRun(const Mapped &mapped, const std::function<void()> &beforeRun,
                 const std::function<void(size_t, size_t)> &run)
{
    const auto page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t pages = std::min(mapped.fileLength, mapped.length) / page;
    std::vector<unsigned char> held(pages);
    if (pages == 0 || ::mincore(const_cast<char *>(mapped.base), pages * page, held.data()) != 0)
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
        run(start * page, (k - start) * page);
    }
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
    eachHeldRun(mapped, beforeRun, [&mapped](size_t offset, size_t length) {
        // A page that went meanwhile is read back; a file cut meanwhile ends the run with an
        // error, never a signal.
        ::madvise(const_cast<char *>(mapped.base) + offset, length, MADV_POPULATE_READ);
    });
#else
    Q_UNUSED(mapped);
    Q_UNUSED(beforeRun);
#endif
}

void touchCached(const Mapped &mapped, const std::function<void()> &beforeRun)
{
    eachHeldRun(mapped, beforeRun,
                [&mapped](size_t offset, size_t length) { (void)touch(mapped, offset, length); });
}

bool touch(const Mapped &mapped, size_t offset, size_t length)
{
    const auto page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t end = std::min(offset + length, mapped.length);
    catchBusErrors();
    sigjmp_buf back;
    if (sigsetjmp(back, 1) != 0) {
        touching = nullptr;
        return false;
    }
    touching = &back;
    volatile unsigned char sum = 0;
    for (size_t at = offset / page * page; at < end; at += page)
        sum = sum + static_cast<unsigned char>(mapped.base[at]);
    touching = nullptr;
    return true;
}

void unmap(const Mapped &mapped)
{
    if (mapped.base)
        ::munmap(const_cast<char *>(mapped.base), mapped.length);
}

} // namespace FileMap
