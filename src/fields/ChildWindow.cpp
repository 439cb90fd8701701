/*
 * Shows, raises, closes and places this subsystem's windows through the QMdiSubWindow frame that
 * holds them, found as the widget's parent. When MDIMain has no instance, the widget stands on its
 * own and each call acts on it directly. Positions pass through Twips, converted to pixels on the
 * way in and back to twips on the way out.
 */
#include "fields/ChildWindow.h"

#include "core/MDIMain.h"
#include "platform/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace ChildWindow {

namespace {

QMdiSubWindow *frameOf(const QWidget *window)
{
    return window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
}

} // namespace

void show(QWidget *window, int leftTwips, int topTwips, bool minimizable)
{
    const QPoint at(Twips::toPx(leftTwips), Twips::toPx(topTwips));
    if (MDIMain *main = MDIMain::instance()) {
        // Checked before showChild wraps the window, so flags, position and showing happen only on
        // the first call; a later call leaves the frame where the user put it.
        const bool placed = frameOf(window) != nullptr;
        QMdiSubWindow *frame = main->showChild(window);
        if (!placed) {
            if (minimizable)
                frame->setWindowFlags(frame->windowFlags() | Qt::WindowMinimizeButtonHint);
            frame->move(at);
            frame->show();
        }
        return;
    }
    // Without the main window (tests) the window stands on its own.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->move(at);
    window->show();
    raise(window);
}

void raise(QWidget *window)
{
    if (QMdiSubWindow *frame = frameOf(window)) {
        // A minimised frame is restored first so that raising it actually brings it into view.
        if (frame->isMinimized())
            frame->showNormal();
        frame->raise();
        if (frame->mdiArea())
            frame->mdiArea()->setActiveSubWindow(frame);
        return;
    }
    window->raise();
    window->activateWindow();
}

void close(QWidget *window)
{
    if (QMdiSubWindow *frame = frameOf(window))
        frame->close();
    else
        window->close();
}

bool isMinimized(const QWidget *window)
{
    if (const QMdiSubWindow *frame = frameOf(window))
        return frame->isMinimized();
    return window->isMinimized();
}

QPoint positionTwips(const QWidget *window)
{
    // Reports the frame's place inside the MDI area when there is one, else the widget's own.
    const QWidget *w = frameOf(window) ? static_cast<const QWidget *>(frameOf(window)) : window;
    return QPoint(Twips::fromPx(w->x()), Twips::fromPx(w->y()));
}

} // namespace ChildWindow
