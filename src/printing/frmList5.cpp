/*
 * Builds the card text search as a LookupWindow over LookupStore's CardTexts member. It shows the
 * same columns as the contacts list, and a double-click on a row opens that row's card.
 */
#include "printing/frmList5.h"

#include "kit/ChildWindow.h"
#include "printing/ContactsStore.h"
#include "session/Hooks.h"

#include <QTreeView>

namespace {

// The contacts list's columns; both windows keep their widths under the same keys.
QList<ListKit::Header> contactColumns()
{
    QList<ListKit::Header> list;
    // The headers are taken from ContactsStore's own column list, kept in its order.
    for (const ListKit::Column<ContactsStore::Contact> &c : ContactsStore::columns())
        list << c.header();
    return list;
}

} // namespace

frmList5::frmList5()
    : LookupWindow({QStringLiteral("frmList5"),
                    QStringLiteral("Εμφάνιση Επαφών με Κλειδί απο κείμενα"),
                    QStringLiteral("List5Left"), QStringLiteral("List5Top"),
                    QStringLiteral("lvList"), contactColumns(), LookupStore::Member::CardTexts,
                    QStringLiteral("Λίστα επαφών"), 340, 0, 11055})
{
    connect(list(), &QTreeView::doubleClicked, this, [this] {
        const qint64 code = rowCode(list()->currentIndex());
        // A code of 0 is taken to mean no card, and nothing is opened.
        if (code != 0)
            Hooks::showCardInWindow(code, false);
    });
}

frmList5 *frmList5::bringForward()
{
    return ChildWindow::open<frmList5>([] { return new frmList5; });
}
