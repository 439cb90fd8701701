#pragma once

// Hooks the import window into the main window's menu item and its hidden pop-up menu.
namespace TransferCommands {

void registerCommands();

} // namespace TransferCommands
