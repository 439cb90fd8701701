#include "callerid/CallerId.h"

#include "callerid/CallLogTicket.h"
#include "callerid/IncomingCall.h"
#include "callerid/frmCalls.h"
#include "callerid/frmFixaa.h"
#include "core/Hooks.h"
#include "core/MainMod.h"

namespace CallerId {

void registerCommands()
{
    Hooks::command.set(QStringLiteral("mnuPizza"), [](MDIMain &) { frmFixaa::showWindow(); });
    Hooks::pickerTicket.set(&CallLogTicket::printWithoutCard);

    // The call windows: the log from the menu, a window for each call, and the
    // log's pop-up, which acts on the window that raised it.
    Hooks::command.set(QStringLiteral("mnuCalls"), [](MDIMain &) { frmCalls::showCallLog(); });
    Hooks::incomingCall.set(&IncomingCall::PblFindNumber);
    Hooks::command.set(QStringLiteral("mnuSelect"), [](MDIMain &) {
        if (frmCalls *w = frmCalls::popupWindow())
            w->mnuSelect_Click();
    });
    Hooks::command.set(QStringLiteral("mnuNew"), [](MDIMain &) {
        if (frmCalls *w = frmCalls::popupWindow())
            w->mnuNew_Click();
    });
    const QString fromCalls = QStringLiteral("frmCalls");
    Hooks::pickerWindow.set(
        fromCalls, []() -> QWidget * { return IncomingCall::callWindow(MainMod::gFindFromId); });
    Hooks::pickerPick.set(fromCalls, [](const Hooks::CardPick &pick) {
        if (frmCalls *w = IncomingCall::callWindow(MainMod::gFindFromId))
            w->pickedInPicker(pick);
    });
    Hooks::pickerWindow.set(QStringLiteral("frmCalls2"),
                            []() -> QWidget * { return frmCalls::pickerOpener(); });
}

} // namespace CallerId
