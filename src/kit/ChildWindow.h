#pragma once

#include "platform/UiServices.h"

#include <QRect>
#include <QString>
#include <functional>

#include <QList>

class QMdiArea;
class QMdiSubWindow;
class QMetaObject;
class QWidget;

// The child windows of the main window, one way for all of them.
//
// A new child window:
//   1. In its constructor it names itself after its class and sets its fixed size; when it
//      keeps its place it calls
//          ChildWindow::keepPlace(this, {QStringLiteral("FooLeft"), QStringLiteral("FooTop")});
//      (keepCentred() for one that opens in the middle instead).
//   2. Its menu command (or static opener) is
//          ChildWindow::open<frmFoo>([] { return new frmFoo; });
//      which brings the open one forward or shows a new one once; pass Frame::Minimizable for a
//      minimise button and a `shown` step for what must run once the new window is up.
//   3. Its own "Έξοδος"/save buttons close it with ChildWindow::close(this), frame and all.
// Without a main window (tests) the window stands on its own as a top-level window.
// Example: session/frmFixFiles.
namespace ChildWindow {

// Two keys of section "Settings" holding the frame's left and top in twips.
struct Place
{
    QString leftKey;
    QString topKey;
    int defaultLeft = 1000;
    int defaultTop = 0;
};

enum class Frame { Fixed, Minimizable };

// Moves the window to its stored place (at once when it is in its frame already, else when it
// is first shown) and stores the place when it closes, unless it is minimised then.
void keepPlace(QWidget *window, const Place &place);
// The rectangle moved into area, and shrunk where it is larger: a place stored on another
// screen, or typed into the settings, never puts a window out of reach.
[[nodiscard]] QRect fitInside(QRect rect, const QRect &area);
// The screen area a top-level window at rect belongs to (the primary screen's when none).
[[nodiscard]] QRect screenArea(const QRect &rect);

// Places the window once, when first shown, centred in the main window's area and aboveTwips
// higher; it keeps no place.
void keepCentred(QWidget *window, int aboveTwips = 0);

// The main window's area, where every child window lives; set by the main window (nullptr when
// it goes).
void setArea(QMdiArea *area);
// The main window, which owns the free windows (the print window, a report's preview): their
// own top-level windows, which the window manager keeps above it and shows in front even where
// it keeps new windows from taking the front; nullptr without a main window.
[[nodiscard]] QWidget *owner();
// Adds the window to the area once, hidden, and gives its frame; nullptr without an area.
QMdiSubWindow *add(QWidget *window);
// Loaded child windows, oldest first.
[[nodiscard]] QList<QWidget *> windows();

// Adds the window to the main window (once) and shows it in front; closing deletes it.
void show(QWidget *window, Frame frame = Frame::Fixed);
// Shows a window that came on its own (a reminder, a call) in front without taking the
// keyboard: the window in use and the box the user types in keep it. raiseAside() reaches it.
// A user who is elsewhere (the main window minimised, hidden or behind another program) is
// told with title and text the desktop's way (UiServices::attention).
void showAside(QWidget *window, const QString &title, const QString &text);
// The control a window shown aside gives the focus when the user reaches it; at once when the
// window is the one in use.
void focusOnArrival(QWidget *window, QWidget *control);
// Brings forward the newest window shown aside that is still shown (each call the one before);
// false when there is none.
bool raiseAside();
// Brings a window that is already shown to the front, restoring it when minimised. A window
// waiting for another (waitFor) brings that one instead: a disabled window in front would leave
// the user nothing to click.
void raise(QWidget *window);
// The window stays disabled until `blocker` (the editor it opened) is gone; then it is enabled
// again and, when the blocker was the window in use, comes to the front.
void waitFor(QWidget *window, QWidget *blocker);
// Closes the window together with its MDI frame; false when the window refused.
bool close(QWidget *window);
// A window holding what the user typed: every way of closing it (its own exit, Ctrl+W, Escape,
// the frame's close button, the main window's exit) first asks, when unsaved() says so,
// whether to save: Yes runs save(), which keeps the window open when it returns false (a field
// refused, a failed write: said there); No closes it without saving; Cancel keeps it as it is.
// save() stores the work and refreshes what shows it, but leaves the closing to the close.
void askBeforeClosing(QWidget *window, std::function<bool()> unsaved, std::function<bool()> save);
// The question askBeforeClosing asks (Yes, No, Cancel), for a dialog that asks it itself.
MsgAnswer askToSave(const QString &title);
// A dialog's Escape or exit with changed work: asks (askToSave); Yes runs save(), which closes
// the dialog when it stores. True when the dialog may go unsaved (No).
bool dialogMayGo(const QString &title, const std::function<void()> &save);
// Escape closes the window as its own Cancel or exit does (a window holding unsaved work asks
// first, askBeforeClosing). Every child window gets it from show(); a free window (the print
// window) asks for it itself.
void closesOnEscape(QWidget *window);
// Ctrl+W closes a free window as its frame's close button does, as it closes a child window.
void closesOnCtrlW(QWidget *window);
// A single-instance window its opener has just filled: brought to the front when it was open
// already, else shown. A failed fill (filled false) closes it instead, or deletes it unseen when
// it is new. Returns filled.
bool showFilled(QWidget *window, bool wasOpen, bool filled);
// The frame that carries the window: its MDI sub-window, or the window itself.
[[nodiscard]] QWidget *frame(QWidget *window);

// The loaded window of that class, or nullptr.
[[nodiscard]] QWidget *find(const QMetaObject &type);
template<class W> [[nodiscard]] W *find()
{
    return static_cast<W *>(find(W::staticMetaObject));
}

// Single instance: the loaded window of class W brought forward, or a new one from make()
// shown; `shown` then runs once on the new window.
template<class W>
W *open(const std::function<W *()> &make, Frame frame = Frame::Fixed,
        const std::function<void(W *)> &shown = {})
{
    if (W *w = find<W>()) {
        raise(w);
        return w;
    }
    W *w = make();
    show(w, frame);
    if (shown)
        shown(w);
    return w;
}

} // namespace ChildWindow
