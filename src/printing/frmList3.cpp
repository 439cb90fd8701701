/*
 * Builds the drug list by handing LookupWindow a single description: the object name, the window
 * title, the keys List3Left and List3Top, the list's name, four columns given as header, field and
 * width, the Drugs member of LookupStore and a report title.
 */
#include "printing/frmList3.h"

#include "kit/ChildWindow.h"

frmList3::frmList3()
    : LookupWindow({QStringLiteral("frmList3"),
                    QStringLiteral("Εμφάνιση Φαρμάκων"),
                    QStringLiteral("List3Left"),
                    QStringLiteral("List3Top"),
                    QStringLiteral("lvList3"),
                    {{QStringLiteral("Όνομα"), QStringLiteral("name"), 1500},
                     {QStringLiteral("Εταιρία"), QStringLiteral("company"), 1500},
                     {QStringLiteral("Χρήση"), QStringLiteral("use"), 4000},
                     {QStringLiteral("Ουσία"), QStringLiteral("ousia"), 3440}},
                    LookupStore::Member::Drugs,
                    QStringLiteral("Κατάσταση Φαρμάκων")})
{
}

frmList3 *frmList3::bringForward()
{
    return ChildWindow::open<frmList3>([] { return new frmList3; });
}
