#pragma once

#include <QPoint>

class QWidget;

// Placing the windows of this subsystem as child windows of the main window's MDI area
// (top-level where there is none, as in tests), at and from positions kept in twips.
namespace ChildWindow {

// Shows the window as a child (once), fixed to its client size, at left/top twips, in front.
void show(QWidget *window, int leftTwips, int topTwips, bool minimizable = true);
// Brings a window that is already shown to the front.
void raise(QWidget *window);
// Closes the window together with its MDI frame.
void close(QWidget *window);
[[nodiscard]] bool isMinimized(const QWidget *window);
// The window's left/top in twips (the MDI frame's place inside the area).
[[nodiscard]] QPoint positionTwips(const QWidget *window);

} // namespace ChildWindow
