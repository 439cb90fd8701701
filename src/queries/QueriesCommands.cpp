/*
 * Binds the main window's mnuQuery and mnuDeleteQuery commands to the query window's bringForward
 * and mnuDeleteQuery_Click.
 */
#include "queries/QueriesCommands.h"

#include "queries/frmQuerysNew.h"
#include "session/Hooks.h"

namespace QueriesCommands {

void registerCommands()
{
    Hooks::command.set(QStringLiteral("mnuQuery"), [](MDIMain &) { frmQuerysNew::bringForward(); });
    Hooks::command.set(QStringLiteral("mnuDeleteQuery"),
                       [](MDIMain &) { frmQuerysNew::mnuDeleteQuery_Click(); });
}

} // namespace QueriesCommands
