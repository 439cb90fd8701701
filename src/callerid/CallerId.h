#pragma once

// Hooks the caller-ID windows into the main window's menus and the search picker.
namespace CallerId {

void registerCommands();

} // namespace CallerId
