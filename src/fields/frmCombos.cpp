#include "fields/frmCombos.h"

#include "kit/ChildWindow.h"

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
    const auto table = ListStore::comboTable(list);
    if (!table)
        return;
    setTable(*table);
    setWindowTitle(QStringLiteral("Τιμές λίστας %1").arg(list));
    FillList();
}

frmCombos *frmCombos::openList(int list)
{
    if (!ListStore::comboTable(list))
        return instance();
    gComboTable = QStringLiteral("Combo%1").arg(list);
    if (frmCombos *open = instance()) {
        if (!open->inEntryState())
            open->showList(list);
        ChildWindow::raise(open);
        return open;
    }
    return ChildWindow::open<frmCombos>(
        [list] {
            auto *w = new frmCombos;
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
    return table ? frmCombos::openList(int(*table) - int(ListStore::Table::Combo1) + 1) : nullptr;
}

} // namespace

void frmCombos::mnuNewTimh_Click()
{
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
