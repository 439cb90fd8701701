/*
 * Maps repeat onto QTimer's single-shot flag and passes each timeout to SerialTimer's handler.
 */
#include "callerid/QtSerialTimer.h"

QtSerialTimer::QtSerialTimer()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { timeout(); });
}

void QtSerialTimer::start(int ms, bool repeat)
{
    m_timer.setSingleShot(!repeat);
    m_timer.start(ms);
}
