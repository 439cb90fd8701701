#pragma once

class QString;
class QWidget;

// The stand-in faces run wider than the original ones; a caption that no longer fits its
// control's width gets a slightly smaller size (down to 7 points) instead of being cut.
namespace FitText {

void shrinkToWidth(QWidget *control, const QString &text);

} // namespace FitText
