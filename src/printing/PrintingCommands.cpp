/*
 * Binds each list window's menu command name to a handler that brings that window forward, through
 * Hooks::command.
 */
#include "printing/PrintingCommands.h"

#include "printing/frmLabels.h"
#include "printing/frmList.h"
#include "printing/frmList3.h"
#include "printing/frmList4.h"
#include "printing/frmList5.h"
#include "session/Hooks.h"

namespace PrintingCommands {

void registerCommands()
{
    Hooks::command.set(QStringLiteral("mnuList"), [](MDIMain &) { frmList::bringForward(); });
    // The labels window is brought forward in its Setup mode; the other handlers take no mode, and
    // every handler ignores the MDIMain it receives.
    Hooks::command.set(QStringLiteral("mnuLabels"),
                       [](MDIMain &) { frmLabels::bringForward(frmLabels::Mode::Setup); });
    Hooks::command.set(QStringLiteral("MnuListaFramaka"),
                       [](MDIMain &) { frmList3::bringForward(); });
    Hooks::command.set(QStringLiteral("mnuMedra"), [](MDIMain &) { frmList4::bringForward(); });
    Hooks::command.set(QStringLiteral("mnuListfromMemo"),
                       [](MDIMain &) { frmList5::bringForward(); });
}

} // namespace PrintingCommands
