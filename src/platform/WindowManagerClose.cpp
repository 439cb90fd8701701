#include "platform/WindowManagerClose.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace WindowManagerClose {

namespace {

const char *const Hears = "kordalinHearsCloseWhileBlocked";
const char *const LetsThrough = "kordalinLetsCloseThrough";

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, quint16(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t found = reply->atom;
    std::free(reply);
    return found;
}

// The top-level widget whose native window is `id`; none for a window not made yet.
QWidget *topLevelOf(xcb_window_t id)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (const QWindow *window = w->windowHandle();
            window && window->handle() && window->winId() == id)
            return w;
    return nullptr;
}

QWidget *widgetOf(const QWindow *window)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

// The request is a WM_PROTOCOLS client message naming WM_DELETE_WINDOW, sent to the
// top-level window itself (ICCCM 4.2.8.1).
class Filter : public QAbstractNativeEventFilter
{
public:
    explicit Filter(xcb_connection_t *connection)
        : m_protocols(atom(connection, "WM_PROTOCOLS"))
        , m_delete(atom(connection, "WM_DELETE_WINDOW"))
    {
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t" || m_protocols == XCB_ATOM_NONE)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *client = static_cast<const xcb_client_message_event_t *>(message);
        if (client->format != 32 || client->type != m_protocols ||
            client->data.data32[0] != m_delete)
            return false;
        QWidget *target = topLevelOf(client->window);
        if (!target || !target->property(Hears).toBool())
            return false;
        const QWidget *modal = widgetOf(QGuiApplication::modalWindow());
        if (!modal || modal == target || !modal->property(LetsThrough).toBool())
            return false;
        // Closed at the next turn of the events, not inside the reading of the X server's
        // messages: the close may ask a question and wait for its answer.
        QTimer::singleShot(0, target, [target = QPointer<QWidget>(target)] {
            if (target)
                target->close();
        });
        return true;
    }

private:
    xcb_atom_t m_protocols;
    xcb_atom_t m_delete;
};

void install()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    // Lives as long as the program's run.
    qApp->installNativeEventFilter(new Filter(x11->connection()));
}

} // namespace

void hearWhileBlocked(QWidget *window)
{
    window->setProperty(Hears, true);
    install();
}

void letThrough(QWidget *modal)
{
    modal->setProperty(LetsThrough, true);
    install();
}

} // namespace WindowManagerClose
