#include "fields/frmCategory.h"

#include "fields/ChildWindow.h"
#include "fields/FieldsSupport.h"

#include <QPointer>

namespace {

QPointer<frmCategory> s_instance;

} // namespace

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
    return s_instance.data();
}

frmCategory *frmCategory::bringForward()
{
    if (s_instance) {
        ChildWindow::raise(s_instance);
        return s_instance;
    }
    s_instance = new frmCategory;
    const QPoint at = storedPosition();
    ChildWindow::show(s_instance, at.x(), at.y());
    s_instance->FillList();
    return s_instance;
}

void frmCategory::mnuNewCategory_Click()
{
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
    return !FieldsSupport::restrictedUser();
}
