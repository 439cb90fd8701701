#pragma once

#include <QProxyStyle>

// Draws the frames of one-line boxes from a picture made once for each size, state and set of
// colours. A card shows some twenty boxes, and the antialiased outline Fusion strokes for each
// is most of the time of repainting one. Only over Fusion, whose frame depends on nothing
// more than that.
class FrameStyle : public QProxyStyle
{
public:
    explicit FrameStyle(const QString &baseStyle);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

    // Puts the style on the application when the application's style is Fusion; any other
    // style is left as it is.
    static void install();

private:
    bool m_fusion;
};
