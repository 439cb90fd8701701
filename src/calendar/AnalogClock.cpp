/*
 * Paints an analogue clock face laid out in twips and drawn in pixels, with an am/pm label in its
 * top left corner. angles turns a time into clock angles, ClockAngle shifts them to drawing
 * angles, and handEnd places each hand's tip from the face's centre. paintEvent reads the
 * program's clock itself, so tmrClock_Timer only refreshes the label and asks for a repaint.
 */
#include "calendar/AnalogClock.h"

#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"

#include <QLabel>
#include <QPainter>
#include <cmath>

namespace {

constexpr int kFaceTwips = 1955;
constexpr double kPi = 3.14159265358979;

// Halves go to the even neighbour.
int roundEven(double v)
{
    return int(std::nearbyint(v));
}

// The face's centre, in twips from the top left.
int centre()
{
    // 1955 / 2 is 977.5, which rounds to 978.
    return roundEven(kFaceTwips / 2.0);
}

QPointF toPx(double xTwips, double yTwips)
{
    return {xTwips / Twips::perPixel, yTwips / Twips::perPixel};
}

// The outer end of a hand at that drawing angle and length, in pixels.
QPointF handEnd(int drawingAngle, int length)
{
    const double theta = drawingAngle * kPi / 180.0;
    const int c = centre();
    // Screen y grows downward, so the drawing angle 270 (twelve o'clock) gives sin -1 and the hand
    // points up.
    return toPx(c + length * std::cos(theta), c + length * std::sin(theta));
}

} // namespace

AnalogClock::AnalogClock(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picClock"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    m_lblPm = new QLabel(this);
    m_lblPm->setObjectName(QStringLiteral("lblPm"));
    m_lblPm->setGeometry(Twips::rect(0, 0, 240, 195));
    m_lblPm->setFont(Fonts::font(QStringLiteral("Tahoma"), 7));
    m_lblPm->setStyleSheet(QStringLiteral("color: #0000C0;"));
}

AnalogClock::Hands AnalogClock::angles(const QTime &t)
{
    Hands h;
    h.seconds = t.second() * 6;
    h.minutes = t.minute() * 6;
    // The hour hand moves on with the minutes: at 3:30, (3 + 0.5) × 30 gives 105.
    h.hours = roundEven(((t.hour() % 12) + t.minute() / 60.0) * 30.0);
    return h;
}

int AnalogClock::ClockAngle(int a)
{
    // Twelve (0) becomes 270 and 105 becomes 15, so input in 0..359 stays in 0..359.
    return a >= 90 ? a - 90 : a + 270;
}

QString AnalogClock::halfOfDay(const QTime &t)
{
    return t.hour() >= 12 ? QStringLiteral("MM") : QStringLiteral("ΠΜ");
}

void AnalogClock::tmrClock_Timer()
{
    const QString mark = halfOfDay(ui().now().time());
    if (m_lblPm->text() != mark)
        m_lblPm->setText(mark);
    update();
}

void AnalogClock::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int c = centre();
    // Sixty dots, the hour marks red and larger.
    for (int i = 0; i < 60; ++i) {
        const bool hour = i % 5 == 0;
        p.setPen(QPen(hour ? QColor(Qt::red) : QColor(Qt::black), hour ? 2 : 1));
        const double theta = i * 6 * kPi / 180.0;
        // Each dot sits 100 twips inside the face's edge, 878 twips from the centre.
        p.drawPoint(toPx(c + (c - 100) * std::cos(theta), c + (c - 100) * std::sin(theta)));
    }
    const Hands h = angles(ui().now().time());
    const QPointF middle = toPx(c, c);
    p.setPen(QPen(Qt::black, 2));
    // The hour hand is 578 twips long, the minute and second hands 728.
    p.drawLine(middle, handEnd(ClockAngle(h.hours), c - 400));
    p.drawLine(middle, handEnd(ClockAngle(h.minutes), c - 250));
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(middle, handEnd(ClockAngle(h.seconds), c - 250));
}
