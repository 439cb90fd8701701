/*
 * Registers the menu command names of the field, category and value-list windows with
 * Hooks::command. Each name is bound to a plain function that either brings a window forward or
 * runs a category or list pop-up action.
 */
#include "fields/FieldsCommands.h"

#include "fields/frmCategory.h"
#include "fields/frmCombos.h"
#include "fields/frmFields.h"
#include "fields/frmFields1.h"
#include "session/Hooks.h"

namespace FieldsCommands {

void registerCommands()
{
    const auto add = [](const char *name, void (*run)()) {
        // The handler ignores the MDIMain it receives and calls the stored function pointer.
        Hooks::command.set(QString::fromLatin1(name), [run](MDIMain &) { run(); });
    };
    // Lambdas without captures convert to the function pointer that add takes.
    add("mnuCategory", [] { frmCategory::bringForward(); });
    add("mnuFieldsCard", [] { frmFields::bringForward(); });
    add("mnuFieldsHistory", [] { frmFields1::bringForward(); });
    add("mnuNewCategory", &frmCategory::mnuNewCategory_Click);
    add("mnuEditCategory", &frmCategory::mnuEditCategory_Click);
    add("mnuDelCategory", &frmCategory::mnuDelCategory_Click);
    add("mnuNewTimh", &frmCombos::mnuNewTimh_Click);
    add("mnuEditTimh", &frmCombos::mnuEditTimh_Click);
    add("mnuDelTimh", &frmCombos::mnuDelTimh_Click);
}

} // namespace FieldsCommands
