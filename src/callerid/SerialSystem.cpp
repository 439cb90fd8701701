/*
 * Gives the serial system in force: the installed one while set, otherwise one process-wide
 * QtSerialSystem.
 */
#include "callerid/SerialSystem.h"

#include "callerid/QtSerialSystem.h"

#include <QFileInfo>

bool SerialSystem::deviceExists(const QString &path)
{
    // A typed path that is not listed still counts when the file exists.
    return portNames().contains(path) || QFileInfo::exists(path);
}

namespace {

SerialSystem *g_installed = nullptr;

} // namespace

SerialSystem &serialSystem()
{
    static QtSerialSystem machine;
    return g_installed ? *g_installed : machine;
}

void setSerialSystem(SerialSystem *system)
{
    g_installed = system;
}
