#pragma once

// The main window's commands for the query builder and its result list.
namespace QueriesCommands {

void registerCommands();

} // namespace QueriesCommands
