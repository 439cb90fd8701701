/*
 * Builds the MedDRA dictionary the same way as the drug list, with one LookupWindow description.
 * Its six columns hold the code and the Greek and English names of the preferred term and of the
 * system organ class. Its rows come from LookupStore's Medra member, and it has its own report
 * title.
 */
#include "printing/frmList4.h"

#include "kit/ChildWindow.h"

frmList4::frmList4()
    : LookupWindow(
          {QStringLiteral("frmList4"),
           QStringLiteral("Λεξικό Medra"),
           QStringLiteral("List4Left"),
           QStringLiteral("List4Top"),
           QStringLiteral("lvList4"),
           {{QStringLiteral("Προτιμώμενος Όρος (PT) _κωδικός"), QStringLiteral("Col1"), 1000},
            {QStringLiteral("Preferred Term (PT)_ name"), QStringLiteral("Col2"), 1500},
            {QStringLiteral("Προτιμώμενος Όρος (PT)_ ονομασία"), QStringLiteral("Col3"), 1500},
            {QStringLiteral("Κατηγορία/Οργανικό Σύστημα (SOC)_ κωδικός"), QStringLiteral("Col4"),
             1000},
            {QStringLiteral("System Organ Class (SOC)_ name"), QStringLiteral("Col5"), 1500},
            {QStringLiteral("Κατηγορία/Οργανικό Σύστημα (SOC)_ονομασία"), QStringLiteral("Col6"),
             1500}},
           LookupStore::Member::Medra,
           QStringLiteral("Κατάσταση Ορολογιών Medra"),
           340,
           120,
           10935})
{
}

frmList4 *frmList4::bringForward()
{
    // ChildWindow::open is given a factory that makes a new window with new.
    return ChildWindow::open<frmList4>([] { return new frmList4; });
}
