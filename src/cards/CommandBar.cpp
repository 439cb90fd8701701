/*
 * Builds the card window's command bar and drives its look: thirteen clickable labels on a
 * gradient strip, and for each command with a round picture three overlay labels (hover, pressed,
 * greyed) drawn from that label's own picture. The pictures are kept through KeptPicture under
 * keys that include the screen's pixel ratio, so later windows reuse them. An event filter on the
 * labels and the strip shows and hides overlays as the pointer moves, presses and leaves, and
 * plays the sounds. setEnabled swaps in the greyed overlay. Overlays let mouse events through, so
 * every click arrives through ToolbarLabel::clicked and is re-emitted as clicked(k).
 */
#include "cards/CommandBar.h"

#include "cards/CardSounds.h"
#include "kit/FormKit.h"
#include "kit/ToolbarLabel.h"
#include "platform/Fonts.h"
#include "platform/KeptPicture.h"
#include "session/MainMod.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {

// The label's own picture, brightened with a light ring (hover), darkened and sunk a pixel
// (pressed), or grey and faded (greyed).
enum class Look { Hover, Pressed, Greyed };

QPixmap variant(const QPixmap &base, Look look)
{
    // Working in premultiplied ARGB lets the composition modes below and the greyscale loop treat
    // colour and alpha together.
    QImage img = base.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(img.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(img.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal dpr = img.devicePixelRatio();
    // The rectangle is in device-independent pixels: an 80x80 image at ratio 2 gives 40x40.
    const QRectF r(QPointF(0, 0), QSizeF(img.size()) / dpr);
    switch (look) {
    case Look::Hover:
        p.drawImage(QPointF(0, 0), img);
        // SourceAtop paints only where the picture is already opaque, so the transparent corners
        // around the round button stay clear.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(r, QColor(255, 255, 255, 60));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(QPen(QColor(255, 230, 120), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.adjusted(2, 2, -2, -2));
        break;
    case Look::Pressed:
        // Drawn one pixel down and right, the picture looks pushed in.
        p.drawImage(QPointF(1, 1), img);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(r, QColor(0, 0, 0, 70));
        break;
    case Look::Greyed: {
        QImage grey = img;
        for (int y = 0; y < grey.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
            for (int x = 0; x < grey.width(); ++x) {
                const int g = qGray(line[x]);
                const int a = qAlpha(line[x]);
                // In premultiplied form the colour channels may not exceed alpha, so the grey is
                // scaled by it: grey 200 at alpha 128 is stored as 100.
                line[x] = qRgba(g * a / 255, g * a / 255, g * a / 255, a);
            }
        }
        p.setOpacity(0.55);
        p.drawImage(QPointF(0, 0), grey);
        break;
    }
    }
    p.end();
    return QPixmap::fromImage(out);
}

qreal pixelRatio()
{
    // Before the application object exists, the ratio 1.0 is used.
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

// The pictures are the same in every card window: drawn for the first and kept for the rest.
QString pictureKey(const char *what, const QString &detail)
{
    // The key has the form "CommandBar/<what>/<detail>/<ratio>", so a screen with another pixel
    // ratio gets its own pictures.
    return QStringLiteral("CommandBar/%1/%2/%3").arg(QLatin1String(what), detail).arg(pixelRatio());
}

// The round buttons of the command bar.
QPixmap roundButton(const QColor &colour, const QString &glyph)
{
    const qreal dpr = pixelRatio();
    // The pixmap is 40*dpr device pixels but is painted in 40x40 logical units, so the drawing
    // stays sharp at any ratio.
    QPixmap pm(QSize(40, 40) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre lies up and to the left of the circle's middle, which puts the
    // highlight in that corner.
    QRadialGradient g(QPointF(15, 13), 24);
    g.setColorAt(0, colour.lighter(170));
    g.setColorAt(1, colour.darker(120));
    p.setBrush(g);
    p.setPen(QPen(colour.darker(160), 1.2));
    p.drawEllipse(QRectF(2, 2, 36, 36));
    p.setPen(Qt::white);
    p.setFont(Fonts::font(QStringLiteral("Tahoma"), 15, true));
    p.drawText(QRectF(2, 2, 36, 36), Qt::AlignCenter, glyph);
    return pm;
}

QPixmap printerPicture()
{
    QPixmap pm(28, 28);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 3, 12, 9));
    p.setBrush(QColor(0x70, 0x70, 0x80));
    p.drawRoundedRect(QRectF(3, 10, 22, 10), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 16, 12, 9));
    return pm;
}

} // namespace

CommandBar *CommandBar::build(QWidget *window)
{
    auto *strip =
        FormKit::place(new QLabel(window), QStringLiteral("lbloff"), -120, 120, 11655, 1095);
    // Only the part inside the window shows anyway.
    strip->setGeometry(strip->geometry() & window->rect());
    strip->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e8eef8, stop:1 #b8c6dc);"
        "border-bottom: 1px solid #8090a8;"));

    struct Cmd
    {
        int left, top, width, height;
        const char *tip;
        QColor colour;
        const char *glyph;
    };
    // Entries 0 and 12 have no colour and get no round picture; entries 4 and 8 have none either
    // and are hidden below.
    static const Cmd cmds[13] = {
        {0, 120, 495, 375, "", QColor(), ""},
        {360, 240, 735, 615, "Προηγούμενος", QColor(40, 90, 200), "\u25C0"},
        {1400, 240, 735, 615, "Αναζήτηση", QColor(220, 170, 20), "?"},
        {2520, 240, 735, 615, "Επόμενος", QColor(40, 90, 200), "\u25B6"},
        {3360, 120, 735, 615, "Επόμενος", QColor(), ""},
        {4200, 240, 735, 615, "Προσθήκη Νέου", QColor(40, 150, 60), "+"},
        {5280, 240, 735, 615, "Διόρθωση Στοιχείων", QColor(40, 90, 200), "\u270E"},
        {6360, 240, 735, 615, "Διαγράφη", QColor(200, 40, 40), "\u2715"},
        {7800, 240, 255, 255, "Διαγράφη", QColor(), ""},
        {8400, 240, 735, 615, "Ενήμερωση", QColor(40, 90, 200), "\u2713"},
        {9400, 240, 735, 615, "Ακύρωση", QColor(220, 170, 20), "\u21B6"},
        {10440, 240, 735, 615, "Έξοδος", QColor(200, 40, 40), "\u21E5"},
        {10800, 7300, 495, 495, "Εκτύπωση Καρτέλας", QColor(), ""},
    };
    std::array<ToolbarLabel *, 13> labels{};
    for (int k = 0; k <= 12; ++k) {
        const Cmd &c = cmds[k];
        auto *l = FormKit::place(new ToolbarLabel(window), FormKit::arrayName("lblClick", k),
                                 c.left, c.top, c.width, c.height);
        l->setToolTip(QString::fromUtf8(c.tip));
        FormKit::reachedByKeys(l);
        if (c.colour.isValid()) {
            const QString glyph = QString::fromUtf8(c.glyph);
            l->setPixmap(KeptPicture::get(pictureKey("round", c.colour.name() + glyph),
                                          [&] { return roundButton(c.colour, glyph); }));
        }
        labels[static_cast<size_t>(k)] = l;
    }
    // The printer picture is set after the loop, so label 12 is the only one with a picture that
    // is not round.
    labels[12]->setPixmap(KeptPicture::get(pictureKey("printer", {}), printerPicture));
    labels[4]->hide();
    labels[8]->hide();
    // The constructor reads each label's pixmap to draw its overlays, so the pictures must be set
    // before this line.
    auto *bar = new CommandBar(labels, strip);
    for (int k = 0; k <= 12; ++k)
        connect(labels[static_cast<size_t>(k)], &ToolbarLabel::clicked, bar,
                [bar, k] { emit bar->clicked(k); });
    return bar;
}

CommandBar::CommandBar(const std::array<ToolbarLabel *, 13> &labels, QWidget *strip)
    : QObject(strip)
    , m_labels(labels)
    , m_strip(strip)
{
    // Mouse tracking makes plain moves, with no button held, reach the filter.
    strip->setMouseTracking(true);
    strip->installEventFilter(this);
    for (int k = 0; k <= 12; ++k) {
        ToolbarLabel *l = m_labels[static_cast<size_t>(k)];
        l->setMouseTracking(true);
        l->installEventFilter(this);
        // Labels 0 and 12 have no pictures; 4 and 8 carry no command.
        if (k == 0 || k == 4 || k == 8 || k == 12)
            continue;
        const QPixmap base = l->pixmap();
        const struct
        {
            int index;
            Look look;
        } pics[3] = {{k, Look::Hover}, {k + 11, Look::Pressed}, {greyedIndex(k), Look::Greyed}};
        for (const auto &pic : pics) {
            // Overlays are children of the window, at the label's rectangle and raised above it,
            // so they cover the label exactly.
            auto *img = new QLabel(l->parentWidget());
            img->setObjectName(QStringLiteral("ImgButton_%1").arg(pic.index));
            img->setGeometry(l->geometry());
            img->setAlignment(l->alignment());
            img->setPixmap(KeptPicture::get(
                pictureKey("look", QStringLiteral("%1/%2").arg(base.cacheKey()).arg(int(pic.look))),
                [&] { return variant(base, pic.look); }));
            // The label beneath takes the pointer.
            img->setAttribute(Qt::WA_TransparentForMouseEvents);
            img->hide();
            img->raise();
            m_pictures[static_cast<size_t>(pic.index)] = img;
        }
    }
}

QLabel *CommandBar::picture(int index) const
{
    // Slots that hold no picture (0, 4, 15, 19 and others) stay nullptr, so show and shown ignore
    // them.
    return index >= 0 && index < static_cast<int>(m_pictures.size())
               ? m_pictures[static_cast<size_t>(index)]
               : nullptr;
}

void CommandBar::show(int index, bool shown)
{
    if (QLabel *p = picture(index))
        p->setVisible(shown);
}

bool CommandBar::shown(int index) const
{
    const QLabel *p = picture(index);
    return p && !p->isHidden();
}

void CommandBar::setTip(int k, const QString &tip)
{
    if (k >= 0 && k <= 12)
        m_labels[static_cast<size_t>(k)]->setToolTip(tip);
}

void CommandBar::setEnabled(int k, bool enabled)
{
    if (k < 0 || k > 12)
        return;
    m_labels[static_cast<size_t>(k)]->setEnabled(enabled);
    // Labels 0 and 12 have no greyed picture and change only their enabled state.
    if (k >= 1 && k <= 11) {
        show(greyedIndex(k), !enabled);
        // On disabling, the hover and pressed pictures are hidden so that neither stays above the
        // grey one; on enabling, none is lit until the pointer moves onto the label.
        if (!enabled) {
            show(k, false);
            show(k + 11, false);
        }
    }
}

bool CommandBar::isEnabled(int k) const
{
    return k >= 0 && k <= 12 && m_labels[static_cast<size_t>(k)]->isEnabled();
}

void CommandBar::editState()
{
    // Every command is greyed first and then save and cancel are enabled again; in the other
    // order, the loop would disable them too.
    for (int k = 1; k <= 11; ++k)
        setEnabled(k, false);
    setEnabled(9, true);
    setEnabled(10, true);
}

void CommandBar::hideAll()
{
    // This goes through all 36 slots, the empty ones included.
    for (QLabel *p : m_pictures) {
        if (p)
            p->hide();
    }
}

void CommandBar::hideLit()
{
    for (int k = 1; k <= 11; ++k) {
        show(k, false);
        show(k + 11, false);
    }
}

void CommandBar::hidePressed(int k)
{
    // The pressed picture of command k is slot k + 11: for command 3 that is ImgButton(14).
    show(k + 11, false);
}

bool CommandBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_strip) {
        if (event->type() == QEvent::MouseMove) {
            // A move over the strip means the pointer is on no label, so overlay slots 1 to 12 are
            // hidden.
            for (int index = 1; index <= 12; ++index)
                show(index, false);
        }
        // The filter never consumes an event, so the labels still receive their events and emit
        // clicked.
        return false;
    }
    int k = -1;
    for (int i = 0; i <= 12; ++i) {
        if (m_labels[static_cast<size_t>(i)] == watched)
            k = i;
    }
    // Disabled labels and objects that are not labels get neither sound nor overlay.
    if (k < 0 || !m_labels[static_cast<size_t>(k)]->isEnabled())
        return false;
    // The pressed slot is empty for commands 4 and 8, but slot 11 is filled, so label 0 has to be
    // excluded by name.
    const bool hasPictures = picture(k + 11) != nullptr && k != 0 && k != 12;
    switch (event->type()) {
    case QEvent::MouseMove:
        // Once as the pointer comes on, and again at the first movement after a press.
        if (hasPictures ? !shown(k) : !m_labels[static_cast<size_t>(k)]->property("hot").toBool())
            MainMod::PlayWave(CardSounds::over());
        if (hasPictures) {
            show(k, true);
            show(k + 11, false);
        } else {
            // Labels without overlays keep the "hot" property instead, so the hover sound plays
            // only once while the pointer stays on the label.
            m_labels[static_cast<size_t>(k)]->setProperty("hot", true);
        }
        break;
    case QEvent::MouseButtonPress:
        MainMod::PlayWave(CardSounds::click());
        if (hasPictures) {
            show(k, false);
            // A press swaps the hover picture for the pressed one; the next move swaps them back.
            show(k + 11, true);
        } else {
            m_labels[static_cast<size_t>(k)]->setProperty("hot", false);
        }
        break;
    case QEvent::Leave:
        // Leaving the label is moving onto the strip behind it, or out of the window.
        if (hasPictures)
            show(k, false);
        else
            m_labels[static_cast<size_t>(k)]->setProperty("hot", false);
        break;
    default:
        break;
    }
    return false;
}
