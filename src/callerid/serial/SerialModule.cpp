// The serial ports, a module of its own: Qt Serial Port, and udev with it, load when a
// caller-ID line, its set-up or the dialler first looks for a port, never at start-up.
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QStringList>

// A port owned by `owner`, 9600 8N1 with RTS once open; `lost` is called with the owner when
// the open port goes away (an unplugged USB modem shows as a resource error).
extern "C" Q_DECL_EXPORT QIODevice *kordalinSerialPort(QObject *owner, void (*lost)(QObject *))
{
    auto *port = new QSerialPort(owner);
    QObject::connect(port, &QSerialPort::errorOccurred, owner,
                     [port, owner, lost](QSerialPort::SerialPortError e) {
                         if (e == QSerialPort::ResourceError && port->isOpen())
                             lost(owner);
                     });
    return port;
}

extern "C" Q_DECL_EXPORT bool kordalinSerialOpen(QIODevice *device, const QString *name)
{
    auto *port = static_cast<QSerialPort *>(device);
    if (port->isOpen())
        port->close();
    port->setPortName(*name);
    port->setBaudRate(QSerialPort::Baud9600);
    port->setParity(QSerialPort::NoParity);
    port->setDataBits(QSerialPort::Data8);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadWrite))
        return false;
    port->setRequestToSend(true);
    return true;
}

// The system's serial ports by device name, in its order.
extern "C" Q_DECL_EXPORT void kordalinSerialPorts(QStringList *names)
{
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names->append(info.systemLocation());
}
