#pragma once

#include <QFont>
#include <QString>

namespace Fonts {

// Installed family with Greek coverage for a font name the program uses
// ("Arial" -> Liberation Sans, "Courier New" -> Liberation Mono, "Tahoma" -> DejaVu Sans).
[[nodiscard]] QString family(const QString &name);
[[nodiscard]] QFont font(const QString &name, double pointSize, bool bold = false);
// Registers the substitutions with QFont so that widgets asking for the old names get the
// installed ones.
void installSubstitutions();

} // namespace Fonts
