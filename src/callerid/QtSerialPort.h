#pragma once

#include "callerid/SerialPort.h"

#include <QStringList>

class QIODevice;

// A serial line on QSerialPort, which lives in the module kordalin_serial (serial/), loaded at
// the first port made or listed.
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

    // The system's serial ports by device name; none when the module is missing.
    [[nodiscard]] static QStringList systemPorts();

private:
    // Null when the module could not be loaded.
    QIODevice *m_port = nullptr;
};
