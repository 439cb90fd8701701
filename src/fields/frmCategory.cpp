/*
 * Runs the card categories window, a ListEditWindow bound to the CardKategory table. The static
 * accessors find the single open child window or create one, and opening it hands FillList to
 * ChildWindow::open as its callback. The three menu handlers bring the window forward before
 * handing the operation to the base class, so they work even when the window was closed. mayChange
 * refuses edits to restricted users.
 */
#include "fields/frmCategory.h"

#include "kit/ChildWindow.h"
#include "session/MainMod.h"

frmCategory::frmCategory()
    : ListEditWindow(ListStore::Table::CardKategory,
                     Texts{QStringLiteral("Κατηγορίες Καρτέλας"),
                           QStringLiteral("H Περιγραφή κατηγορίας δεν μπορεί να είναι κενή !!!"),
                           QStringLiteral("MnuPopUpCat"), QStringLiteral("mnuNewCategory"),
                           QStringLiteral("mnuEditCategory"), QStringLiteral("mnuDelCategory"),
                           QStringLiteral("Νέα Κατηγορία"), QStringLiteral("Διόρθωση Κατηγορίας"),
                           QStringLiteral("Διαγραφή Κατηγορίας"), 12, true})
{
    setObjectName(QStringLiteral("frmCategory"));
}

frmCategory::~frmCategory() = default;

frmCategory *frmCategory::instance()
{
    return ChildWindow::find<frmCategory>();
}

frmCategory *frmCategory::bringForward()
{
    // The window's constructor is private, so this factory is the only way to create it.
    return ChildWindow::open<frmCategory>([] { return new frmCategory; },
                                          ChildWindow::Frame::Minimizable,
                                          [](frmCategory *w) { w->FillList(); });
}

void frmCategory::mnuNewCategory_Click()
{
    // bringForward never returns without a window, so the call needs no null check.
    bringForward()->newEntry();
}
void frmCategory::mnuEditCategory_Click()
{
    bringForward()->editEntry();
}
void frmCategory::mnuDelCategory_Click()
{
    bringForward()->deleteEntry();
}

bool frmCategory::mayChange() const
{
    // The base class's change permission is tied to the session: a restricted user may browse but
    // not change.
    return !MainMod::restrictedUser();
}
