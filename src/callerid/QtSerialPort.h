#pragma once

#include "callerid/SerialPort.h"

class QSerialPort;

// A serial line on QSerialPort.
class QtSerialPort : public SerialPort
{
    Q_OBJECT

public:
    QtSerialPort();
    ~QtSerialPort() override;

    [[nodiscard]] bool open(const QString &device) override;
    void close() override;
    [[nodiscard]] bool isOpen() const override;
    [[nodiscard]] bool write(const QByteArray &bytes) override;
    [[nodiscard]] QByteArray readAll() override;
    [[nodiscard]] qint64 bytesAvailable() const override;
    [[nodiscard]] QString errorString() const override;

private:
    QSerialPort *m_port;
};
