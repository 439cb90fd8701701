#pragma once

#include <QProxyStyle>

// Draws the frames of one-line boxes and the panels of push buttons from a picture made once
// for each size, state and set of colours. A card shows some twenty boxes, and the antialiased
// outline Fusion strokes for each is most of the time of repainting one. Fusion keeps its own
// pictures of button panels under the palette's identity, which a button with a style sheet
// gets anew at every paint: each repaint of such a button would draw again and add another
// picture until the cache is full. Only over Fusion, whose frame and panel depend on nothing
// more than that.
// A tall scroll bar is drawn in bands of 90 rows, each into a picture of its own and put in
// place: the raster engine hands a gradient fill of 96 rows or more to the global thread pool in
// parts and waits for them all, and a list's repaint waited for other threads to wake
// (about 0.5 ms on a quiet machine, several on a busy one) for fills of microseconds. Fusion
// sets clips of its own, so a clip alone does not keep a band's drawing inside it.
class FrameStyle : public QProxyStyle
{
public:
    explicit FrameStyle(const QString &baseStyle);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;

    // Puts the style on the application when the application's style is Fusion; any other
    // style is left as it is.
    static void install();

private:
    bool m_fusion;
};
