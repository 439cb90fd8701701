#pragma once

// Hooks the caller-ID windows into the main window's menus, and the ticket without a card
// into the search picker.
namespace CallerId {

void registerCommands();

} // namespace CallerId
