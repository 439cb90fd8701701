#pragma once

class QWidget;

// How the one-line fields of the data-entry windows behave: the text is selected whole when
// the field gets the focus, the field turns light yellow while it has the focus (when asked),
// and releasing Enter moves on to the next field.
namespace FieldBehaviour {

void install(QWidget *field, bool highlight = true);

} // namespace FieldBehaviour
