#pragma once

#include <QString>
#include <Qt>

class QWidget;

// Keys as a user's keyboard gives them: to the widget that holds the focus, whatever control a
// test has in hand. A control that hands its focus on (an editable combo's box, a date box's
// picker) is reached the way the user reaches it, so a key a window listens for in the wrong
// place goes unheard here as it does for the user.
namespace Keys {

// Clicks the middle of `control` (a box: a button would be pressed) after bringing its window
// forward, so the focus goes where a user's click sends it, through focus proxies. Fails the
// test when no widget of that window then has the focus.
void focus(QWidget *control);

// Types the text into the focus widget, key after key with no pause between keys; the focus
// widget is looked up again for each key, as a key moving the focus moves the keys after it.
void type(const QString &text);

// Presses and releases one key (with modifiers) in the focus widget.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// focus(control), then type(text).
void typeInto(QWidget *control, const QString &text);

} // namespace Keys
