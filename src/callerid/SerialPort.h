#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// One serial line as the caller-ID lines, the set-up windows and the dialler use it:
// 9600 bits per second, no parity, 8 data bits, 1 stop bit, RTS on. The running program wraps
// QSerialPort; tests put a fake in its place, so no test needs a real port.
class SerialPort : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~SerialPort() override = default;

    // Opens the device ("/dev/ttyUSB0"); false when it is absent or in use.
    [[nodiscard]] virtual bool open(const QString &device) = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;
    // False when the bytes could not be handed to the port.
    [[nodiscard]] virtual bool write(const QByteArray &bytes) = 0;
    [[nodiscard]] virtual QByteArray readAll() = 0;
    [[nodiscard]] virtual qint64 bytesAvailable() const = 0;
    // The system's reason for the last failure.
    [[nodiscard]] virtual QString errorString() const = 0;

signals:
    void readyRead();
    // The open port went away (the modem was unplugged).
    void lost();
};
