#pragma once

#include "core/Hooks.h"

// The card window's appointment buttons, over the calendar's hooks (Hooks::showCalendar and
// Hooks::editAppointment, set by the calendar). While they are unset "Νέα Συνάντηση" and
// "Διόρθωση Συνάντησης" stay disabled.
namespace CalendarHooks {

[[nodiscard]] inline bool hasCalendar()
{
    return Hooks::showCalendar.isSet();
}

[[nodiscard]] inline bool hasAppointmentEditor()
{
    return Hooks::editAppointment.isSet();
}

// Do nothing while unset.
inline void showCalendar()
{
    Hooks::showCalendar();
}

inline void editAppointment(qint64 aa)
{
    Hooks::editAppointment(aa);
}

} // namespace CalendarHooks
