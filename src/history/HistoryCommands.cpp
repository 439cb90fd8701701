/*
 * Registers two menu commands by name with Hooks::command. Each one brings its window forward and
 * ignores the main window it is passed.
 */
#include "history/HistoryCommands.h"

#include "history/frmHmerologio.h"
#include "history/frmLigounShow.h"
#include "session/Hooks.h"

namespace HistoryCommands {

void registerCommands()
{
    Hooks::command.set(QStringLiteral("MnuΗμερολόγιο"),
                       [](MDIMain &) { frmHmerologio::bringForward(); });
    Hooks::command.set(QStringLiteral("mnuLigoun"),
                       [](MDIMain &) { frmLigounShow::bringForward(); });
}

} // namespace HistoryCommands
