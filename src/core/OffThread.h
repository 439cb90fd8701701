#pragma once

#include <QObject>
#include <atomic>
#include <functional>

// The one way work that may wait on the network, a device or a big file runs while a window
// stays alive: the work runs on a thread of its own, this thread keeps its events turning (the
// window repaints, its Cancel is heard), and what the work hands over reaches the window on
// this thread, in order. The work reads and writes nothing of the window's and no connection of
// this thread's. Example: the mail merge's send (src/queries/MergeMail.cpp).
namespace OffThread {

// How often the window's Cancel is asked while the work runs.
inline constexpr int StopCheckMs = 50;

// The work's side of a run.
class Job
{
public:
    explicit Job(QObject *window)
        : m_window(window)
    {
    }
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    // Whether the user stopped the run; the work asks between its steps.
    [[nodiscard]] bool stopAsked() const { return m_stop.load(); }
    // Runs `step` on the window's thread after every step handed over before it; returns at
    // once.
    void toWindow(std::function<void()> step) const;
    void stop() { m_stop = true; }

private:
    QObject *m_window;
    std::atomic<bool> m_stop = false;
};

struct Stop
{
    // On the window's thread, every StopCheckMs: whether the user asked to stop.
    std::function<bool()> asked;
    // On the window's thread, once, when a stop is asked: breaks off a wait under way (a
    // connection that does not answer) so the work sees the stop at once.
    std::function<void()> breakOff;
};

// Runs `work` on a thread of its own and returns once it has returned and everything it handed
// over has reached the window. False when a stop was asked.
bool run(const std::function<void(Job &)> &work, const Stop &stop = {});

} // namespace OffThread
