#include "fields/FieldsSupport.h"

#include "core/MainMod.h"
#include "platform/UiServices.h"

namespace FieldsSupport {

namespace {

std::function<void()> &cardRefill()
{
    static std::function<void()> refill;
    return refill;
}

} // namespace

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
    if (MainMod::gCardOpen && cardRefill())
        cardRefill()();
}

void setCardListsRefill(std::function<void()> refill)
{
    cardRefill() = std::move(refill);
}

} // namespace FieldsSupport
