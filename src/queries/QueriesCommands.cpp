#include "queries/QueriesCommands.h"

#include "core/Hooks.h"

namespace QueriesCommands {

void registerCommands() {}

} // namespace QueriesCommands
