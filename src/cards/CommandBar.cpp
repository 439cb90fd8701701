#include "cards/CommandBar.h"

#include "cards/CardSounds.h"
#include "core/MainMod.h"
#include "core/ToolbarLabel.h"

#include <QEvent>
#include <QPainter>

namespace {

// The label's own picture, brightened with a light ring (hover), darkened and sunk a pixel
// (pressed), or grey and faded (greyed).
enum class Look { Hover, Pressed, Greyed };

QPixmap variant(const QPixmap &base, Look look)
{
    QImage img = base.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(img.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(img.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal dpr = img.devicePixelRatio();
    const QRectF r(QPointF(0, 0), QSizeF(img.size()) / dpr);
    switch (look) {
    case Look::Hover:
        p.drawImage(QPointF(0, 0), img);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(r, QColor(255, 255, 255, 60));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(QPen(QColor(255, 230, 120), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.adjusted(2, 2, -2, -2));
        break;
    case Look::Pressed:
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

} // namespace

CommandBar::CommandBar(const std::array<ToolbarLabel *, 13> &labels, QWidget *strip)
    : QObject(strip)
    , m_labels(labels)
    , m_strip(strip)
{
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
            auto *img = new QLabel(l->parentWidget());
            img->setObjectName(QStringLiteral("ImgButton_%1").arg(pic.index));
            img->setGeometry(l->geometry());
            img->setAlignment(l->alignment());
            img->setPixmap(variant(base, pic.look));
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

void CommandBar::setEnabled(int k, bool enabled)
{
    if (k < 0 || k > 12)
        return;
    m_labels[static_cast<size_t>(k)]->setEnabled(enabled);
    if (k >= 1 && k <= 11) {
        show(greyedIndex(k), !enabled);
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
    for (int k = 1; k <= 11; ++k)
        setEnabled(k, false);
    setEnabled(9, true);
    setEnabled(10, true);
}

void CommandBar::hideAll()
{
    for (QLabel *p : m_pictures) {
        if (p)
            p->hide();
    }
}

void CommandBar::hidePressed(int k)
{
    show(k + 11, false);
}

bool CommandBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_strip) {
        if (event->type() == QEvent::MouseMove) {
            for (int index = 1; index <= 12; ++index)
                show(index, false);
        }
        return false;
    }
    int k = -1;
    for (int i = 0; i <= 12; ++i) {
        if (m_labels[static_cast<size_t>(i)] == watched)
            k = i;
    }
    if (k < 0 || !m_labels[static_cast<size_t>(k)]->isEnabled())
        return false;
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
            m_labels[static_cast<size_t>(k)]->setProperty("hot", true);
        }
        break;
    case QEvent::MouseButtonPress:
        MainMod::PlayWave(CardSounds::click());
        if (hasPictures) {
            show(k, false);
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
