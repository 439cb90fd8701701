/*
 * Declares a SerialTimer whose start, stop and queries all go to one QTimer it holds.
 */
#pragma once

#include "callerid/SerialTimer.h"

#include <QTimer>

// A SerialTimer on QTimer, on the user-interface thread.
class QtSerialTimer : public SerialTimer
{
public:
    QtSerialTimer();

    void start(int ms, bool repeat = false) override;
    void stop() override { m_timer.stop(); }
    [[nodiscard]] bool isActive() const override { return m_timer.isActive(); }
    [[nodiscard]] int interval() const override { return m_timer.interval(); }

private:
    // Held by value, so the timer is stopped and destroyed with this object.
    QTimer m_timer;
};
