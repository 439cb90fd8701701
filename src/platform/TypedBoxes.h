#pragma once

class QWidget;

// How the boxes the user types in take the keys.
namespace TypedBoxes {

// A box entered shows its whole text selected, so what the user types replaces it. The text
// is selected as the focus arrives, before any key that follows can be read, so no key typed
// at speed lands in the box and is then selected away. A click that brings the focus places
// the cursor; the text is selected again as that click ends, unless it dragged a selection of
// its own. For a one-line box, an editable combo (its box), or a text area.
void selectOnEntry(QWidget *box);

// Selects the box's whole text (as on entry); nothing for other widgets.
void selectAll(QWidget *box);

// The focus back to the box a message was about, its text selected for the user to retype.
void focusBack(QWidget *box);

// A text area where Tab types a tab: Ctrl+Tab (Ctrl+Shift+Tab) leaves it for the next
// (previous) control in the tab order.
void ctrlTabLeaves(QWidget *area);

} // namespace TypedBoxes
