#include "callerid/IncomingCall.h"

#include "callerid/frmCalls.h"
#include "kit/ChildWindow.h"

#include <QApplication>
#include <QHash>
#include <QList>
#include <QPointer>

namespace IncomingCall {

namespace {

int g_callCount = 0;
// Open call windows by their number; a closed window leaves the table.
QHash<int, QPointer<frmCalls>> g_callForms;
// Call windows the user has not come to yet, oldest first.
QList<QPointer<frmCalls>> g_unreached;

// A window is reached once the focus has been in it.
void noteReached()
{
    static bool listening = false;
    if (listening)
        return;
    listening = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
        for (qsizetype i = 0; now && i < g_unreached.size(); ++i) {
            if (g_unreached.at(i) && g_unreached.at(i)->isAncestorOf(now)) {
                g_unreached.removeAt(i);
                return;
            }
        }
    });
}

// A burst leaves the newest calls' windows open; older ones nobody came to close, their calls
// kept in every window's log.
void closeUnreachedBeyond(qsizetype kept)
{
    g_unreached.removeAll(nullptr);
    while (g_unreached.size() > kept) {
        QPointer<frmCalls> oldest = g_unreached.takeFirst();
        if (oldest)
            ChildWindow::close(oldest);
    }
}

} // namespace

void PblFindNumber(const QString &number)
{
    noteReached();
    const int n = ++g_callCount;
    auto *w = new frmCalls(n);
    g_callForms.insert(n, w);
    QObject::connect(w, &QObject::destroyed, [n] { g_callForms.remove(n); });
    w->FindNumber(number);
    // The call shows beside the user's work without taking the keyboard.
    ChildWindow::showAside(w, w->windowTitle(), w->number());
    g_unreached.append(w);
    closeUnreachedBeyond(kKeptOpen);
}

frmCalls *callWindow(int id)
{
    if (id == 0)
        return frmCalls::callLog();
    return g_callForms.value(id);
}

int callCount()
{
    return g_callCount;
}

} // namespace IncomingCall
