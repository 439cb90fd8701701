#include "callerid/QtSerialSystem.h"

#include "callerid/QtSerialPort.h"
#include "callerid/QtSerialTimer.h"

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
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names.append(info.systemLocation());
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
