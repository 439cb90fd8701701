#pragma once

#include <QPointer>
#include <QWidget>

class QWidget;

// How the boxes the user types in take the keys.
namespace TypedBoxes {

// A box entered shows its whole text selected, so what the user types replaces it. The text
// is selected as the focus arrives, before any key that follows can be read, so no key typed
// at speed lands in the box and is then selected away. A click that brings the focus places
// the cursor; the text is selected again as that click ends, unless it dragged a selection of
// its own. For a one-line box or an editable combo (its box); a text area keeps its cursor,
// as a key would replace its whole text.
void selectOnEntry(QWidget *box);

// Selects the box's whole text (as on entry); nothing for other widgets.
void selectAll(QWidget *box);

// The focus back to the box a message was about, its text selected for the user to retype.
void focusBack(QWidget *box);
// While it lives, the focus coming back to the control the user was typing in (after something
// took it for a moment) is a return, not an entry: nothing is selected, and the next key goes
// where the cursor is.
class FocusReturn
{
public:
    explicit FocusReturn(QWidget *control);
    ~FocusReturn();
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

private:
    QPointer<QWidget> m_control;
};

// A text area where Tab types a tab: Ctrl+Tab (Ctrl+Shift+Tab) leaves it for the next
// (previous) control in the tab order, in a child window too, before the main window's area
// can take it to switch windows (which keeps Ctrl+F6 for that).
void ctrlTabLeaves(QWidget *area);
// In a window holding such an area, Ctrl+Tab (Ctrl+Shift+Tab) moves between its controls as Tab
// (Shift+Tab) does, so the keys that left the area lead back to it; nothing for another window.
void ctrlTabMoves(QWidget *window);

} // namespace TypedBoxes
