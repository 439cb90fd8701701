#include "accessories/AccessoriesCommands.h"

#include "accessories/frmCalcu.h"
#include "accessories/frmWordPad.h"
#include "session/Hooks.h"

namespace AccessoriesCommands {

void registerCommands()
{
    // Every click opens one more editor window; the calculator is one for the run.
    Hooks::command.set(QStringLiteral("MnuWordPad"), [](MDIMain &) { frmWordPad::openNew(); });
    Hooks::command.set(QStringLiteral("mnuCalculator"),
                       [](MDIMain &) { frmCalcu::bringForward(); });
}

} // namespace AccessoriesCommands
