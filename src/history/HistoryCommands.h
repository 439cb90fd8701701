#pragma once

// Hooks the journal of movements and the list of cards falling due into the main window's menu.
namespace HistoryCommands {

void registerCommands();

} // namespace HistoryCommands
