#pragma once

// Hooks the appointment editor into the card window and the search picker.
namespace CalendarCommands {

void registerCommands();

} // namespace CalendarCommands
