/*
 * Keeps the two calendar callbacks in function-local statics, created on first use. The has-
 * functions report whether a callback is set. The show and edit calls do nothing while their
 * callback is unset.
 */
#include "cards/CalendarHooks.h"

namespace CalendarHooks {

namespace {

std::function<void()> &calendar()
{
    static std::function<void()> f;
    return f;
}

std::function<void(qint64)> &editor()
{
    static std::function<void(qint64)> f;
    return f;
}

} // namespace

void setShowCalendar(std::function<void()> show)
{
    calendar() = std::move(show);
}

void setEditAppointment(std::function<void(qint64 aa)> edit)
{
    editor() = std::move(edit);
}

bool hasCalendar()
{
    return bool(calendar());
}

bool hasAppointmentEditor()
{
    return bool(editor());
}

void showCalendar()
{
    if (calendar())
        calendar()();
}

void editAppointment(qint64 aa)
{
    if (editor())
        editor()(aa);
}

} // namespace CalendarHooks
