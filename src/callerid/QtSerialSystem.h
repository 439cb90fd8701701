#pragma once

#include "callerid/SerialSystem.h"

// The machine's serial ports (QSerialPortInfo and the stable names under /dev/serial/by-id),
// Qt timers, and its ppp* interfaces for the dial-up check.
class QtSerialSystem : public SerialSystem
{
public:
    [[nodiscard]] std::unique_ptr<SerialPort> createPort() override;
    [[nodiscard]] std::unique_ptr<SerialTimer> createTimer() override;
    [[nodiscard]] QStringList portNames() override;
    // The system's ports, then the device links in the folder, by name.
    [[nodiscard]] static QStringList listPorts(const QString &stableFolder);
    [[nodiscard]] bool dialUpActive() override;
};
