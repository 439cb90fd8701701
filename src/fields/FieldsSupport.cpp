/*
 * Passes on the main connection, and refills the card lists only while MainMod::gCardOpen is set.
 */
#include "fields/FieldsSupport.h"

#include "session/Hooks.h"
#include "session/MainMod.h"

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
