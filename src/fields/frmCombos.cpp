/*
 * Runs one value-list window shared by the four tables Combo1..Combo4. showList moves the base
 * class onto another table, sets the caption and reloads. openList decides whether an open window
 * switches, stays on its list while an entry is typed, or a new window is created. gComboTable
 * records the last list asked for, so the menu handlers can reopen that list when no window is
 * open.
 */
#include "fields/frmCombos.h"

#include "kit/ChildWindow.h"
#include "platform/UiServices.h"

frmCombos::frmCombos()
    : ListEditWindow(ListStore::Table::Combo1,
                     Texts{QString(),
                           QStringLiteral("H Περιγραφή τιμής δεν μπορεί να είναι κενή !!!"),
                           QStringLiteral("mnuPopUpCombo"), QStringLiteral("mnuNewTimh"),
                           QStringLiteral("mnuEditTimh"), QStringLiteral("mnuDelTimh"),
                           QStringLiteral("Νέα Τιμή"), QStringLiteral("Διόρθωση Τιμής"),
                           QStringLiteral("Διαγραφή Τιμή"), 10, false})
{
    setObjectName(QStringLiteral("frmCombos"));
}

frmCombos::~frmCombos() = default;

frmCombos *frmCombos::instance()
{
    return ChildWindow::find<frmCombos>();
}

void frmCombos::showList(int list)
{
    // A number that maps to no list leaves the window untouched.
    const auto table = ListStore::comboTable(list);
    if (!table)
        return;
    setTable(*table);
    setWindowTitle(QStringLiteral("Τιμές λίστας %1").arg(list));
    FillList();
}

frmCombos *frmCombos::openList(int list)
{
    // An unknown list number opens nothing and returns whatever window is already open, possibly
    // nullptr.
    if (!ListStore::comboTable(list))
        return instance();
    if (frmCombos *open = instance()) {
        // A value being typed keeps its list; the user is told why the other does not open.
        if (open->inEntryState() && open->table() != *ListStore::comboTable(list)) {
            ChildWindow::raise(open);
            Ui::msg(QStringLiteral("Γράφετε μια τιμή στο παράθυρο «%1». Αποθηκεύστε την ή "
                                   "ακυρώστε την πριν ανοίξετε τις τιμές λίστας %2.")
                        .arg(open->windowTitle())
                        .arg(list),
                    MsgButtons::Ok, MsgIcon::Information);
            return open;
        }
        // Reached in entry state only when the requested table is the one shown.
        gComboTable = QStringLiteral("Combo%1").arg(list);
        // Switching lists reloads the rows, so it is skipped while an entry is typed, to keep that
        // entry.
        if (!open->inEntryState())
            open->showList(list);
        ChildWindow::raise(open);
        return open;
    }
    // Recorded before the window exists, so target() can find this list again after the window is
    // closed.
    gComboTable = QStringLiteral("Combo%1").arg(list);
    return ChildWindow::open<frmCombos>(
        [list] {
            auto *w = new frmCombos;
            // The caption is set at creation; showList then sets it again and fills the rows.
            w->setWindowTitle(QStringLiteral("Τιμές λίστας %1").arg(list));
            return w;
        },
        ChildWindow::Frame::Minimizable, [list](frmCombos *w) { w->showList(list); });
}

namespace {

// The operations act on the open window; without one there is no list to act on.
frmCombos *target()
{
    if (frmCombos *w = frmCombos::instance())
        return w;
    const auto table = ListStore::comboTable(gComboTable);
    // Turns the table back into its list number, for example Combo3: 3 - 1 + 1 = 3. A recorded
    // name that names no list gives nullptr.
    return table ? frmCombos::openList(int(*table) - int(ListStore::Table::Combo1) + 1) : nullptr;
}

} // namespace

void frmCombos::mnuNewTimh_Click()
{
    // Without a window or a recorded list, the operation is silently skipped.
    if (frmCombos *w = target())
        w->newEntry();
}

void frmCombos::mnuEditTimh_Click()
{
    if (frmCombos *w = target())
        w->editEntry();
}

void frmCombos::mnuDelTimh_Click()
{
    if (frmCombos *w = target())
        w->deleteEntry();
}
