/*
 * Registers the session library's compiled-in resources, once per run however often called.
 */
#include "session/SessionResources.h"

#include <QtGlobal>

static void registerSession()
{
    Q_INIT_RESOURCE(session);
}

void initSessionResources()
{
    static const bool done = (registerSession(), true);
    Q_UNUSED(done);
}
