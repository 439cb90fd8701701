/*
 * Binds four command names to handlers that bring an import window forward, start contact recovery
 * or cancel a field, each handler ignoring the MDIMain it receives.
 */
#include "transfer/TransferCommands.h"

#include "session/Hooks.h"
#include "transfer/frmImport.h"
#include "transfer/frmImportDBF.h"

namespace TransferCommands {

void registerCommands()
{
    Hooks::command.set(QStringLiteral("mnuImportDBF"),
                       [](MDIMain &) { frmImportDBF::bringForward(); });
    Hooks::command.set(QStringLiteral("mnuImport"), [](MDIMain &) { frmImport::bringForward(); });
    // Unlike the menu entries, this name runs the import window's start-up recovery instead of
    // bringing it forward.
    Hooks::command.set(QStringLiteral("ContactsRecovery"),
                       [](MDIMain &) { frmImport::recoverAtStart(); });
    Hooks::command.set(QStringLiteral("mnuCancelField"),
                       [](MDIMain &) { frmImportDBF::mnuCancelField_Click(); });
}

} // namespace TransferCommands
