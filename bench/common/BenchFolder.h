#pragma once

#include "data/Database.h"
#include "data/EngineHandle.h"
#include "session/MainMod.h"

#include <QStringList>
#include <QTextStream>
#include <QVariant>
#include <sqlite3.h>

// Opens the main file of a data folder the way start-up does and hands back its SQLite handle,
// so a benchmark can time the same reads raw beside the program's own.
inline sqlite3 *openBenchFolder(const QString &folder, QTextStream &out)
{
    QString error;
    const QString file = Database::findFile(folder, Database::MainFileName);
    if (file.isEmpty() || !Database::openMain(file, &error)) {
        out << "cannot open " << folder << ": " << error << "\n";
        return nullptr;
    }
    MainMod::gDataPath = folder;
    return Database::handleOf(Database::main());
}

// The start of a benchmark: opens the data folder named first on the command line. Null when it
// cannot run, having said why, with the exit code in exitCode (2: no folder given, 1: the folder
// does not open).
inline sqlite3 *openBenchArgs(const QStringList &args, const char *usage, QTextStream &out,
                              int &exitCode)
{
    exitCode = 2;
    if (args.size() < 2) {
        out << "usage: " << usage << "\n";
        return nullptr;
    }
    sqlite3 *db = openBenchFolder(args.at(1), out);
    exitCode = db ? 0 : 1;
    return db;
}
