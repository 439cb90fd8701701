/*
 * Builds the widgets of the data-entry windows at fixed positions through place(), giving each an
 * object name and the program's look. Numbered names follow "stem_index". The list and command
 * helpers share one style of view and of borderless icon buttons, and a date picker is placed from
 * the geometry of the date box it serves.
 */
#include "core/FormKit.h"

#include "core/FitText.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/TypingLimit.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace FormKit {

QString arrayName(const QString &stem, int index)
{
    // Example: arrayName("lblClick", 2) gives "lblClick_2".
    return QStringLiteral("%1_%2").arg(stem).arg(index);
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, int left, int top,
              int width, int height)
{
    auto *l = place(new QLabel(text, parent), name, left, top, width, height);
    // Shrinks the text's font until it fits the label's width.
    FitText::shrinkToWidth(l, text);
    return l;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QFont &font,
              int left, int top, int width, int height, Fit fit)
{
    auto *l = place(new QLabel(text, parent), name, left, top, width, height);
    l->setFont(font);
    // With any other fit the font is kept as given, even if the text overflows.
    if (fit == Fit::Shrink)
        FitText::shrinkToWidth(l, text);
    return l;
}

QLineEdit *textBox(QWidget *parent, const QString &name, int maxLength, int left, int top,
                   int width, int height)
{
    auto *box = place(new QLineEdit(parent), name, left, top, width, height);
    // maxLength is enforced while typing, not only when the value is read.
    TypingLimit::apply(box, maxLength);
    return box;
}

DateBox *dateBox(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    return place(new DateBox(parent), name, left, top, width, height);
}

DatePicker *picker(QWidget *parent, const QString &name, DateBox *box, bool focusBackAfterPick)
{
    // Must be called after the box is placed, since the picker's position comes from the box's
    // geometry.
    const QRect r = box->geometry();
    auto *p = new DatePicker(parent);
    p->setObjectName(name);
    // The picker starts 45 twips before the box's right edge, overlapping it, and is 315 twips
    // wide with the box's top and height.
    p->setGeometry(r.right() + 1 - Twips::toPx(45), r.top(), Twips::toPx(315), r.height());
    box->setPicker(p, focusBackAfterPick);
    return p;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                    int width, int height)
{
    return place(new QPushButton(caption, parent), name, left, top, width, height);
}

QPushButton *actionButton(QWidget *parent, int index, const QString &tip, const char *theme,
                          QStyle::StandardPixmap fallback, int left, int top, int width, int height)
{
    auto *b = button(parent, arrayName("lblClick", index), QString(), left, top, width, height);
    const QString n = QString::fromLatin1(theme);
    // Falls back to the style's standard icon when the desktop theme has no icon of that name.
    b->setIcon(QIcon::hasThemeIcon(n) ? QIcon::fromTheme(n) : b->style()->standardIcon(fallback));
    // The icon is 12 pixels smaller than the button each way, so this must follow place(), which
    // sets the size.
    b->setIconSize(b->size() - QSize(12, 12));
    b->setFlat(true);
    b->setToolTip(tip);
    // Takes no focus, so a click leaves the focus in the field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QTreeWidget *list(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *l = new QTreeWidget(parent);
    // The cast picks the QTreeView overload; without it this call would resolve to this function
    // again.
    list(static_cast<QTreeView *>(l), name, left, top, width, height);
    return l;
}

QTreeView *list(QTreeView *view, const QString &name, int left, int top, int width, int height)
{
    auto *l = place(view, name, left, top, width, height);
    l->setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25));
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are only selected, never edited in place.
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setAllColumnsShowFocus(true);
    return l;
}

std::array<QToolButton *, 3> listCommands(QWidget *parent)
{
    static const char *tips[3] = {"Εμφάνιση Λίστας", "Εκτύπωση Λίστας", "Έξοδος"};
    static const QStyle::StandardPixmap icons[3] = {
        QStyle::SP_BrowserReload, QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogCloseButton};
    std::array<QToolButton *, 3> buttons{};
    for (int k = 0; k < 3; ++k) {
        // Named lblClick_0 to lblClick_2, the three square buttons sit 1080 units apart on one
        // row: left edges 7920, 9000 and 10080, top 280, side 615.
        auto *b = place(new QToolButton(parent), arrayName("lblClick", k), 7920 + 1080 * k, 280,
                        615, 615);
        b->setAutoRaise(true);
        b->setIcon(parent->style()->standardIcon(icons[k]));
        // The icon is 8 pixels smaller than the button each way.
        b->setIconSize(b->size() - QSize(8, 8));
        b->setToolTip(QString::fromUtf8(tips[k]));
        b->setFocusPolicy(Qt::NoFocus);
        buttons[static_cast<size_t>(k)] = b;
    }
    return buttons;
}

} // namespace FormKit
