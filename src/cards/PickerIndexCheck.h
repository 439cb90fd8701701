#pragma once

// At each start, once the main window has painted: a look at a few cards in the search
// picker's indexes, on a reading thread, and a notice to run the maintenance when another
// program left them out of order (the picker would miss its rows until then).
namespace PickerIndexCheck {

void start();

} // namespace PickerIndexCheck
