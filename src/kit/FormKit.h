#pragma once

#include "platform/GreekLocale.h"
#include "platform/Twips.h"

#include <QColor>
#include <QString>
#include <QStyle>
#include <QWidget>
#include <array>

class DateBox;
class DatePicker;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

// Building a window in code: one line per control, at its place in twips, under the object
// name other windows and the tests find it by.
namespace FormKit {

// "Text7_3": the name of member index of a control array.
[[nodiscard]] QString arrayName(const QString &stem, int index);
[[nodiscard]] inline QString arrayName(const char *stem, int index)
{
    return arrayName(QString::fromLatin1(stem), index);
}

// Names the widget and sets its geometry in twips.
template<typename W> W *place(W *w, const QString &name, int left, int top, int width, int height)
{
    w->setObjectName(name);
    w->setGeometry(Twips::rect(left, top, width, height));
    return w;
}

// A caption whose font comes down as far as needed to fit its box.
QLabel *label(QWidget *parent, const QString &name, const QString &text, int left, int top,
              int width, int height = 255);
enum class Fit { Shrink, Keep };
// A caption in its own face; Fit::Keep leaves the size alone (wrapped captions, captions set
// later).
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QFont &font,
              int left, int top, int width, int height = 255, Fit fit = Fit::Shrink);
// A one-line box; maxLength limits typing and pasting only (0: no limit). What the user puts in
// has its line breaks and tabs made blanks (TypingLimit).
QLineEdit *textBox(QWidget *parent, const QString &name, int maxLength, int left, int top,
                   int width, int height = 285);
// A masked "##/##/####" box; an emptied one reads "__/__/____". The kind says what its dates
// are for, which reads a two-digit year.
DateBox *dateBox(QWidget *parent, const QString &name, GreekLocale::DateKind kind, int left,
                 int top, int width, int height = 285);
// The picker's drop-down button at the right end of its box, overlapping it a little, kept in
// step with the box (F4 or Alt+Down in the box drops its calendar; it takes no focus).
DatePicker *picker(QWidget *parent, const QString &name, DateBox *box);
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                    int width, int height);

// A flat picture button of a window's action strip, named lblClick_<index>: the theme's icon
// (else the style's fallback), the tip as its only words; reached by keys (reachedByKeys).
QPushButton *actionButton(QWidget *parent, int index, const QString &tip, const char *theme,
                          QStyle::StandardPixmap fallback, int left, int top, int width,
                          int height);

// Gives each captioned button of the window (push buttons, check boxes, radio buttons; shown or
// on a page not shown) an Alt+letter of its own caption that no other button of the window
// has: the first letter not taken, an unaccented one, so the keyboard types it. A caption
// that names its own keeps it. Buttons hidden for good, tool buttons and the parts of compound
// controls and captions the user named keep their texts. Child windows get it from
// ChildWindow::show; a free window calls it once its buttons are made.
void mnemonics(QWidget *window);
// A page of a window that shows one page at a time (a card page): its buttons may take the
// letters of another page's, never the window's own.
void pageOfItsOwn(QWidget *page);

// A picture button or command-bar label as the keyboard reaches it: Tab stops on it (a click
// does not take the focus from the box being typed in, so an action may run on a box's text as
// it stands), Space and Enter press it, and its tool tip is its accessible name. One with no
// tool tip names no action and stays out of the Tab order.
void reachedByKeys(QWidget *action);

// What a list changes of the plain look; a list names only what it changes.
struct ListLook
{
    double points = 8.25; // Tahoma
    bool bold = false;
    // Thin lines under each row, or under and right of each cell as a grid.
    enum class Lines { None, Rows, Grid } lines = Lines::None;
    bool box = false; // a one-line box frame
    // The thin lines' colour.
    static constexpr QColor LineColour{0xd4, 0xd4, 0xd4};
};

// A list in report view: Tahoma 8.25, whole rows selected, one column of items, rows of one
// height and no in-place editing.
QTreeWidget *list(QWidget *parent, const QString &name, int left, int top, int width, int height,
                  const ListLook &look = {});
// The same look for a view over a model, made by the caller (with its parent).
QTreeView *list(QTreeView *view, const QString &name, int left, int top, int width, int height,
                const ListLook &look = {});

// The row the user picked and that still shows as picked.
[[nodiscard]] QTreeWidgetItem *chosenRow(const QTreeWidget *list);

// The widest values a list's first screen shows in a date and in an amount column.
[[nodiscard]] QString widestDate();
[[nodiscard]] QString widestAmount();
// A whole phone number with its country code, as wide as a phone column must show.
[[nodiscard]] QString widestPhone();
// A list column's width when the user has set none: its width in twips, or more when its
// widest value would not show whole in the list's face.
[[nodiscard]] int columnTwips(const QFont &listFont, int twips, const QString &widest);

// Widens every caption, check box, option box and button of the window whose text does not
// show whole into the free room beside it: never over another control, never past its parent.
// Right-aligned captions grow to the left, centred ones to both sides.
void growToFit(QWidget *window);
// A caption the user typed (a field's name) on a caption, check box or button: shown in the
// control's box, at a smaller size down to 7 points, then widened into the free room beside it;
// what still does not fit is cut with "…" and shown whole as the control's tool tip.
void userCaption(QWidget *control, const QString &caption);
// A stored text in a caption of fixed width (the card's heading): cut with "…" where it does not
// fit and then whole in the caption's tool tip; never a smaller face, never wider.
void cutToFit(QLabel *label, const QString &text);
// The whole caption given to userCaption() or cutToFit() (the text itself for any other
// control).
[[nodiscard]] QString captionText(const QWidget *control);

// The command strip of a list window: "Εμφάνιση Λίστας", "Εκτύπωση Λίστας" and "Έξοδος" as
// picture buttons lblClick_0..2 at the top right, reached by keys (reachedByKeys).
std::array<QToolButton *, 3> listCommands(QWidget *parent);

} // namespace FormKit
