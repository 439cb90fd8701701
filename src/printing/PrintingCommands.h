#pragma once

// The menu commands of the lists.
namespace PrintingCommands {

void registerCommands();

} // namespace PrintingCommands
