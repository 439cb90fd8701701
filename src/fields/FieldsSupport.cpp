#include "fields/FieldsSupport.h"

#include "core/Hooks.h"
#include "core/MainMod.h"
#include "platform/UiServices.h"

namespace FieldsSupport {

QSqlDatabase db()
{
    return MainMod::gConn();
}

void reportDbError(const QString &situation, const QString &error)
{
    Ui::msg(situation + QLatin1Char('\n') + MainMod::gDataPath + QStringLiteral(" Error: ") + error,
            MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Μήνυμα λάθους"));
}

bool restrictedUser()
{
    return MainMod::restrictedUser();
}

void refillCardLists()
{
    if (MainMod::gCardOpen)
        Hooks::refillCardLists();
}

} // namespace FieldsSupport
