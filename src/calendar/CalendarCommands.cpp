#include "calendar/CalendarCommands.h"

#include "calendar/frmAlarm.h"
#include "calendar/frmCalend.h"
#include "calendar/frmDate.h"
#include "calendar/frmDatesShow.h"
#include "calendar/frmNameDay.h"
#include "calendar/frmThinksToDoShow.h"
#include "calendar/frmTodayShow.h"
#include "platform/UiServices.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"

namespace CalendarCommands {

void registerCommands()
{
    Hooks::editAppointment.set([](qint64 aa) {
        // An open calendar shows the day again once the editor has saved.
        if (frmDate::openEdit(aa) && frmCalend::instance())
            frmCalend::instance()->watchEditor(false);
    });
    Hooks::command.set(QStringLiteral("mnuCalendar"), [](MDIMain &) { frmCalend::showFromMenu(); });
    Hooks::showCalendar.set(frmCalend::showForCard);
    // The calendar's pop-up menu acts on the row last right-clicked there.
    Hooks::command.set(QStringLiteral("mnuChangeDate"), [](MDIMain &) {
        if (frmCalend *w = frmCalend::instance())
            w->mnuChangeDate_Click();
    });
    Hooks::command.set(QStringLiteral("MnuDelDate"), [](MDIMain &) {
        if (frmCalend *w = frmCalend::instance())
            w->MnuDelDate_Click();
    });
    // The to-dos, and the two windows of the day (also at start-up, as their settings say).
    const auto add = [](const char *name, void (*run)()) {
        Hooks::command.set(QString::fromLatin1(name), [run](MDIMain &) { run(); });
    };
    add("mnuThinksShow", [] { frmThinksToDoShow::bringForward(); });
    add("mnuToday", [] { frmTodayShow::bringForward(); });
    add("mnuNameDay", [] { frmNameDay::bringForward(); });
    add("frmTodayShow", [] { frmTodayShow::bringForward(); });
    add("frmNameDay", [] { frmNameDay::bringForward(); });

    // Without a calendar to pick the day in, a card's new appointment starts today at the next
    // half hour; the editor's date changes on a double-click.
    Hooks::newAppointment.set([](qint64 code, const QString &contact) {
        const QDateTime now = ui().now();
        const QTime t = now.time();
        const int next = qMin(47, (t.hour() * 60 + t.minute()) / 30 + 1);
        frmDate::openNew(code, contact, now.date(), QTime(next / 2, next % 2 ? 30 : 0));
    });
    Hooks::command.set(QStringLiteral("mnuDatesShow"),
                       [](MDIMain &) { frmDatesShow::bringForward(); });
    Hooks::command.set(QStringLiteral("frmAlarm"), [](MDIMain &main) { frmAlarm::load(main); });
    Hooks::command.set(QStringLiteral("mnuAlarm"), [](MDIMain &) { frmAlarm::showForSound(); });
}

} // namespace CalendarCommands
