#pragma once

// The heap's free pages handed back to the system: a long list's rows or a job's records leave
// holes that the allocator would otherwise keep for the life of the program, so a job run after
// another would start from what the first had held.
namespace FreedMemory {

// On any thread; one at a time.
void giveBack();
// On another thread a moment from now, once what was let go meanwhile has been freed; returns at
// once. On the window's thread.
void giveBackLater();

} // namespace FreedMemory
