/*
 * Registers the core library's compiled-in resources once, however often it is called.
 */
#include "core/CoreResources.h"

#include <QtGlobal>

static void registerCore()
{
    Q_INIT_RESOURCE(core);
}

void initCoreResources()
{
    static const bool done = (registerCore(), true);
    Q_UNUSED(done);
}
