#include "callerid/SerialSystem.h"

#include "callerid/QtSerialSystem.h"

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
