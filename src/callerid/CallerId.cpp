#include "callerid/CallerId.h"

#include "callerid/CallLogTicket.h"
#include "callerid/CallerLine.h"
#include "callerid/IncomingCall.h"
#include "callerid/frmCaller.h"
#include "callerid/frmCaller1.h"
#include "callerid/frmCalls.h"
#include "callerid/frmFixaa.h"
#include "callerid/frmOptions.h"
#include "callerid/frmOptions2.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"

#include "session/MainMod.h"
#include <QAction>
#include <QApplication>

namespace CallerId {

namespace {

// The main window's caller-ID line, made at its first switch-on; it lives (and keeps its port
// open) as long as the main window.
CallerLine *callerLine(MDIMain &main, int line)
{
    const QString name = line == 1 ? QStringLiteral("MSComm1") : QStringLiteral("MSComm2");
    auto *l = main.findChild<CallerLine *>(name, Qt::FindDirectChildrenOnly);
    if (l)
        return l;
    l = new CallerLine(line, &main);
    QAction *item =
        main.menuItem(line == 1 ? QStringLiteral("mnuCallerID") : QStringLiteral("mnuCallerID2"));
    QObject::connect(l, &CallerLine::stateChanged, item, &QAction::setChecked);
    l->setSetupWindow([&main, line] {
        if (line == 1) {
            frmOptions w(&main);
            w.exec();
        } else {
            frmOptions2 w(&main);
            w.exec();
        }
    });
    return l;
}

void switchLine(MDIMain &main, int line)
{
    CallerLine *l = callerLine(main, line);
    l->toggle();
    // The click has already flipped the tick; the line says what it really is.
    main.menuItem(line == 1 ? QStringLiteral("mnuCallerID") : QStringLiteral("mnuCallerID2"))
        ->setChecked(l->isOn());
}

} // namespace

void registerCommands()
{
    Hooks::command.set(QStringLiteral("mnuPizza"), [](MDIMain &) { frmFixaa::showWindow(); });
    Hooks::pickerTicket.set(&CallLogTicket::printWithoutCard);
    Hooks::command.set(QStringLiteral("mnuCallerID"), [](MDIMain &m) { switchLine(m, 1); });
    Hooks::command.set(QStringLiteral("mnuCallerID2"), [](MDIMain &m) { switchLine(m, 2); });
    Hooks::command.set(QStringLiteral("mnuCaller"), [](MDIMain &m) {
        frmCaller1 w(&m);
        w.exec();
    });
    Hooks::dialNumber.set([](const QString &number) {
        frmCaller w(QApplication::activeWindow());
        w.setText1(number);
        w.setCallNow(true);
        w.exec();
    });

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
}

} // namespace CallerId
