#pragma once

#include "Trace.h"
#include "data/Database.h"
#include "data/EngineHandle.h"
#include "kit/ThreadedFill.h"

#include <QElapsedTimer>
#include <optional>

// The raw side of a sample, in ms: the statements the action ran since the trace was cleared,
// run on a connection in the state of the one the program read through. Where the action's
// reads opened a connection (a window's first reader), on a new connection to the same file,
// whose map has touched no page yet: a page's first touch through a new map is the statement's
// own cost, and here it is most of it (the contacts list's statements took 400 ms on a new
// connection, 156 on one that had read them). Otherwise on the program's main connection.
inline double rawMs(const Trace &trace)
{
    const std::vector<std::string> ran = trace.statements();
    std::optional<ThreadedFill::OwnConnection> fresh;
    sqlite3 *db = Database::handleOf(Database::main());
    if (trace.connectionOpened()) {
        const Trace::Unseen unseen;
        fresh.emplace(Database::fileOf(Database::main()));
        if (sqlite3 *own = fresh->error().isEmpty() ? Database::handleOf(fresh->db()) : nullptr)
            db = own;
    }
    QElapsedTimer t;
    t.start();
    replay(db, ran);
    return t.nsecsElapsed() / 1e6;
}
