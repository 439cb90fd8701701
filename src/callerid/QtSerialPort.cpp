#include "callerid/QtSerialPort.h"

#include <QSerialPort>

QtSerialPort::QtSerialPort()
    : m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &SerialPort::readyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // An unplugged USB modem shows as a resource error on the open port.
        if (e == QSerialPort::ResourceError && m_port->isOpen())
            emit lost();
    });
}

QtSerialPort::~QtSerialPort() = default;

bool QtSerialPort::open(const QString &device)
{
    if (m_port->isOpen())
        m_port->close();
    m_port->setPortName(device);
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite))
        return false;
    m_port->setRequestToSend(true);
    return true;
}

void QtSerialPort::close()
{
    if (m_port->isOpen())
        m_port->close();
}

bool QtSerialPort::isOpen() const
{
    return m_port->isOpen();
}

bool QtSerialPort::write(const QByteArray &bytes)
{
    return m_port->isOpen() && m_port->write(bytes) == bytes.size();
}

QByteArray QtSerialPort::readAll()
{
    return m_port->readAll();
}

qint64 QtSerialPort::bytesAvailable() const
{
    return m_port->bytesAvailable();
}

QString QtSerialPort::errorString() const
{
    return m_port->errorString();
}
