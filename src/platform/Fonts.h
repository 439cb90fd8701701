#pragma once

#include <QFont>
#include <QString>

namespace Fonts {

// Installed family with Greek coverage for a font name the program uses
// ("Arial", "Tahoma" -> Liberation Sans, "Courier New" -> Liberation Mono).
[[nodiscard]] QString family(const QString &name);
[[nodiscard]] QFont font(const QString &name, double pointSize, bool bold = false);
// Registers the substitutions with QFont so that widgets asking for the old names get the
// installed ones, and makes MS Sans Serif 8.25 the application's default font.
void installSubstitutions();

} // namespace Fonts
