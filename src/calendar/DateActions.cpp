/*
 * Carries out the calendar's pop-up actions on one appointment: asking for a new day, moving the
 * appointment to it, and deleting it. Both changes go through DatesStore with an owner worked out
 * on each call. A store failure shows an error box and counts as no change.
 */
#include "calendar/DateActions.h"

#include "calendar/AppointmentInput.h"
#include "calendar/DatesStore.h"
#include "platform/GreekLocale.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"

namespace DateActions {

namespace {

// A restricted user is limited to rows under their own name; anyone else gets no owner, so any row
// matches.
DatesStore::Owner owner()
{
    if (MainMod::restrictedUser())
        return MainMod::gUserName;
    return std::nullopt;
}

} // namespace

std::optional<QDate> askDay(const QDate &shown)
{
    QString offered = GreekLocale::date(shown);
    // Repeats until a text parses as a date or the user cancels; the parser is given this year's
    // number.
    for (;;) {
        const auto answer = ui().input(QStringLiteral("Δώστε νέα ημερομηνία"),
                                       QStringLiteral("Αλλαγή Ημερομηνίας Σε συνάντηση"), offered);
        if (!answer)
            return std::nullopt;
        if (const auto day = AppointmentInput::day(*answer, ui().today().year()))
            return day;
        Ui::msg(GreekLocale::typedDateForm(), MsgButtons::Ok, MsgIcon::Exclamation);
        // The rejected text is offered again so that it can be corrected rather than typed from
        // scratch.
        offered = *answer;
    }
}

bool changeDate(qint64 aa)
{
    const auto day = askDay(ui().today());
    if (!day)
        return false;
    const auto moved = DatesStore::moveToDay(MainMod::gConn(), aa, *day, owner());
    if (!moved.ok()) {
        ErrorBox::show(ErrorBox::Situation::Save, moved.error);
        return false;
    }
    // Zero rows affected (the row is gone or belongs to someone else) means no change, even though
    // no error occurred.
    return moved.value.value_or(0) > 0;
}

bool deleteAppointment(qint64 aa)
{
    // Any answer but Yes leaves the row in place.
    if (Ui::msg(QStringLiteral("Να συνεχίσω με διαγραφή της Συνάντησης;"), MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return false;
    const auto removed = DatesStore::remove(MainMod::gConn(), aa, owner());
    if (!removed.ok()) {
        ErrorBox::show(ErrorBox::Situation::Process, removed.error);
        return false;
    }
    return removed.value.value_or(0) > 0;
}

} // namespace DateActions
