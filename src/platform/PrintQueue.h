#pragma once

#include <QString>

// What the system's print queue (CUPS) says of itself and of a job: a queue that refuses jobs,
// a printer stopped with its jobs waiting, a print system that does not answer, a job the
// system never took or later cancelled. The printer engine hands a job over without looking at
// the answer, so the program asks the queue itself: before, between the pages and after.
namespace PrintQueue {

enum class State {
    Takes,       // takes jobs and prints them
    Stopped,     // takes jobs, but they wait until the printer is started again
    Refuses,     // takes no jobs
    Unreachable, // the print system does not answer (or is not installed)
    Gone,        // the print system answers but has no such queue (removed, or not made yet)
};

struct Status
{
    State state = State::Takes;
    // The whole Greek sentence for every state but Takes, with the administrator's reason.
    QString said;
};

// One question to the queue: a moment on the machine's own print system.
[[nodiscard]] Status status(const QString &printer);
// Empty while the named queue takes jobs (a stopped printer keeps them); otherwise why not,
// in Greek. A queue the print system does not know is no refusal here: a printer found on the
// network gets its queue only with its first job.
[[nodiscard]] QString refusal(const QString &printer);
// Why the machine's print system, set up here, does not answer, in Greek; empty when it
// answers or when the machine has none (no library, no server named and no socket of its own).
[[nodiscard]] QString notAnswering();
// The newest job of this user on the queue; 0 when none (or the queue cannot be asked).
[[nodiscard]] int lastJob(const QString &printer);

struct Handed
{
    // Why the queue does not hold the job (never took it, cancelled it); empty when it does.
    QString failure;
    // The queue holds the job but its printer is stopped: what the user is told in place of
    // "printed".
    QString waiting;
};
// After a job named `title` was handed over: whether the queue holds it (a job newer than
// `before`) and will print it.
[[nodiscard]] Handed handedOver(const QString &printer, const QString &title, int before);

} // namespace PrintQueue
