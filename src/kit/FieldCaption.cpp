/*
 * Adds a caption label at a fixed geometry, with its background filled pure blue through the
 * palette and its text in the palette's highlighted-text colour.
 */
#include "kit/FieldCaption.h"

#include <QLabel>

namespace FieldCaption {

QLabel *add(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 255));
    p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
    l->setPalette(p);
    return l;
}

} // namespace FieldCaption
