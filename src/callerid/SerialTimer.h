#pragma once

#include <functional>

// A timer for the serial lines, so that tests can let time pass by hand.
class SerialTimer
{
public:
    virtual ~SerialTimer() = default;

    // (Re)starts the timer; with repeat it keeps firing every ms.
    virtual void start(int ms, bool repeat = false) = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
    [[nodiscard]] virtual int interval() const = 0;

    void onTimeout(std::function<void()> f) { m_timeout = std::move(f); }

protected:
    void timeout()
    {
        if (m_timeout)
            m_timeout();
    }

private:
    std::function<void()> m_timeout;
};
