#pragma once

#include <QString>

class frmCalls;

// Identification of incoming calls: every number a caller-ID line delivers gets a call window
// of its own, numbered in the order of the run's calls.
namespace IncomingCall {

// Counts the call, opens its window and identifies the number there (frmCalls::FindNumber).
// Also the way to feed a number by hand, without a modem.
void PblFindNumber(const QString &number);

// The open window of the n-th call of the run, or the call-log window for 0; nullptr once
// closed.
[[nodiscard]] frmCalls *callWindow(int id);

// The calls counted in this run.
[[nodiscard]] int callCount();

} // namespace IncomingCall
