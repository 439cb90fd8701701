#include "callerid/QtSerialSystem.h"

#include "callerid/QtSerialPort.h"
#include "callerid/QtSerialTimer.h"

#include <QDir>
#include <ifaddrs.h>
#include <net/if.h>

std::unique_ptr<SerialPort> QtSerialSystem::createPort()
{
    return std::make_unique<QtSerialPort>();
}

std::unique_ptr<SerialTimer> QtSerialSystem::createTimer()
{
    return std::make_unique<QtSerialTimer>();
}

QStringList QtSerialSystem::portNames()
{
    return listPorts(QStringLiteral("/dev/serial/by-id"));
}

QStringList QtSerialSystem::listPorts(const QString &stableFolder)
{
    QStringList names = QtSerialPort::systemPorts();
    // udev's names of USB serial devices stay the same whichever order they were plugged in.
    const QDir stable(stableFolder);
    for (const QString &name :
         stable.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        names.append(stable.filePath(name));
    return names;
}

bool QtSerialSystem::dialUpActive()
{
    // pppd names its links ppp0, ppp1, ...; one that is up holds a modem. Asked of the system
    // directly: Qt's network module and the libraries under it would load for this alone.
    ifaddrs *all = nullptr;
    if (::getifaddrs(&all) != 0)
        return false;
    bool up = false;
    for (const ifaddrs *i = all; i && !up; i = i->ifa_next)
        up = i->ifa_name && qstrncmp(i->ifa_name, "ppp", 3) == 0 && (i->ifa_flags & IFF_UP) != 0;
    ::freeifaddrs(all);
    return up;
}
