#include "printing/PrintingCommands.h"

#include "core/Hooks.h"
#include "printing/frmList.h"

namespace PrintingCommands {

void registerCommands()
{
    Hooks::command.set(QStringLiteral("mnuList"), [](MDIMain &) { frmList::bringForward(); });
}

} // namespace PrintingCommands
