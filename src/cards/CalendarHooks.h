#pragma once

#include <QtGlobal>
#include <functional>

// The calendar and the appointment editor live in a subsystem that builds on the cards, so
// they tell the card window here how to show them. While nothing is registered the card
// window's "Νέα Συνάντηση" and "Διόρθωση Συνάντησης" stay disabled.
namespace CalendarHooks {

// Shows the calendar for a new appointment of the card in MainMod::gDateCardCode.
void setShowCalendar(std::function<void()> show);
// Brings the appointment editor forward on the appointment with that key.
void setEditAppointment(std::function<void(qint64 aa)> edit);

[[nodiscard]] bool hasCalendar();
[[nodiscard]] bool hasAppointmentEditor();
// Do nothing while nothing is registered.
void showCalendar();
void editAppointment(qint64 aa);

} // namespace CalendarHooks
