#pragma once

#include <QString>

class QWidget;

// Where a child window stands: two keys of section "Settings" in twips (such as "FixFilesLeft"
// and "FixFilesTop"), read when it is first shown and saved when it closes unless minimised.
namespace WindowPlace {

// The frame that carries the window: its sub-window in the main window, or the window itself.
[[nodiscard]] QWidget *frame(QWidget *window);
void restore(QWidget *window, const QString &leftKey, const QString &topKey, int defaultLeft,
             int defaultTop);
void save(QWidget *window, const QString &leftKey, const QString &topKey);

} // namespace WindowPlace
