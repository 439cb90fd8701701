/*
 * Puts SerialPort on a port object made by a module loaded at run time. The module is resolved
 * once, at first use, and each QtSerialPort asks it for a QIODevice owned by this object. Every
 * method checks for a null port, so with no module a port opens nothing, reads nothing, lists no
 * ports and gives the loader's reason in errorString.
 */
#include "callerid/QtSerialPort.h"

#include <QIODevice>
#include <QLibrary>

namespace {

// The module's functions (serial/SerialModule.cpp), found beside the installed program or
// where the build left it.
struct Module
{
    QIODevice *(*make)(QObject *owner, void (*lost)(QObject *)) = nullptr;
    bool (*open)(QIODevice *port, const QString *device) = nullptr;
    void (*ports)(QStringList *names) = nullptr;
    QString error;

    // Tries the installed path, then the built one, and stops at the first library that gives all
    // three functions; otherwise it keeps the last loader error for errorString.
    Module()
    {
        for (const char *path : {KORDALIN_SERIAL_INSTALLED, KORDALIN_SERIAL_BUILT}) {
            QLibrary module(QString::fromLocal8Bit(path));
            make = reinterpret_cast<decltype(make)>(module.resolve("kordalinSerialPort"));
            open = reinterpret_cast<decltype(open)>(module.resolve("kordalinSerialOpen"));
            ports = reinterpret_cast<decltype(ports)>(module.resolve("kordalinSerialPorts"));
            if (make && open && ports)
                return;
            error = module.errorString();
        }
        // A null make marks the module unusable, and the constructor checks that alone.
        make = nullptr;
    }
};

const Module &module()
{
    // A function-local static is loaded on the first call and only once per process, so a failed
    // load is not retried.
    static const Module loaded;
    return loaded;
}

} // namespace

QtSerialPort::QtSerialPort()
{
    if (!module().make)
        return;
    // The callback is a plain function pointer and cannot capture, so the module hands the owner
    // back and the cast reaches this port's lost signal.
    m_port = module().make(this,
                           [](QObject *owner) { emit static_cast<QtSerialPort *>(owner)->lost(); });
    connect(m_port, &QIODevice::readyRead, this, &SerialPort::readyRead);
}

QtSerialPort::~QtSerialPort() = default;

bool QtSerialPort::open(const QString &device)
{
    return m_port && module().open(m_port, &device);
}

void QtSerialPort::close()
{
    if (m_port && m_port->isOpen())
        m_port->close();
}

bool QtSerialPort::isOpen() const
{
    return m_port && m_port->isOpen();
}

bool QtSerialPort::write(const QByteArray &bytes)
{
    // Only a write that accepts the whole buffer counts; a short write returns false.
    return isOpen() && m_port->write(bytes) == bytes.size();
}

QByteArray QtSerialPort::readAll()
{
    return m_port ? m_port->readAll() : QByteArray();
}

qint64 QtSerialPort::bytesAvailable() const
{
    return m_port ? m_port->bytesAvailable() : 0;
}

QString QtSerialPort::errorString() const
{
    if (!m_port)
        return QStringLiteral("Οι σειριακές θύρες δεν είναι διαθέσιμες: ") + module().error;
    return m_port->errorString();
}

QStringList QtSerialPort::systemPorts()
{
    QStringList names;
    if (module().ports)
        module().ports(&names);
    return names;
}
