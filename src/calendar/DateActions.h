#pragma once

#include <QDate>
#include <QtGlobal>

#include <optional>

// The calendar's pop-up actions on one appointment: move it to another day, delete it. Each
// asks the user, acts, and says whether the appointment changed.
namespace DateActions {

// Asks for an appointment's new day, offering `shown`; a text that reads as no date is said
// (the form wanted) and asked again, as typed. No value when the user cancels.
std::optional<QDate> askDay(const QDate &shown);
// Asks for the new day (askDay); only the day changes. A cancel changes nothing.
bool changeDate(qint64 aa);
bool deleteAppointment(qint64 aa);

} // namespace DateActions
