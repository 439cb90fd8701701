#pragma once

#include <QtGlobal>

// The calendar's pop-up actions on one appointment: move it to another day, delete it. Each
// asks the user, acts, and says whether the appointment changed.
namespace DateActions {

// Asks for the new day ("dd/mm/yyyy"); only the day changes. A wrong answer changes nothing.
bool changeDate(qint64 aa);
bool deleteAppointment(qint64 aa);

} // namespace DateActions
