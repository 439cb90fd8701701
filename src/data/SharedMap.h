#pragma once

#include <QString>

// The engine's file layer under every connection of the process: a data file is mapped once
// (FileMap) and each connection's reads through a map take their pages from that one map, so a
// connection opened later (a list's new reader, a job) finds the pages the others have read
// already in place, where a map of its own would fault each in again, and closing a connection
// undoes no map. Everything else, and the files that are no database (journals), is the
// engine's own layer. A page is handed out only below the file's size as the connection last
// learned it (again after the engine saw another connection's change, or cut the file), as the
// engine's own maps do; a file whose identity cannot be made sure of is read through the engine's
// own map.
namespace SharedMap {

// Makes the layer the engine's default, once; before the first connection opens.
void install();

// From now on each map, those made already and every new one, has the pages the system holds of
// its file entered in it on another thread (FileMap::enterCached), reading nothing from disk, so
// that the first read of each page in the process costs no fault of its own. Asked once the main
// window is on screen: the entering would otherwise delay its first paint.
void enterCached();

// While one lives, the entering waits between runs of pages: a list's readers, each taking new
// memory as its rows come, waited at every block of it for the process's map lock, which each run
// holds (the start-up windows at 300,000 cards filled in 0.5 s against 0.25 without it).
class EnteringHeld
{
public:
    EnteringHeld();
    ~EnteringHeld();
    EnteringHeld(const EnteringHeld &) = delete;
    EnteringHeld &operator=(const EnteringHeld &) = delete;
};

// How many connections take pages of the file at that path from the one map; 0 when it is not
// mapped.
[[nodiscard]] int sharers(const QString &file);
// Whether the pages the system held of the file at that path have been entered in its one map
// (enterCached): a read of them in the process, its first too, faults none of them in.
[[nodiscard]] bool entered(const QString &file);

} // namespace SharedMap
