#pragma once

#include "callerid/SerialSystem.h"

// The machine's serial ports (QSerialPortInfo), Qt timers, and its ppp* interfaces for the
// dial-up check.
class QtSerialSystem : public SerialSystem
{
public:
    [[nodiscard]] std::unique_ptr<SerialPort> createPort() override;
    [[nodiscard]] std::unique_ptr<SerialTimer> createTimer() override;
    [[nodiscard]] QStringList portNames() override;
    [[nodiscard]] bool dialUpActive() override;
};
