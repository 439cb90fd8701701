/*
 * Draws a push button with its icon centred above its caption, and lets Return or Enter press it.
 * The constructor sets a 24-pixel icon size and an accessible name without the '&' mark.
 * paintEvent has the style draw only the button's frame, then places the icon and the text itself
 * inside the style's contents rectangle.
 */
#include "kit/PictureButton.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

PictureButton::PictureButton(const QIcon &icon, const QString &caption, QWidget *parent)
    : QPushButton(icon, caption, parent)
{
    setIconSize(QSize(24, 24));
    QString name = caption;
    // The '&' only marks the Alt+letter shortcut, so removing it gives screen readers "Save" for
    // "&Save".
    setAccessibleName(name.remove(QLatin1Char('&')));
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    // With Ctrl or Alt held, the key passes on to QPushButton, so those combinations keep their
    // usual meaning.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    // Cleared so the style paints only the frame; the icon and caption are drawn below at their
    // own places.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, opt);

    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    const int textHeight = fontMetrics().height();
    const QSize iconSize =
        this->iconSize().boundedTo(QSize(area.width(), qMax(0, area.height() - textHeight - 2)));
    // Centres the icon, the 2-pixel gap and the text line together: with a 60-pixel area, a
    // 24-pixel icon and 16-pixel text, top is area.top() + (60-24-16-2)/2, which is area.top() +
    // 9.
    const int top = area.top() + (area.height() - iconSize.height() - textHeight - 2) / 2;
    const QRect iconRect(area.left() + (area.width() - iconSize.width()) / 2, top, iconSize.width(),
                         iconSize.height());
    icon().paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QRect textRect(area.left(), iconRect.bottom() + 2, area.width(), textHeight);
    // The caption's Alt+letter mark is a mark, never a character: underlined where the style
    // shows the letters, hidden where it does not.
    const int mnemonic = style()->styleHint(QStyle::SH_UnderlineShortcut, &opt, this)
                             ? Qt::TextShowMnemonic
                             : Qt::TextHideMnemonic;
    // TextShowMnemonic makes the measured width leave out the '&' that drawItemText then
    // underlines or hides.
    p.drawItemText(textRect, Qt::AlignHCenter | Qt::AlignTop | mnemonic, palette(), isEnabled(),
                   fontMetrics().elidedText(caption, Qt::ElideRight, area.width(),
                                            Qt::TextShowMnemonic),
                   QPalette::ButtonText);
}
