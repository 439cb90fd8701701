/*
 * Checks the search picker's indexes on a pool thread and, only when some are found out of order,
 * shows a notice back on the application's thread. The check opens its own connection to the same
 * data file, and a failed open or read shows nothing.
 */
#include "cards/PickerIndexCheck.h"

#include "cards/FindCards.h"
#include "data/Database.h"
#include "kit/ThreadedFill.h"
#include "platform/UiServices.h"
#include "session/MainMod.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace PickerIndexCheck {

void start()
{
    const QString file = Database::fileOf(MainMod::gConn());
    if (file.isEmpty())
        return;
    // The file name is captured by value, so the task needs nothing from the caller once started.
    QThreadPool::globalInstance()->start([file] {
        bool disordered = false;
        {
            const ThreadedFill::OwnConnection own(file);
            if (own.error().isEmpty()) {
                const auto found = FindCards::disorderedIndexes(own.db());
                // A failed read counts as no disorder, so it raises no notice.
                disordered = found.ok() && !found.value->isEmpty();
            }
        }
        if (!disordered)
            return;
        // The queued call runs the notice in the application object's thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                ui().notice(QStringLiteral("Τα ευρετήρια της αναζήτησης καρτελών δεν συμφωνούν με "
                                           "τις καρτέλες: κάποιο άλλο πρόγραμμα έγραψε στο αρχείο "
                                           "δεδομένων με δική του ταξινόμηση, και η αναζήτηση "
                                           "μπορεί να μη βρίσκει κάποιες καρτέλες.\r\nΚάντε "
                                           "«Συντήρηση Αρχείων» από το μενού «Εργασίες Αρχείων» "
                                           "για να διορθωθούν."),
                            MsgIcon::Exclamation, MainMod::AppName);
            },
            Qt::QueuedConnection);
    });
}

} // namespace PickerIndexCheck
