/*
 * Steps a control's font down by a quarter point at a time until the text fits two pixels inside
 * the control's width, never going below 7 points.
 */
#include "kit/FitText.h"

#include <QFontMetrics>
#include <QString>
#include <QWidget>

namespace FitText {

void shrinkToWidth(QWidget *control, const QString &text)
{
    QFont f = control->font();
    const int room = control->width() - 2;
    while (f.pointSizeF() > 7 && QFontMetrics(f).horizontalAdvance(text) > room)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    control->setFont(f);
}

} // namespace FitText
