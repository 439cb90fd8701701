#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class SerialPort;
class SerialTimer;

// What the machine offers the serial lines: ports, the list of serial devices, timers and
// whether a dial-up connection holds a modem. The running program uses the system's; tests
// install their own.
class SerialSystem
{
public:
    virtual ~SerialSystem() = default;

    [[nodiscard]] virtual std::unique_ptr<SerialPort> createPort() = 0;
    [[nodiscard]] virtual std::unique_ptr<SerialTimer> createTimer() = 0;
    // Device names of the serial ports ("/dev/ttyS0", "/dev/ttyUSB0"), in the system's order.
    [[nodiscard]] virtual QStringList portNames() = 0;
    // The device path names a port or a device the machine has (a typed path may not).
    [[nodiscard]] virtual bool deviceExists(const QString &path);
    // A dial-up connection is up (it would share the modem with caller identification).
    [[nodiscard]] virtual bool dialUpActive() = 0;
};

// The serial system in force; the machine's own until setSerialSystem() is called.
SerialSystem &serialSystem();
// Installs one (tests); nullptr restores the machine's own. Not owned.
void setSerialSystem(SerialSystem *system);
