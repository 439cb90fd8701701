#pragma once

#include <QString>

class frmCalls;

// Identification of incoming calls: every number a caller-ID line delivers gets a call window
// of its own, numbered in the order of the run's calls.
namespace IncomingCall {

// The windows of calls the user has not come to that stay open; an older one closes as a
// further call comes (its call stays in every window's log).
inline constexpr qsizetype kKeptOpen = 5;

// Counts the call, identifies the number on a window of its own (frmCalls::FindNumber) and
// shows it beside the user's work, without the keyboard. Also the way to feed a number by hand,
// without a modem.
void PblFindNumber(const QString &number);

// The open window of the n-th call of the run, or the call-log window for 0; nullptr once
// closed.
[[nodiscard]] frmCalls *callWindow(int id);

// The calls counted in this run.
[[nodiscard]] int callCount();

} // namespace IncomingCall
