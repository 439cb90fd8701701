#include "fields/FieldsSupport.h"

#include "core/Hooks.h"
#include "core/MainMod.h"

namespace FieldsSupport {

QSqlDatabase db()
{
    return MainMod::gConn();
}

void refillCardLists()
{
    if (MainMod::gCardOpen)
        Hooks::refillCardLists();
}

} // namespace FieldsSupport
