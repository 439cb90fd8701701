#pragma once

#include <QPoint>
#include <functional>

class QAbstractItemView;

// A list's pop-up menu from the keyboard.
namespace MenuKeys {

// The Menu key or Shift+F10 in the list opens its pop-up menu as a right-click on the row with
// the focus would (at the row's middle, scrolled into view), or as a right-click beside the
// rows when no row has it. `open` is the window's right-click handler, given a point of the
// list's viewport: it picks the row there, as for the mouse.
void install(QAbstractItemView *list, std::function<void(const QPoint &viewportPos)> open);

} // namespace MenuKeys
