#include "kit/FreedMemory.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>
#include <mutex>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace FreedMemory {

void giveBack()
{
    // glibc's heap only; under the address checker the heap is the checker's own, and glibc's,
    // never used, would be set up by several threads at once.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // One trim at a time: lists closed together would otherwise trim side by side.
    static std::mutex trimming;
    const std::lock_guard lock(trimming);
    malloc_trim(0);
#endif
}

void setUpHeap()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
#endif
}

void giveBackLater(std::function<void()> release)
{
    QTimer::singleShot(1000, QCoreApplication::instance(),
                       [release = std::move(release)]() mutable {
                           QThreadPool::globalInstance()->start([release = std::move(release)] {
                               if (release)
                                   release();
                               giveBack();
                           });
                       });
}

} // namespace FreedMemory
