#include "callerid/QtSerialSystem.h"

#include "callerid/QtSerialPort.h"
#include "callerid/QtSerialTimer.h"

#include <QDir>
#include <QNetworkInterface>
#include <QSerialPortInfo>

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
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names.append(info.systemLocation());
    // udev's names of USB serial devices stay the same whichever order they were plugged in.
    const QDir stable(stableFolder);
    for (const QString &name :
         stable.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        names.append(stable.filePath(name));
    return names;
}

bool QtSerialSystem::dialUpActive()
{
    // pppd names its links ppp0, ppp1, ...; one that is up holds a modem.
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        if (i.name().startsWith(QLatin1String("ppp")) &&
            i.flags().testFlag(QNetworkInterface::IsUp))
            return true;
    }
    return false;
}
