#pragma once

#include <QString>
#include <functional>

class QWidget;

// How the one-line fields of the data-entry windows behave: the text is selected whole when
// the field gets the focus, the field turns light yellow while it has the focus (when asked),
// and releasing Enter moves on to the next field.
namespace FieldBehaviour {

void install(QWidget *field, bool highlight = true);
// The same, tinted only when highlight() says so as the field gets the focus; white again on
// leaving whatever it says.
void install(QWidget *field, std::function<bool()> highlight);
// Typed characters not in allowed are dropped silently; Backspace, Enter and the other
// control keys pass. A one-line box keeps only those characters of a paste too, and says which
// it dropped (TypingLimit).
void acceptOnly(QWidget *field, const QString &allowed);
// Light yellow (on) or white (off) behind the field's text, through its palette: a style
// sheet re-polishes the widget at every change, which costs a card window dearly per card
// shown. Nothing happens when the field already looks so.
void tint(QWidget *field, bool on);
[[nodiscard]] bool tinted(const QWidget *field);

} // namespace FieldBehaviour
