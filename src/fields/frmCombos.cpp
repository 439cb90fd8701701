#include "fields/frmCombos.h"

#include "fields/ChildWindow.h"

#include <QPointer>

namespace {

QPointer<frmCombos> s_instance;

} // namespace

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
    return s_instance.data();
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
        return s_instance;
    gComboTable = QStringLiteral("Combo%1").arg(list);
    if (s_instance) {
        if (!s_instance->inEntryState())
            s_instance->showList(list);
        ChildWindow::raise(s_instance);
        return s_instance;
    }
    s_instance = new frmCombos;
    const QPoint at = storedPosition();
    s_instance->setWindowTitle(QStringLiteral("Τιμές λίστας %1").arg(list));
    ChildWindow::show(s_instance, at.x(), at.y());
    s_instance->showList(list);
    return s_instance;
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
