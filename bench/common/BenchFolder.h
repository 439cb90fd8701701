#pragma once

#include "core/MainMod.h"
#include "data/Database.h"

#include <QSqlDriver>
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
    return *static_cast<sqlite3 *const *>(Database::main().driver()->handle().data());
}
