#pragma once

#include <QString>
#include <QTime>
#include <QWidget>

class QLabel;

// The calendar's clock face. It reads the time from the program's clock whenever it paints;
// the calendar's second timer calls tmrClock_Timer.
class AnalogClock : public QWidget
{
    Q_OBJECT
public:
    // Clock angles in degrees, 0 at twelve and growing clockwise.
    struct Hands
    {
        int seconds = 0;
        int minutes = 0;
        int hours = 0;
    };

    explicit AnalogClock(QWidget *parent = nullptr);

    [[nodiscard]] static Hands angles(const QTime &t);
    // A clock angle as a drawing angle: 0 at three o'clock, 0..359.
    [[nodiscard]] static int ClockAngle(int a);
    // "ΠΜ" before noon, "MM" from noon.
    [[nodiscard]] static QString halfOfDay(const QTime &t);

    // Brings the am/pm mark up to date and repaints.
    void tmrClock_Timer();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_lblPm = nullptr;
};
