#pragma once

#include <QString>

// The manual as a file the desktop's browser can open: the installed one, or else the copy
// built into the program written out to the per-user data folder. Empty when neither can be had.
namespace HelpManual {

[[nodiscard]] QString file();

} // namespace HelpManual
