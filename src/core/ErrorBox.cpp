/*
 * Builds and shows the critical error box for a failed read, save or change of the data.
 */
#include "core/ErrorBox.h"

#include "core/MainMod.h"
#include "platform/UiServices.h"

namespace ErrorBox {

void show(Situation situation, const QString &detail)
{
    QString what;
    switch (situation) {
    case Situation::Read:
        what = QStringLiteral("Πρόβλημα κατά την ανάκτηση των δεμένων! ");
        break;
    case Situation::Save:
        what = QStringLiteral("Πρόβλημα κατά την αποθήκευση των δεμένων! ");
        break;
    case Situation::Process:
        what = QStringLiteral("Πρόβλημα κατά την επεξεργασία των δεμένων! ");
        break;
    }
    // Layout: the situation's sentence, a line break, the data folder, " Error: ", then the
    // database's text.
    Ui::msg(what + QStringLiteral("\n") + MainMod::gDataPath + QStringLiteral(" Error: ") + detail,
            MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Μήνυμα λάθους"));
}

} // namespace ErrorBox
