#pragma once

#include <QString>

// What the system's print queue (CUPS) says of a job: a queue that refuses jobs, a job the
// system never took or later cancelled. The printer engine hands a job over without looking at
// the answer, so the program asks the queue itself before and after.
namespace PrintQueue {

// Empty when the named queue takes jobs; otherwise why not, in Greek.
[[nodiscard]] QString refusal(const QString &printer);
// The newest job of this user on the queue; 0 when none (or the queue cannot be asked).
[[nodiscard]] int lastJob(const QString &printer);
// After a job named `title` was handed over: empty when the queue holds it (a job newer than
// `before`) and has not cancelled or aborted it; otherwise why, in Greek.
[[nodiscard]] QString handedOver(const QString &printer, const QString &title, int before);

} // namespace PrintQueue
