/*
 * Builds and adjusts the controls of windows made in code. Each factory names its widget, places
 * it in twips through place() and then sets its look. Once a window's controls exist, mnemonics()
 * hands out Alt letters, and growToFit() or userCaption() widen controls into the free room beside
 * them by way of neededWidth(), freeRoom() and grow(). userCaption() and cutToFit() keep the whole
 * caption in a dynamic property, and userCaption() also keeps the first box and font, so
 * captionText() and later calls work from the originals rather than from the shortened text.
 */
#include "kit/FormKit.h"

#include "kit/FitText.h"
#include "kit/PictureButton.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/TypingLimit.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace FormKit {

namespace {

// These are dynamic property names. One holds the box and another the font a control had before
// its first userCaption(); a third holds the whole caption that captionText() returns and that
// makes mnemonics() leave the button alone.
const char *const kCaptionBox = "kordalinCaptionBox";
const char *const kCaptionText = "kordalinCaptionText";
// Set on a page shown alone: its buttons' letters are its own beside the window's.
const char *const kOwnLetters = "kordalinOwnLetters";
const char *const kCaptionFont = "kordalinCaptionFont";

} // namespace

QString arrayName(const QString &stem, int index)
{
    return QStringLiteral("%1_%2").arg(stem).arg(index);
}

// place() runs first because shrinkToWidth measures against the width just set; fitting before
// placing would use the label's default width.
QLabel *label(QWidget *parent, const QString &name, const QString &text, int left, int top,
              int width, int height)
{
    auto *l = place(new QLabel(text, parent), name, left, top, width, height);
    FitText::shrinkToWidth(l, text);
    return l;
}

// The font is set before fitting so the shrink starts from the given face. Fit::Keep may leave the
// text wider than its box.
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QFont &font,
              int left, int top, int width, int height, Fit fit)
{
    auto *l = place(new QLabel(text, parent), name, left, top, width, height);
    l->setFont(font);
    if (fit == Fit::Shrink)
        FitText::shrinkToWidth(l, text);
    return l;
}

QLineEdit *textBox(QWidget *parent, const QString &name, int maxLength, int left, int top,
                   int width, int height)
{
    auto *box = place(new QLineEdit(parent), name, left, top, width, height);
    TypingLimit::apply(box, maxLength);
    return box;
}

DateBox *dateBox(QWidget *parent, const QString &name, GreekLocale::DateKind kind, int left,
                 int top, int width, int height)
{
    return place(new DateBox(kind, parent), name, left, top, width, height);
}

DatePicker *picker(QWidget *parent, const QString &name, DateBox *box)
{
    const QRect r = box->geometry();
    auto *p = new DatePicker(parent);
    p->setObjectName(name);
    // The left edge is the first pixel past the box, minus 45 twips, so 45 of the button's 315
    // twips lie over the box's right end.
    p->setGeometry(r.right() + 1 - Twips::toPx(45), r.top(), Twips::toPx(315), r.height());
    box->setPicker(p);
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
    b->setIcon(QIcon::hasThemeIcon(n) ? QIcon::fromTheme(n) : b->style()->standardIcon(fallback));
    // The icon is kept 12 pixels smaller than the button in each direction, which leaves a 6-pixel
    // margin on every side.
    b->setIconSize(b->size() - QSize(12, 12));
    b->setFlat(true);
    b->setToolTip(tip);
    // This runs after the tool tip is set, because reachedByKeys takes the accessible name from
    // the tip; called earlier, it would leave the button out of the Tab order.
    reachedByKeys(b);
    return b;
}

namespace {

// Enter presses a button as Space does, outside a dialog too.
class EnterPresses : public QObject
{
public:
    using QObject::QObject;

protected:
    // The static_cast below relies on reachedByKeys installing this filter only on objects that
    // qobject_cast accepted as buttons. Ctrl+Enter and Alt+Enter pass on untouched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(event);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                auto *b = static_cast<QAbstractButton *>(watched);
                if (b->isEnabled())
                    b->animateClick();
                // The key is consumed even when the button is disabled, so it goes no further up
                // to the parent.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void reachedByKeys(QWidget *action)
{
    // The tool tip wins over an existing accessible name; a name made only of blanks counts as
    // none.
    const QString name = action->toolTip().isEmpty() ? action->accessibleName() : action->toolTip();
    if (name.trimmed().isEmpty()) {
        action->setFocusPolicy(Qt::NoFocus);
        return;
    }
    action->setAccessibleName(name.trimmed());
    if (action->toolTip().isEmpty())
        action->setToolTip(name.trimmed());
    // TabFocus rather than StrongFocus means a mouse click does not take the focus from the box
    // being typed in.
    action->setFocusPolicy(Qt::TabFocus);
    if (auto *b = qobject_cast<QAbstractButton *>(action))
        b->installEventFilter(new EnterPresses(b));
}

void pageOfItsOwn(QWidget *page)
{
    page->setProperty(kOwnLetters, true);
}

void mnemonics(QWidget *window)
{
    // The page a button stands on, when one (none: the window's own buttons).
    const auto pageOf = [window](const QWidget *b) -> const QWidget * {
        // Walks up from the button's parent until it reaches the window. The first marked ancestor
        // is the page; nullptr stands for the window's own area and is the key of the window's set
        // in taken.
        for (const QWidget *p = b->parentWidget(); p && p != window; p = p->parentWidget())
            if (p->property(kOwnLetters).toBool())
                return p;
        return nullptr;
    };
    const auto ownCaption = [window](const QAbstractButton *b) {
        // isHidden() is true only for an explicit hide, so buttons on a page that is merely not
        // shown still take part.
        if (b->text().isEmpty() || b->isHidden() || qobject_cast<const QToolButton *>(b) ||
            b->property(kCaptionText).isValid())
            return false;
        // Buttons inside scroll areas, combo boxes, calendars or button boxes belong to those
        // compound controls and are skipped.
        for (const QWidget *p = b->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<const QAbstractScrollArea *>(p) ||
                qobject_cast<const QComboBox *>(p) || p->inherits("QCalendarWidget") ||
                p->inherits("QDialogButtonBox"))
                return false;
        return true;
    };
    // The letters the window's own buttons hold, then each page's beside them.
    QHash<const QWidget *, QSet<QChar>> taken;
    QList<QAbstractButton *> bare;
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        if (!ownCaption(b))
            continue;
        // Mnemonics that captions already carry are reserved for the window or the page before any
        // new letter is handed out, so a new one never clashes with them.
        const QKeySequence own = QKeySequence::mnemonic(b->text());
        if (own.isEmpty())
            bare << b;
        else
            taken[pageOf(b)].insert(QChar(char16_t(own[0].key())));
    }
    // The window's own first, so a page never takes a letter the window needs.
    std::stable_sort(bare.begin(), bare.end(),
                     [&pageOf](const QAbstractButton *a, const QAbstractButton *b) {
                         return pageOf(a) == nullptr && pageOf(b) != nullptr;
                     });
    for (QAbstractButton *b : bare) {
        const QWidget *page = pageOf(b);
        QString text = b->text();
        // Each caption is scanned for its first free letter. For window buttons "Αποθήκευση" then
        // "Ακύρωση", the first gets Α; in the second Α is taken, so Κ goes to "Α&κύρωση". A
        // caption with no free letter stays as it is.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const QChar key = c.toUpper();
            // A letter with a decomposition, such as an accented vowel, is skipped. For a window
            // button page is nullptr, so only the window's set is checked.
            if (!c.isLetter() || !c.decomposition().isEmpty() || taken[nullptr].contains(key) ||
                (page && taken[page].contains(key)))
                continue;
            taken[page].insert(key);
            // The '&' goes before the chosen character, and the rest of the caption is unchanged.
            text.insert(i, QLatin1Char('&'));
            b->setText(text);
            break;
        }
    }
}

QTreeWidget *list(QWidget *parent, const QString &name, int left, int top, int width, int height,
                  const ListLook &look)
{
    auto *l = new QTreeWidget(parent);
    // The cast selects the view overload instead of recursing into this one.
    list(static_cast<QTreeView *>(l), name, left, top, width, height, look);
    return l;
}

QTreeView *list(QTreeView *view, const QString &name, int left, int top, int width, int height,
                const ListLook &look)
{
    // The font is Tahoma with shaping turned off, since shaping each cell's text dominated a
    // list's paint.
    auto *l = place(view, name, left, top, width, height);
    // A list's cells are Greek and Latin words, which need no shaping: shaped, each cell's text
    // cost more than all the rest of a list's paint.
    QFont face = Fonts::font(QStringLiteral("Tahoma"), look.points, look.bold);
    face.setStyleStrategy(QFont::StyleStrategy(face.styleStrategy() | QFont::PreferNoShaping));
    l->setFont(face);
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setAllColumnsShowFocus(true);
    if (look.box)
        l->setFrameShape(QFrame::Box);
    // With no lines the list gets no style sheet at all and keeps its native item look.
    if (look.lines == ListLook::Lines::None)
        return l;
    // For Rows the sheet reads "QTreeView::item { border-bottom: 1px solid #d4d4d4; }" followed by
    // the selection rule. Grid adds a border-right rule before it.
    const QString line = QStringLiteral("1px solid ") + ListLook::LineColour.name();
    const QString border = look.lines == ListLook::Lines::Grid
                               ? QStringLiteral("border-right: ") + line + QStringLiteral("; ")
                               : QString();
    l->setStyleSheet(QStringLiteral("QTreeView::item { ") + border +
                     QStringLiteral("border-bottom: ") + line +
                     QStringLiteral("; }"
                                    // A styled item loses the selection colours unless they
                                    // are named again: without them the selected row of a
                                    // list without the focus shows white on white.
                                    "QTreeView::item:selected { background: palette(highlight);"
                                    " color: palette(highlighted-text); }"));
    return l;
}

QTreeWidgetItem *chosenRow(const QTreeWidget *list)
{
    // The current item can stay set after its selection is cleared, so only a current item that is
    // still selected counts.
    QTreeWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

QString widestDate()
{
    return QStringLiteral("88/88/8888");
}

QString widestAmount()
{
    return QStringLiteral("-9.999.999,99");
}

QString widestPhone()
{
    return QStringLiteral("+30 2108888888");
}

// Worked example: a widest value measuring 70 pixels needs 86 pixels with the 16-pixel margin,
// converted to twips; the result is the larger of that and twips. An empty widest returns twips
// unchanged.
int columnTwips(const QFont &listFont, int twips, const QString &widest)
{
    if (widest.isEmpty())
        return twips;
    // A cell keeps a few pixels of air on either side of its text.
    return std::max(twips, Twips::fromPx(QFontMetrics(listFont).horizontalAdvance(widest) + 16));
}

namespace {

// The width the control needs to show its text whole, or 0 when it has none to show.
int neededWidth(QWidget *w)
{
    // A label returns 0 (no growing) when it is empty, word-wrapped or rich text, because one
    // line's advance does not measure those.
    if (auto *l = qobject_cast<QLabel *>(w)) {
        if (l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            return 0;
        int widest = 0;
        for (const QString &line : l->text().split(QLatin1Char('\n')))
            widest = std::max(widest, l->fontMetrics().horizontalAdvance(line));
        // To the widest line it adds the indent (a negative indent counts as 0), the margins on
        // both sides and whatever the frame takes of the width.
        return widest + std::max(0, l->indent()) + 2 * l->margin() + l->width() -
               l->contentsRect().width();
    }
    auto *b = qobject_cast<QAbstractButton *>(w);
    // Returns 0 for an empty button and for tool buttons.
    if (!b || b->text().isEmpty() || qobject_cast<QToolButton *>(w))
        return 0;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox *>(b))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton *>(b))
        contents = QStyle::SE_RadioButtonContents;
    QString text = b->text();
    text.remove(QLatin1Char('&'));
    int need = b->fontMetrics().horizontalAdvance(text);
    // A picture button shows its picture above its caption, not beside it.
    if (!b->icon().isNull() && !qobject_cast<PictureButton *>(b))
        need += b->iconSize().width() + 4;
    // This adds what the style spends outside the contents. For a 100-pixel button with an
    // 84-pixel contents rect and a 90-pixel text, need is 106.
    return need + b->width() - b->style()->subElementRect(contents, &opt, b).width();
}

// How far the control may reach to the left and to the right without running into a sibling
// (one it overlaps already included) or leaving its parent.
std::pair<int, int> freeRoom(QWidget *w)
{
    // The bounds start at the whole parent width and are narrowed by each visible sibling that
    // shares any row with the control.
    const QRect r = w->geometry();
    int left = 0;
    int right = w->parentWidget()->width() - 1;
    for (QObject *o : w->parentWidget()->children()) {
        auto *s = qobject_cast<QWidget *>(o);
        // Hidden siblings and child windows take no room.
        if (!s || s == w || s->isHidden() || s->isWindow())
            continue;
        const QRect g = s->geometry();
        // An empty caption shows nothing a text could run into, and one laid over the box on
        // purpose (a shadow) lets the text show through.
        if (auto *l = qobject_cast<QLabel *>(s);
            l && ((l->text().isEmpty() && l->pixmap().isNull()) || g.intersects(r)))
            continue;
        if (g.bottom() < r.top() || g.top() > r.bottom())
            continue;
        // A sibling starting right of the control's left edge limits the right bound, even one
        // that overlaps the box already. A sibling ending before the left edge limits the left
        // bound. One spanning the left edge touches neither bound.
        if (g.left() > r.left())
            right = std::min(right, g.left() - 1);
        else if (g.right() < r.left())
            left = std::max(left, g.right() + 1);
    }
    return {left, right};
}

} // namespace

namespace {

// Widens the control into the free room beside it until its text shows whole, as far as the
// room goes.
void grow(QWidget *w)
{
    // Returns early for controls that report no text to fit.
    const int need = neededWidth(w);
    if (need == 0)
        return;
    const auto [left, right] = freeRoom(w);
    QRect r = w->geometry();
    // What a sibling covers of the box is no room for its text.
    r.setRight(std::min(r.right(), right));
    const int shown = r.width();
    if (need <= shown)
        return;
    // Worked example: a left-aligned box from 100 to 149 with need 80 and right bound 159 takes 10
    // pixels to the right (width 60). The remaining 20 are taken on the left, giving 80 to 159.
    // Centred text first takes up to half on each side, and right-aligned text grows left first.
    int more = need - r.width();
    Qt::Alignment align = Qt::AlignLeft;
    if (auto *l = qobject_cast<QLabel *>(w))
        align = l->alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter) {
        const int half = std::min({more / 2, r.left() - left, right - r.right()});
        r.adjust(-half, 0, half, 0);
        more -= 2 * half;
    }
    if (align & Qt::AlignRight) {
        const int by = std::min(more, r.left() - left);
        r.setLeft(r.left() - by);
        more -= by;
    }
    r.setRight(r.right() + std::min(more, right - r.right()));
    more = need - r.width();
    r.setLeft(r.left() - std::max(0, std::min(more, r.left() - left)));
    // Geometry changes only when the result is wider than the clipped width, so a covered box is
    // never narrowed here.
    if (r.width() > shown)
        w->setGeometry(r);
}

} // namespace

void growToFit(QWidget *window)
{
    // Controls are grown in findChildren order, and freeRoom reads current geometries, so a
    // control grown earlier narrows the room of later siblings. freeRoom needs a parent, hence the
    // check.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isHidden() && w->parentWidget())
            grow(w);
    }
}

void userCaption(QWidget *control, const QString &caption)
{
    auto *label = qobject_cast<QLabel *>(control);
    auto *button = qobject_cast<QAbstractButton *>(control);
    const auto show = [label, button](const QString &text) {
        if (label)
            label->setText(text);
        else if (button)
            button->setText(text);
    };
    // Each caption is fitted from the box and face the window gave it, not the last one's.
    if (!control->property(kCaptionBox).isValid()) {
        control->setProperty(kCaptionBox, control->geometry());
        control->setProperty(kCaptionFont, control->font());
    }
    control->setGeometry(control->property(kCaptionBox).toRect());
    control->setFont(control->property(kCaptionFont).value<QFont>());
    // Storing the whole caption keeps mnemonics() off the control and lets captionText() return it
    // even when cut.
    control->setProperty(kCaptionText, caption);
    // A tip left over from an earlier cut caption is cleared, and set again below only if this
    // caption is cut.
    control->setToolTip(QString());
    show(caption);
    if (label && label->wordWrap()) {
        // A caption on several lines: smaller down to 7 points, then cut where its lines end.
        const QRect room = label->contentsRect();
        // room is the label's contents rect, which depends on geometry only, so it stays valid as
        // the font shrinks.
        const auto fits = [&room](const QFont &font, const QString &text) {
            const QRect need =
                QFontMetrics(font).boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, text);
            return need.width() <= room.width() && need.height() <= room.height();
        };
        QFont f = label->font();
        while (f.pointSizeF() > 7 && !fits(f, caption))
            f.setPointSizeF(f.pointSizeF() - 0.25);
        label->setFont(f);
        if (fits(f, caption))
            return;
        QString cut = caption;
        // Characters are chopped one at a time until the cut text plus "…" fits. If none fits,
        // only "…" is shown.
        while (!cut.isEmpty() && !fits(f, cut + QStringLiteral("…")))
            cut.chop(1);
        // Trailing blanks are trimmed so the ellipsis follows the last word directly.
        show(cut.trimmed() + QStringLiteral("…"));
        control->setToolTip(caption);
        return;
    }
    FitText::shrinkToWidth(control, caption);
    // grow() reads the parent, so a control without one is only shrunk.
    if (control->parentWidget())
        grow(control);
    const int need = neededWidth(control);
    if (need <= control->width())
        return;
    // What the text may take of the control once its frame, margins or check mark are served.
    const QFontMetrics fm = control->fontMetrics();
    // The caption keeps its advance minus what the control still lacks. Caption 120 pixels, need
    // 130, width 110 gives 100 pixels for the elided text.
    const int room = fm.horizontalAdvance(caption) - (need - control->width());
    show(fm.elidedText(caption, Qt::ElideRight, std::max(0, room)));
    control->setToolTip(caption);
}

void cutToFit(QLabel *label, const QString &text)
{
    // The whole text is kept for captionText(); the label's font and geometry are left as they
    // are.
    label->setProperty(kCaptionText, text);
    const QString shown = label->fontMetrics().elidedText(
        text, Qt::ElideRight, label->contentsRect().width() - 2 * label->margin());
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

QString captionText(const QWidget *control)
{
    // The stored whole caption wins, so a cut caption reads back uncut.
    const QVariant whole = control->property(kCaptionText);
    if (whole.isValid())
        return whole.toString();
    if (const auto *l = qobject_cast<const QLabel *>(control))
        return l->text();
    if (const auto *b = qobject_cast<const QAbstractButton *>(control))
        return b->text();
    return {};
}

std::array<QToolButton *, 3> listCommands(QWidget *parent)
{
    static const char *tips[3] = {"Εμφάνιση Λίστας", "Εκτύπωση Λίστας", "Έξοδος"};
    static const QStyle::StandardPixmap icons[3] = {
        QStyle::SP_BrowserReload, QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogCloseButton};
    std::array<QToolButton *, 3> buttons{};
    for (int k = 0; k < 3; ++k) {
        // Lefts are 7920, 9000 and 10080 twips, at top 280, each button 615 twips square.
        auto *b = place(new QToolButton(parent), arrayName("lblClick", k), 7920 + 1080 * k, 280,
                        615, 615);
        b->setAutoRaise(true);
        b->setIcon(parent->style()->standardIcon(icons[k]));
        b->setIconSize(b->size() - QSize(8, 8));
        b->setToolTip(QString::fromUtf8(tips[k]));
        reachedByKeys(b);
        buttons[static_cast<size_t>(k)] = b;
    }
    return buttons;
}

} // namespace FormKit
