#include "platform/FrameStyle.h"

#include "platform/KeptPicture.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

bool isFusion(const QStyle *style)
{
    return style && style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

// A picture can stand for drawing only on a raster surface of this thread, moved by whole
// pixels: anything else (a printer, a scaled or turned painter) is drawn as it comes.
bool drawnAsPicture(const QPainter *painter)
{
    if (!painter->isActive() || QThread::currentThread() != qApp->thread())
        return false;
    const QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    const QTransform t = painter->combinedTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
           t.dy() == std::floor(t.dy());
}

// The primitives drawn from a kept picture.
bool kept(QStyle::PrimitiveElement element)
{
    return element == QStyle::PE_FrameLineEdit || element == QStyle::PE_PanelButtonCommand;
}

// Everything the picture can depend on: the primitive, its size, state, direction, a button's
// features (default, flat), the surface's pixel ratio and every colour of the palette. Made of
// raw 16-bit units, as it is made at every paint.
QString pictureKey(QStyle::PrimitiveElement element, const QStyleOption &option, qreal ratio)
{
    quint64 colours = 0;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const QRgba64 c = option.palette
                                  .color(static_cast<QPalette::ColorGroup>(g),
                                         static_cast<QPalette::ColorRole>(r))
                                  .rgba64();
            colours = qHashMulti(colours, quint64(c));
        }
    }
    const auto state = quint32(option.state);
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(&option);
    const char16_t units[] = {char16_t(element),
                              char16_t(button ? int(button->features) : 0),
                              char16_t(option.rect.width()),
                              char16_t(option.rect.height()),
                              char16_t(state & 0xffff),
                              char16_t(state >> 16),
                              char16_t(option.direction),
                              char16_t(qRound(ratio * 100)),
                              char16_t(colours & 0xffff),
                              char16_t((colours >> 16) & 0xffff),
                              char16_t((colours >> 32) & 0xffff),
                              char16_t(colours >> 48)};
    return QString(reinterpret_cast<const QChar *>(units), qsizetype(std::size(units)));
}

} // namespace

FrameStyle::FrameStyle(const QString &baseStyle)
    : QProxyStyle(baseStyle)
    , m_fusion(isFusion(this->baseStyle()))
{
}

void FrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    // Sizes beyond 16 bits do not fit the key.
    if (!kept(element) || !option || !painter || option->rect.isEmpty() ||
        option->rect.width() > 0xffff || option->rect.height() > 0xffff || !m_fusion ||
        !drawnAsPicture(painter)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatio();
    const QPixmap picture = KeptPicture::get(pictureKey(element, *option, ratio), [&] {
        QPixmap made(option->rect.size() * ratio);
        made.setDevicePixelRatio(ratio);
        made.fill(Qt::transparent);
        QPainter p(&made);
        p.translate(-option->rect.topLeft());
        QProxyStyle::drawPrimitive(element, option, &p, widget);
        p.end();
        return made;
    });
    painter->drawPixmap(option->rect.topLeft(), picture);
}

void FrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                    QPainter *painter, const QWidget *widget) const
{
    // A fill of fewer than 96 rows stays on the painting thread.
    constexpr int band = 90;
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar || bar->rect.height() <= band || !m_fusion ||
        !drawnAsPicture(painter) || painter->device()->devicePixelRatio() != 1) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect whole = bar->rect;
    // A band draws only the parts that reach into it (a part may draw a pixel past its own
    // place).
    std::vector<std::pair<SubControl, QRect>> parts;
    for (const SubControl part : {SC_ScrollBarSubLine, SC_ScrollBarAddLine, SC_ScrollBarSlider}) {
        if (bar->subControls & part)
            parts.emplace_back(part,
                               subControlRect(control, bar, part, widget).adjusted(-2, -2, 2, 2));
    }
    QStyleOptionSlider banded = *bar;
    QImage picture(whole.width(), band, QImage::Format_ARGB32_Premultiplied);
    for (int top = whole.top(); top <= whole.bottom(); top += band) {
        const QRect place(whole.left(), top, whole.width(),
                          std::min(band, whole.bottom() - top + 1));
        banded.subControls = bar->subControls;
        for (const auto &[part, reach] : parts) {
            if (!reach.intersects(place))
                banded.subControls &= ~part;
        }
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.translate(-whole.left(), -top);
        QProxyStyle::drawComplexControl(control, &banded, &p, widget);
        p.end();
        painter->drawImage(place.topLeft(), picture, QRect(QPoint(0, 0), place.size()));
    }
}

void FrameStyle::install()
{
    QStyle *current = QApplication::style();
    if (isFusion(current) && !dynamic_cast<FrameStyle *>(current))
        QApplication::setStyle(new FrameStyle(current->name()));
}
