// The one-line box frames and button panels drawn from a kept picture, and the scroll bars drawn
// in bands, look exactly as the style draws them.
#include "platform/FrameStyle.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QTest>
#include <memory>

// Each test draws the same element twice onto identical backgrounds: once with a plain Fusion
// style, once through FrameStyle over Fusion. It then compares the two pictures channel by
// channel.
class tst_framestyle : public QObject
{
    Q_OBJECT

private slots:
    void sameAsTheStyle_data();
    void sameAsTheStyle();
    void scrollBarsSameAsTheStyle_data();
    void scrollBarsSameAsTheStyle();
    void installsOverFusionOnly();
};

namespace {

// Window, Base and Highlight differ from Fusion's standard palette, so a picture kept from
// standard colours would not match.
QPalette tinted()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xff, 0xff, 0xc0));
    p.setColor(QPalette::Base, QColor(0xc0, 0xff, 0xff));
    p.setColor(QPalette::Highlight, QColor(0x80, 0, 0));
    return p;
}

// A background that differs at every pixel, so a frame blended wrongly shows.
QImage background(QSize size, qreal ratio)
{
    // Sized in device pixels, with the ratio set so that painting still works in logical
    // coordinates.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // Each channel is a different function of x and y, wrapped to 0..255.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
    }
    return image;
}

// The largest difference of any channel between two pictures of one size.
int difference(const QImage &a, const QImage &b)
{
    // Both images must be the same size, since b is read at a's coordinates.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return worst;
}

} // namespace

void tst_framestyle::sameAsTheStyle_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("tint");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("features");
    const int frame = QStyle::PE_FrameLineEdit;

    const int on = QStyle::State_Enabled;
    // Line-edit frame rows vary the box's place, the painter offset, the state, the palette and
    // the density.
    QTest::newRow("card box") << QRect(0, 0, 225, 19) << on << false << 1.0 << QPoint() << frame
                              << 0;
    QTest::newRow("placed inside")
        << QRect(7, 5, 181, 19) << on << false << 1.0 << QPoint() << frame << 0;
    QTest::newRow("painter moved")
        << QRect(0, 0, 95, 19) << on << false << 1.0 << QPoint(3, 2) << frame << 0;
    QTest::newRow("focused") << QRect(0, 0, 225, 19) << int(on | QStyle::State_HasFocus) << false
                             << 1.0 << QPoint() << frame << 0;
    QTest::newRow("read-only") << QRect(0, 0, 225, 19) << int(on | QStyle::State_ReadOnly) << false
                               << 1.0 << QPoint() << frame << 0;
    QTest::newRow("disabled") << QRect(0, 0, 225, 19) << 0 << false << 1.0 << QPoint() << frame
                              << 0;
    // Same size and state as "card box": a kept picture of the other colours must not serve.
    QTest::newRow("tinted") << QRect(0, 0, 225, 19) << on << true << 1.0 << QPoint() << frame << 0;
    QTest::newRow("tinted, focused") << QRect(0, 0, 225, 19) << int(on | QStyle::State_HasFocus)
                                     << true << 1.0 << QPoint() << frame << 0;
    // Ratio 2 draws two device pixels per logical pixel.
    QTest::newRow("high density") << QRect(2, 2, 120, 22) << on << false << 2.0 << QPoint() << frame
                                  << 0;
    // Push buttons' panels: a style sheet's button comes with a palette made anew each paint.
    const int panel = QStyle::PE_PanelButtonCommand;
    QTest::newRow("button") << QRect(0, 0, 75, 23) << on << false << 1.0 << QPoint() << panel << 0;
    QTest::newRow("button pressed") << QRect(0, 0, 75, 23) << int(on | QStyle::State_Sunken)
                                    << false << 1.0 << QPoint() << panel << 0;
    QTest::newRow("button tinted")
        << QRect(0, 0, 75, 23) << on << true << 1.0 << QPoint() << panel << 0;
    // Button features are passed through the button option to both styles alike.
    QTest::newRow("default button") << QRect(0, 0, 75, 23) << on << false << 1.0 << QPoint()
                                    << panel << int(QStyleOptionButton::DefaultButton);
    QTest::newRow("flat default button")
        << QRect(0, 0, 75, 23) << on << false << 1.0 << QPoint() << panel
        << int(QStyleOptionButton::DefaultButton | QStyleOptionButton::Flat);
    QTest::newRow("button, high density")
        << QRect(2, 2, 60, 20) << int(on | QStyle::State_MouseOver) << false << 2.0 << QPoint(1, 1)
        << panel << 0;
    // The smallest box tried, 3 by 3 pixels.
    QTest::newRow("tiny") << QRect(0, 0, 3, 3) << on << false << 1.0 << QPoint() << frame << 0;
}

void tst_framestyle::sameAsTheStyle()
{
    QFETCH(QRect, rect);
    QFETCH(int, state);
    QFETCH(bool, tint);
    QFETCH(qreal, ratio);
    QFETCH(QPoint, moved);
    QFETCH(int, element);
    QFETCH(int, features);

    // The reference style, made fresh from QStyleFactory and owned here.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(fusion);
    // FrameStyle built over Fusion by name.
    FrameStyle framed(QStringLiteral("Fusion"));

    QStyleOptionFrame frame;
    // A one-pixel frame, as a one-line box has.
    frame.lineWidth = 1;
    QStyleOptionButton button;
    button.features = QStyleOptionButton::ButtonFeatures(features);
    // Both options exist; only the one the element needs is filled and drawn.
    QStyleOption &option = element == QStyle::PE_PanelButtonCommand
                               ? static_cast<QStyleOption &>(button)
                               : static_cast<QStyleOption &>(frame);
    option.rect = rect;
    option.state = QStyle::State(state);
    option.palette = tint ? tinted() : fusion->standardPalette();

    // The picture reaches nine pixels beyond the rect's right and bottom edges, so anything drawn
    // outside the rect differs from the background and shows.
    const QSize size(rect.right() + 10, rect.bottom() + 10);
    const auto draw = [&](const QStyle &style) {
        QImage image = background(size, ratio);
        QPainter p(&image);
        // The painter's translation must be honoured, not only the option's rect.
        p.translate(moved);
        style.drawPrimitive(QStyle::PrimitiveElement(element), &option, &p);
        return image;
    };
    // Drawn once by the reference.
    const QImage expected = draw(*fusion);
    // Twice: the first draws the picture, the second is drawn from it.
    for (int i = 0; i < 2; ++i) {
        const QImage got = draw(framed);
        // Blending through a picture may round a channel by one for each of the focus
        // outline's two translucent strokes.
        QVERIFY2(difference(expected, got) <= 2,
                 qPrintable(QString::number(difference(expected, got))));
    }
}

void tst_framestyle::scrollBarsSameAsTheStyle_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QRect>("part");
    QTest::addColumn<qreal>("ratio");
    // The handle's first row (a positive number) or last row (negative), to meet a band's edge
    // (bands of 90 rows); 0 leaves the handle where the value puts it.
    QTest::addColumn<int>("edge");

    // Every bar has range 0..1000, page step 40 and value 420, at several lengths; 91 rows is one
    // past a 90-row band.
    QTest::newRow("a long list's bar") << QSize(16, 400) << true << false << QRect() << 1.0 << 0;
    QTest::newRow("one row past a band") << QSize(16, 91) << true << false << QRect() << 1.0 << 0;
    QTest::newRow("handle held") << QSize(16, 300) << true << true << QRect() << 1.0 << 0;
    // The handle draws a pixel past its place, into the band next to it.
    QTest::newRow("handle starts a band")
        << QSize(16, 400) << true << false << QRect() << 1.0 << 180;
    // Edge 180 asks for the handle's first row at 180, the start of the third band, and -179 for
    // its last row at 179, the end of the second.
    QTest::newRow("handle ends a band")
        << QSize(16, 400) << true << false << QRect() << 1.0 << -179;
    // A repaint of part of the bar draws nothing beyond that part.
    QTest::newRow("part repainted")
        << QSize(16, 400) << true << false << QRect(0, 90, 12, 150) << 1.0 << 0;
    QTest::newRow("across") << QSize(400, 16) << false << false << QRect() << 1.0 << 0;
    QTest::newRow("high density") << QSize(16, 200) << true << false << QRect() << 2.0 << 0;
}

void tst_framestyle::scrollBarsSameAsTheStyle()
{
    QFETCH(QSize, size);
    QFETCH(bool, vertical);
    QFETCH(bool, held);
    QFETCH(QRect, part);
    QFETCH(qreal, ratio);
    QFETCH(int, edge);

    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(fusion);
    FrameStyle banded(QStringLiteral("Fusion"));

    // The handle's rectangle as Fusion places it, from an option built like the bar's own.
    const auto handle = [&](QScrollBar &bar) {
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.pageStep = bar.pageStep();
        option.sliderPosition = option.sliderValue = bar.value();
        return fusion->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                      &bar);
    };
    // A new bar per style with the same settings, so the two pictures differ only by the style.
    const auto draw = [&](QStyle *style) {
        QScrollBar bar(vertical ? Qt::Vertical : Qt::Horizontal);
        bar.setStyle(style);
        bar.setPalette(fusion->standardPalette());
        bar.setRange(0, 1000);
        bar.setPageStep(40);
        bar.setValue(420);
        bar.resize(size);
        // Steps the value up from 0 until the handle's first or last row is the requested edge;
        // this is skipped when edge is 0.
        for (int v = 0; edge && v <= bar.maximum(); ++v) {
            bar.setValue(v);
            const QRect at = handle(bar);
            if (edge > 0 ? at.top() == edge : at.bottom() == -edge)
                break;
        }
        // No value met the edge, so a null picture fails the test below.
        if (edge && (edge > 0 ? handle(bar).top() != edge : handle(bar).bottom() != -edge))
            return QImage();
        if (held) {
            // Presses at the handle's centre; if that did not grab it, the row cannot test a held
            // handle.
            QTest::mousePress(&bar, Qt::LeftButton, {}, handle(bar).center());
            if (!bar.isSliderDown())
                return QImage();
        }
        // Two pixels of background on every side catch anything drawn beyond the bar.
        QImage image = background(size + QSize(4, 4), ratio);
        // An empty region renders the whole bar, while a valid part limits the repaint to it, such
        // as rows 90 to 239 and columns 0 to 11.
        bar.render(&image, QPoint(2, 2), part.isValid() ? QRegion(part) : QRegion());
        return image;
    };
    const QImage expected = draw(fusion.get());
    const QImage got = draw(&banded);
    QVERIFY(!expected.isNull() && !got.isNull());
    // Bands must match the style exactly, with no rounding allowed, unlike the frames.
    QVERIFY2(difference(expected, got) == 0,
             qPrintable(QString::number(difference(expected, got))));
}

void tst_framestyle::installsOverFusionOnly()
{
    // Over a style other than Fusion, install leaves the style as it is.
    QApplication::setStyle(QStringLiteral("Windows"));
    FrameStyle::install();
    QVERIFY(!dynamic_cast<FrameStyle *>(QApplication::style()));

    QApplication::setStyle(QStringLiteral("Fusion"));
    FrameStyle::install();
    QVERIFY(dynamic_cast<FrameStyle *>(QApplication::style()));
    // A box drawn through the installed style paints its frame.
    QLineEdit box;
    box.resize(100, 20);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    box.render(&image);
    // The frame's left edge, in column 0 or 1 at mid-height, is drawn and so is not white.
    QVERIFY(image.pixel(0, 10) != qRgb(255, 255, 255) || image.pixel(1, 10) != qRgb(255, 255, 255));
    // Installing again still leaves a FrameStyle in place.
    FrameStyle::install();
    QVERIFY(dynamic_cast<FrameStyle *>(QApplication::style()));
}

QTEST_MAIN(tst_framestyle)
#include "tst_framestyle.moc"
