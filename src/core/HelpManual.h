#pragma once

#include <QString>

// The manual, written out to the per-user data folder so that the desktop's browser can open
// it. Empty when it cannot be written.
namespace HelpManual {

[[nodiscard]] QString file();

} // namespace HelpManual
