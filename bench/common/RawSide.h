#pragma once

#include "Trace.h"
#include "data/Database.h"
#include "data/EngineHandle.h"
#include "data/GreekSql.h"

#include <QElapsedTimer>
#include <QFile>
#include <string>

// The raw side of a sample, in ms: the statements the action ran since the trace was cleared,
// run on a connection in the state of the one the program read through. Where the action's
// reads opened a connection (a window's first reader), on a new connection of the engine alone
// to the same file (its own file layer, not the program's shared map), whose map has touched no
// page yet: a page's first touch through a new map is the statement's own cost, and here it is
// most of it (the contacts list's statements took 400 ms on a new connection, 156 on one that
// had read them). Otherwise on the program's main connection.
inline double rawMs(const Trace &trace)
{
    const std::vector<std::string> ran = trace.statements();
    sqlite3 *db = Database::handleOf(Database::main());
    sqlite3 *fresh = nullptr;
    if (trace.connectionOpened()) {
        const Trace::Unseen unseen;
        const QString file = Database::fileOf(Database::main());
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &fresh, SQLITE_OPEN_READONLY,
                            "unix") == SQLITE_OK &&
            GreekSql::registerAll(fresh)) {
            // The map as large as the program's.
            sqlite3_stmt *limit = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA mmap_size", -1, &limit, nullptr) == SQLITE_OK &&
                sqlite3_step(limit) == SQLITE_ROW) {
                const std::string map =
                    "PRAGMA mmap_size = " + std::to_string(sqlite3_column_int64(limit, 0));
                sqlite3_exec(fresh, map.c_str(), nullptr, nullptr, nullptr);
            }
            sqlite3_finalize(limit);
            db = fresh;
        }
    }
    QElapsedTimer t;
    t.start();
    replay(db, ran);
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close_v2(fresh);
    return ms;
}
