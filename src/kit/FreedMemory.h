#pragma once

#include <functional>

// The heap's free pages handed back to the system: a long list's rows or a job's records leave
// holes that the allocator would otherwise keep for the life of the program, so a job run after
// another would start from what the first had held.
namespace FreedMemory {

// How the heap keeps its memory, once, before the first window:
// - blocks from 256 KB up (a long text's parts, a list's blocks) are mapped apart from the heap
//   and go back to the system as they are freed. Left to itself the allocator raises that bound
//   to the largest block freed so far, after which such blocks come from the heap and stay held
//   once freed: the print window grew by its whole list at every print;
// - the heap's free top, up to 4 MB, waits for giveBack instead of going back at every free. A
//   PDF's writer frees its compressor's 256 KB at each page: handed back and taken again page
//   after page, each hand-back stopping every processor that had run the program, a process's
//   first labels to PDF took 1.6 times as long on a busy machine.
void setUpHeap();

// On any thread; one at a time.
void giveBack();
// On another thread a second from now: runs `release` there first (it frees what a list or a
// job let go; a moment later, so the next list's first paint or the next job does not wait for
// it), then gives the free pages back. Returns at once; on the window's thread.
void giveBackLater(std::function<void()> release = {});

} // namespace FreedMemory
