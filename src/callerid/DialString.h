#pragma once

#include <QString>
#include <optional>

// What may be sent to a modem after "ATDT": dial characters only (0-9 * # , + W P). Blanks,
// dashes, dots and brackets that people write in numbers are left out; any other
// character refuses the whole number, so text from a card can never become a modem command.
namespace DialString {

[[nodiscard]] std::optional<QString> dialable(const QString &text);

} // namespace DialString
