/*
 * Paints the shared backdrop by filtering a window's paint events. Each paint fills a vertical
 * gradient and draws the program's name, with a smaller line beneath it.
 */
#include "session/Backdrop.h"

#include "platform/Fonts.h"
#include "session/MainMod.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace {

class Painter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every event other than a paint passes on untouched.
        if (event->type() != QEvent::Paint)
            return false;
        auto *w = static_cast<QWidget *>(watched);
        QPainter p(w);
        QLinearGradient g(0, 0, 0, w->height());
        g.setColorAt(0, QColor(0x2F, 0x4B, 0x7C));
        g.setColorAt(0.55, QColor(0x9E, 0xA9, 0xD2));
        g.setColorAt(1, QColor(0xEE, 0xF0, 0xF8));
        p.fillRect(w->rect(), g);
        p.setPen(Qt::white);
        p.setFont(Fonts::font(QStringLiteral("Arial"), 26, true));
        // The title band starts a twelfth of the way down and is a fifth of the height tall. For a
        // 600-pixel window that is y 50, height 120, and the second line starts at 170.
        const QRect title(0, w->height() / 12, w->width(), w->height() / 5);
        p.drawText(title, Qt::AlignCenter, MainMod::AppName);
        p.setFont(Fonts::font(QStringLiteral("Arial"), 10));
        p.drawText(title.translated(0, title.height()), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("Brantwell"));
        // Returning false lets the window's own painting still run, on top of the backdrop.
        return false;
    }
};

} // namespace

namespace Backdrop {

void install(QWidget *window)
{
    // The window is the filter's parent, so the filter is deleted with it.
    window->installEventFilter(new Painter(window));
}

} // namespace Backdrop
