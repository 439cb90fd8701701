#include "core/OffThread.h"

#include <QEventLoop>
#include <QTimer>
#include <thread>

namespace OffThread {

void Job::toWindow(std::function<void()> step) const
{
    QMetaObject::invokeMethod(m_window, std::move(step), Qt::QueuedConnection);
}

bool run(const std::function<void(Job &)> &work, const Stop &stop)
{
    // Lives on this thread: whatever the work hands over is queued to it.
    QObject window;
    Job job(&window);
    QEventLoop loop;
    QTimer check;
    check.setInterval(StopCheckMs);
    QObject::connect(&check, &QTimer::timeout, &window, [&] {
        if (job.stopAsked() || !stop.asked || !stop.asked())
            return;
        job.stop();
        if (stop.breakOff)
            stop.breakOff();
    });
    check.start();
    std::thread worker([&] {
        work(job);
        // Queued last, so the loop ends after every step before it reached the window.
        job.toWindow([&loop] { loop.quit(); });
    });
    loop.exec();
    check.stop();
    worker.join();
    return !job.stopAsked();
}

} // namespace OffThread
