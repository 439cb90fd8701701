#pragma once

#include "session/Hook.h"
#include "session/HookTable.h"

#include <QString>

class MDIMain;
class QWidget;

// Window-to-window calls, all in one place. A window often has to open or tell a window of a
// subsystem that it may not include (the library order runs the other way, or that window is
// built later). Every such call is a named, typed hook here:
//  - the subsystem that owns the window sets it in its registerCommands(), which main() runs;
//  - the other windows call it, and grey what they cannot reach while it is unset (isSet());
//  - unset, a call does nothing and gives an empty value.
// A new window adds its hook below, sets it in its subsystem's registerCommands() and is
// called by name; its menu items go into `command`. Tests set what they need and call reset().
namespace Hooks {

// ---- the main window ----
// Menu items by object name ("mnuCards", "mnuNewCategory", ...): an item with a command is
// enabled when the main window loads, one without stays disabled. Also the start-up hooks
// "frmTodayShow", "frmNameDay" and "frmAlarm" (loads the reminder window hidden).
extern HookTable<void(MDIMain &)> command;

// ---- the card window (set by the cards) ----
// Shows the card on the first tab, loading the window when needed; with edit the card is then
// opened for editing (as the user's rights allow).
extern Hook<void(qint64 code, bool edit)> showCardInWindow;
// Shows the card on show again, with its picture when asked (after a movement was saved).
extern Hook<void(bool picture)> reshowCard;
// Refills the open card window's category and list fields.
extern Hook<void()> refillCardLists;
// A card is being added or edited and not saved yet (maintenance asks before closing it).
extern Hook<bool()> cardWorkPending;

// ---- the search picker (its openers hand it what a pick does) ----
// Prints an order ticket without a card ("Εκτύπωση", F8), given the search box's text.
extern Hook<void(const QString &searchText)> pickerTicket;
// After the main window's first paint: a quick look at the search picker's indexes, the user
// told when another program left them out of order (set by the cards).
extern Hook<void()> checkPickerIndexes;
// At the program's start, once the start-up windows have filled and the program is idle: builds
// unseen what the first open of a window would otherwise build while the user waits (set by the
// cards: the card window).
extern Hook<void()> warmUp;

// ---- the calendar ----
// Shows the calendar for a new appointment of that card (its code and the contact's name).
extern Hook<void(qint64 code, const QString &contact)> showCalendar;
// Brings the appointment editor forward on the appointment with that key.
extern Hook<void(qint64 aa)> editAppointment;
// A new appointment of that card (0 for none) in the editor, where no calendar picks the day.
extern Hook<void(qint64 code, const QString &contact)> newAppointment;
// Refills the open card window's list of appointments (set by the cards).
extern Hook<void()> refillCardAppointments;

// ---- the caller ID ----
// A caller's number as a caller-ID line received it ("ΑΠΟΚΡΥΨΗ" when withheld): identifies
// the caller, logs the call and opens its call window.
extern Hook<void(const QString &number)> incomingCall;

// ---- the modem dialler ----
// Dials a card's telephone through the modem, with the dialling prefix (the card dialler).
extern Hook<void(const QString &number)> dialNumber;

// Clears every hook.
void reset();

} // namespace Hooks
