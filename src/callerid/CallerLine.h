#pragma once

#include "callerid/CallerIdParser.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class SerialPort;
class SerialTimer;

// One caller-ID line (1 or 2): its modem's port, switched on and off from its menu item, and
// its own parser. Every number it takes goes to Hooks::incomingCall.
class CallerLine : public QObject
{
    Q_OBJECT

public:
    // How long a line must be quiet before what it sent counts as a whole line.
    static constexpr int kQuietMs = 300;

    CallerLine(int line, QObject *parent = nullptr);
    ~CallerLine() override;

    // The menu item's click: on when off, off when on.
    void toggle();
    void switchOn();
    void switchOff();
    [[nodiscard]] bool isOn() const;
    [[nodiscard]] int line() const { return m_line; }
    // The settings key of the line's port ("ComPort", "ComPort2").
    [[nodiscard]] QString settingKey() const;
    // Shows the line's port set-up window modally (the main window's; tests script it).
    void setSetupWindow(std::function<void()> show) { m_setup = std::move(show); }

    // The port named by a setting, or empty for none ("", "0", and 1000, the old "ask").
    [[nodiscard]] static QString portFromSetting(const QString &value);
    // The line's name as its menu item shows it ("Αναγνώριση Κλήσεων", "... 2").
    [[nodiscard]] QString caption() const;
    // The line of this program that holds the device open (under any of its names), or none.
    [[nodiscard]] static const CallerLine *holding(const QString &device);

signals:
    void stateChanged(bool on);

private:
    void received();
    // The port went away under the line: off, and the user is told without waiting on them.
    void lost();
    void deliver(const QStringList &numbers);

    int m_line;
    QString m_device; // the port the line is on
    std::unique_ptr<SerialPort> m_port;
    std::unique_ptr<SerialTimer> m_quiet;
    CallerIdParser m_parser;
    QStringList m_pending;
    bool m_delivering = false;
    std::function<void()> m_setup;
};
