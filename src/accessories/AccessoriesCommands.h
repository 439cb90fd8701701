#pragma once

// The main window's commands for the editor and the calculator.
namespace AccessoriesCommands {

void registerCommands();

} // namespace AccessoriesCommands
