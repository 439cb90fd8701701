/*
 * Defines every hook declared in the header, each unset at start. reset() clears them all, so any
 * call then does nothing.
 */
#include "session/Hooks.h"

namespace Hooks {

HookTable<void(MDIMain &)> command;
Hook<void(qint64, bool)> showCardInWindow;
Hook<void(bool)> reshowCard;
Hook<void()> refillCardLists;
Hook<bool()> cardWorkPending;
Hook<void(const QString &)> pickerTicket;
Hook<void()> checkPickerIndexes;
Hook<void()> warmUp;
Hook<void(qint64, const QString &)> showCalendar;
Hook<void(qint64)> editAppointment;
Hook<void(qint64, const QString &)> newAppointment;
Hook<void()> refillCardAppointments;
Hook<void(const QString &)> incomingCall;
Hook<void(const QString &)> dialNumber;

void reset()
{
    // Clearing the table drops every name, so isSet() is false for any menu item afterwards.
    command.reset();
    showCardInWindow.reset();
    reshowCard.reset();
    refillCardLists.reset();
    cardWorkPending.reset();
    pickerTicket.reset();
    checkPickerIndexes.reset();
    warmUp.reset();
    showCalendar.reset();
    editAppointment.reset();
    newAppointment.reset();
    refillCardAppointments.reset();
    incomingCall.reset();
    dialNumber.reset();
}

} // namespace Hooks
