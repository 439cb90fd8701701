#include "fields/FieldsSupport.h"

#include "core/MainMod.h"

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
