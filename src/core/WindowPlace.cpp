/*
 * Keeps a child window's position in the settings store, in twips under the "Settings" section.
 * Both restore and save act on frame(), the MDI sub-window when the window sits in one, since that
 * is what moves inside the main window.
 */
#include "core/WindowPlace.h"

#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QMdiSubWindow>

namespace WindowPlace {

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

QWidget *frame(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return sub;
    return window;
}

void restore(QWidget *window, const QString &leftKey, const QString &topKey, int defaultLeft,
             int defaultTop)
{
    frame(window)->move(Twips::toPx(Settings::getInt(kSection, leftKey, defaultLeft)),
                        Twips::toPx(Settings::getInt(kSection, topKey, defaultTop)));
}

void save(QWidget *window, const QString &leftKey, const QString &topKey)
{
    QWidget *f = frame(window);
    // A minimised frame's position is not saved, so the last normal place stays.
    if (f->isMinimized())
        return;
    Settings::set(kSection, leftKey, Twips::fromPx(f->x()));
    Settings::set(kSection, topKey, Twips::fromPx(f->y()));
}

} // namespace WindowPlace
