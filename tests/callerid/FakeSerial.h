#pragma once

#include "callerid/SerialPort.h"
#include "callerid/SerialSystem.h"
#include "callerid/SerialTimer.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <algorithm>

class FakeSerialSystem;

// A modem the test speaks for: what the program wrote, and bytes fed as if the modem sent them.
class FakePort : public SerialPort
{
public:
    explicit FakePort(FakeSerialSystem &system)
        : m_system(system)
    {
    }

    bool open(const QString &device) override;
    void close() override { m_open = false; }
    [[nodiscard]] bool isOpen() const override { return m_open; }
    bool write(const QByteArray &bytes) override;
    [[nodiscard]] QByteArray readAll() override
    {
        const QByteArray b = m_in;
        m_in.clear();
        return b;
    }
    [[nodiscard]] qint64 bytesAvailable() const override { return m_in.size(); }
    [[nodiscard]] QString errorString() const override
    {
        return QStringLiteral("Input/output error");
    }

    void feed(const QByteArray &bytes)
    {
        m_in += bytes;
        emit readyRead();
    }

    QString device;
    QByteArray written;

private:
    FakeSerialSystem &m_system;
    bool m_open = false;
    QByteArray m_in;
};

// A timer that fires when the test says so.
class FakeTimer : public SerialTimer
{
public:
    explicit FakeTimer(QList<FakeTimer *> &all)
        : m_all(all)
    {
        m_all.append(this);
    }
    ~FakeTimer() override { m_all.removeAll(this); }

    void start(int ms, bool repeat) override
    {
        m_ms = ms;
        m_repeat = repeat;
        m_active = true;
    }
    void stop() override { m_active = false; }
    [[nodiscard]] bool isActive() const override { return m_active; }
    [[nodiscard]] int interval() const override { return m_ms; }
    void fire()
    {
        if (!m_active)
            return;
        m_active = m_repeat;
        timeout();
    }

private:
    QList<FakeTimer *> &m_all;
    int m_ms = 0;
    bool m_repeat = false;
    bool m_active = false;
};

// The machine as the test wants it; installed for the life of the object.
class FakeSerialSystem : public SerialSystem
{
public:
    FakeSerialSystem() { setSerialSystem(this); }
    ~FakeSerialSystem() override { setSerialSystem(nullptr); }

    std::unique_ptr<SerialPort> createPort() override
    {
        auto p = std::make_unique<FakePort>(*this);
        ports.append(p.get());
        return p;
    }
    std::unique_ptr<SerialTimer> createTimer() override
    {
        return std::make_unique<FakeTimer>(timers);
    }
    QStringList portNames() override { return names; }
    bool dialUpActive() override { return dialUp; }
    bool deviceExists(const QString &path) override { return !absent.contains(path); }

    // The port last opened on the device, or nullptr.
    FakePort *on(const QString &device) const
    {
        for (auto it = ports.crbegin(); it != ports.crend(); ++it) {
            if (*it && (*it)->device == device)
                return *it;
        }
        return nullptr;
    }
    // Fires the running timers of that interval, as that much time passing would.
    void pass(int ms)
    {
        const QList<FakeTimer *> now = timers;
        for (FakeTimer *t : now) {
            if (timers.contains(t) && t->isActive() && t->interval() == ms)
                t->fire();
        }
    }

    QStringList names;
    QStringList refused;     // devices that do not open
    QStringList absent;      // typed paths that name no device
    bool writesFail = false; // the open port takes no bytes
    bool dialUp = false;
    QStringList opened; // every successful open, in order
    QList<QPointer<FakePort>> ports;
    QList<FakeTimer *> timers;
};

inline bool FakePort::open(const QString &name)
{
    // As QSerialPort, an open port does not open again.
    if (m_open || m_system.refused.contains(name))
        return false;
    device = name;
    m_open = true;
    m_system.opened.append(name);
    return true;
}

inline bool FakePort::write(const QByteArray &bytes)
{
    if (!m_open || m_system.writesFail)
        return false;
    written += bytes;
    return true;
}
