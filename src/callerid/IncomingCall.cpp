#include "callerid/IncomingCall.h"

#include "callerid/frmCalls.h"
#include "kit/ChildWindow.h"

#include <QHash>
#include <QPointer>

namespace IncomingCall {

namespace {

int g_callCount = 0;
// Open call windows by their number; a closed window leaves the table.
QHash<int, QPointer<frmCalls>> g_callForms;

} // namespace

void PblFindNumber(const QString &number)
{
    const int n = ++g_callCount;
    auto *w = new frmCalls(n);
    g_callForms.insert(n, w);
    QObject::connect(w, &QObject::destroyed, [n] { g_callForms.remove(n); });
    ChildWindow::show(w);
    w->FindNumber(number);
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
