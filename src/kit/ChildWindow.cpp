#include "kit/ChildWindow.h"

#include "kit/FormKit.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>

#include <memory>

namespace ChildWindow {

namespace {

const QString kSection = QStringLiteral("Settings");
// Set on a window once show() has shown it.
const char *const kShownProperty = "kordalinShown";
// Set on a window that Escape closes.
const char *const kEscapeCloses = "kordalinEscapeCloses";

// The main window's area; none while no main window is loaded (tests).
QPointer<QMdiArea> g_area;

QMdiSubWindow *frameOf(const QWidget *window)
{
    return window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
}

// The rectangle moved into area as far as its size allows; a larger one keeps its top left
// corner in view.
QRect movedInside(QRect rect, const QRect &area)
{
    rect.moveLeft(qMax(area.left(), qMin(rect.left(), area.right() + 1 - rect.width())));
    rect.moveTop(qMax(area.top(), qMin(rect.top(), area.bottom() + 1 - rect.height())));
    return rect;
}

// Moves a window that would open partly off its area (the main window's, or the screen for
// one standing alone) back in, as far as its size allows; its top left corner stays in view.
void keepWhole(QWidget *f)
{
    const QRect r = f->isWindow() ? f->frameGeometry() : f->geometry();
    QRect area = f->isWindow() ? f->screen()->availableGeometry()
                               : QRect(QPoint(0, 0), f->parentWidget()->size());
    // A window taller (wider) than the main window's area brings in its scroll bar, which
    // takes its width (height) from the area.
    auto *mdi =
        f->isWindow() ? nullptr : qobject_cast<QMdiArea *>(f->parentWidget()->parentWidget());
    if (mdi) {
        const int bar = mdi->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mdi);
        if (r.height() > area.height() && !mdi->verticalScrollBar()->isVisible())
            area.setWidth(area.width() - bar);
        if (r.width() > area.width() && !mdi->horizontalScrollBar()->isVisible())
            area.setHeight(area.height() - bar);
    }
    const QPoint shift = movedInside(r, area).topLeft() - r.topLeft();
    if (!shift.isNull())
        f->move(f->pos() + shift);
}

// A window larger than the main window's area makes the main window grow to hold it, as far as
// the screen allows; the main window keeps its size otherwise.
void makeRoom(QMdiSubWindow *sub)
{
    QMdiArea *area = sub->mdiArea();
    QWidget *main = area ? area->window() : nullptr;
    if (!main || !main->isVisible() || main->isMaximized() || main->isFullScreen())
        return;
    // The area's room without the scroll bars the window brings in while it does not fit.
    const QSize room = area->maximumViewportSize();
    QSize more(qMax(0, sub->width() - room.width()), qMax(0, sub->height() - room.height()));
    if (more.isNull())
        return;
    const QRect screen = main->screen()->availableGeometry();
    const QSize frame = main->frameGeometry().size() - main->size();
    const QSize most = screen.size() - frame;
    // A way the screen cannot hold keeps its scroll bar, which takes room the other way.
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    if (main->height() + more.height() > most.height())
        more.rwidth() += bar;
    if (main->width() + more.width() > most.width())
        more.rheight() += bar;
    const QSize grown = (main->size() + more).boundedTo(most).expandedTo(main->size());
    if (grown == main->size())
        return;
    main->resize(grown);
    // Moved back onto the screen where growing took it past the edge.
    const QRect now(main->frameGeometry().topLeft(), grown + frame);
    main->move(main->pos() + fitInside(now, screen).topLeft() - now.topLeft());
    if (main->layout())
        main->layout()->activate();
}

// Sits on the window: its first show places it, its close may store the place.
class Placer : public QObject
{
public:
    Placer(QWidget *window, std::function<void()> place, std::function<void()> store = {})
        : QObject(window)
        , m_window(window)
        , m_place(std::move(place))
        , m_store(std::move(store))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::Show && !m_placed) {
                m_placed = true;
                m_place();
                // Whole in the area as it is now; show() keeps it whole again once the main
                // window has made room, which on some platforms arrives only later.
                keepWhole(frame(m_window));
            } else if (event->type() == QEvent::Close && m_store) {
                m_store();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    std::function<void()> m_place;
    std::function<void()> m_store;
    bool m_placed = false;
};

// The window in front takes the keyboard too: one activated while it was still hidden (while
// it loaded) gave the focus to none of its boxes, and the window behind kept it.
// The property naming the control a window shown aside gives the focus when first reached.
const char *const kArrivalProperty = "kordalinFocusOnArrival";

void takeFocus(QWidget *frame, QWidget *window)
{
    const QWidget *now = QApplication::focusWidget();
    if (now && (now == frame || frame->isAncestorOf(now)))
        return;
    const auto takes = [window](const QWidget *w) {
        return w && window->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
               (w->focusPolicy() & Qt::TabFocus);
    };
    QWidget *target = window->property(kArrivalProperty).value<QPointer<QWidget>>();
    window->setProperty(kArrivalProperty, QVariant());
    if (!takes(target))
        target = window->focusWidget();
    for (QWidget *w = window->nextInFocusChain(); !takes(target) && w && w != window;
         w = w->nextInFocusChain())
        target = w;
    (takes(target) ? target : frame)->setFocus(Qt::ActiveWindowFocusReason);
}

// Windows waiting for the window that disabled them.
QHash<const QWidget *, QPointer<QWidget>> g_waiting;

bool inUse(const QWidget *window)
{
    if (QMdiSubWindow *sub = frameOf(window))
        return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
    return QApplication::activeWindow() == window;
}

// Sits on the blocker: notes whether it was the window in use when it closed.
class Blocker : public QObject
{
public:
    Blocker(QWidget *blocker, std::shared_ptr<bool> wasInUse)
        : QObject(blocker)
        , m_blocker(blocker)
        , m_wasInUse(std::move(wasInUse))
    {
        blocker->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_blocker && event->type() == QEvent::Close)
            *m_wasInUse = inUse(m_blocker);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_blocker;
    std::shared_ptr<bool> m_wasInUse;
};

// raise() without noting the window in use as the one to come back to: for a window coming
// back itself.
void bringBack(QWidget *window);

// The window that was in use when each window was last shown or brought forward.
QHash<const QWidget *, QPointer<QWidget>> g_opener;

QWidget *windowInUse()
{
    if (g_area)
        return g_area->activeSubWindow() ? g_area->activeSubWindow()->widget() : nullptr;
    return QApplication::activeWindow();
}

// Notes the window in use as the one to come back to when `window` closes.
void noteOpener(QWidget *window)
{
    QWidget *before = windowInUse();
    if (before && before != window)
        g_opener.insert(window, before);
}

// Closing a window that is in use brings back the one it was opened from (unless that one waits
// for it, which waitFor() sees to), once the area has made its own choice.
class Returner : public QObject
{
public:
    explicit Returner(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
        QObject::connect(window, &QObject::destroyed, [window] { g_opener.remove(window); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Close && inUse(m_window)) {
            const QPointer<QWidget> closing = m_window;
            const QWidget *key = m_window;
            const QPointer<QWidget> opener = g_opener.value(m_window);
            QMetaObject::invokeMethod(
                qApp,
                [closing, key, opener] {
                    // A close the window refused leaves it in use.
                    if ((closing && frame(closing)->isVisible()) || !opener)
                        return;
                    if (frame(opener)->isVisible() && frame(opener)->isEnabled() &&
                        g_waiting.value(opener) != key)
                        bringBack(opener);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

// Sits on a window with typed work: a close is asked about first.
class CloseGuard : public QObject
{
public:
    CloseGuard(QWidget *window, std::function<bool()> unsaved, std::function<bool()> save)
        : QObject(window)
        , m_window(window)
        , m_unsaved(std::move(unsaved))
        , m_save(std::move(save))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::Close || m_asking || !m_unsaved())
            return QObject::eventFilter(watched, event);
        m_asking = true;
        const MsgAnswer answer = askToSave(m_window->windowTitle());
        const bool close =
            answer == MsgAnswer::No || (answer == MsgAnswer::Yes && m_save && m_save());
        m_asking = false;
        if (close)
            return QObject::eventFilter(watched, event);
        event->ignore();
        return true;
    }

private:
    QWidget *m_window;
    std::function<bool()> m_unsaved;
    std::function<bool()> m_save;
    bool m_asking = false;
};

// Sits on a window: an Escape no control of it took closes it.
class EscapeCloses : public QObject
{
public:
    explicit EscapeCloses(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
            static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            // Closed once the key is over: the window may go with it.
            const QPointer<QWidget> window = m_window;
            QMetaObject::invokeMethod(
                m_window,
                [window] {
                    if (window && window->isVisible() && window->isEnabled())
                        ChildWindow::close(window);
                },
                Qt::QueuedConnection);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

} // namespace

MsgAnswer askToSave(const QString &title)
{
    return Ui::msg(QStringLiteral("Τα στοιχεία που γράψατε δεν έχουν αποθηκευτεί.\n\n"
                                  "Να αποθηκευτούν πριν κλείσει το παράθυρο;"),
                   MsgButtons::YesNoCancel, MsgIcon::Question, title);
}

bool dialogMayGo(const QString &title, const std::function<void()> &save)
{
    switch (askToSave(title)) {
    case MsgAnswer::Yes:
        save();
        return false;
    case MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

void askBeforeClosing(QWidget *window, std::function<bool()> unsaved, std::function<bool()> save)
{
    new CloseGuard(window, std::move(unsaved), std::move(save));
}

void closesOnEscape(QWidget *window)
{
    if (window->property(kEscapeCloses).toBool())
        return;
    window->setProperty(kEscapeCloses, true);
    new EscapeCloses(window);
}

void closesOnCtrlW(QWidget *window)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), window);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] { window->close(); });
}

QRect fitInside(QRect rect, const QRect &area)
{
    if (area.isEmpty())
        return rect;
    rect.setSize(rect.size().boundedTo(area.size()));
    return movedInside(rect, area);
}

QRect screenArea(const QRect &rect)
{
    QScreen *screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void keepPlace(QWidget *window, const Place &place)
{
    const auto moveToStored = [window, place] {
        QWidget *f = frame(window);
        const QRect stored(
            QPoint(Twips::toPx(Settings::getInt(kSection, place.leftKey, place.defaultLeft)),
                   Twips::toPx(Settings::getInt(kSection, place.topKey, place.defaultTop))),
            f->size());
        const QWidget *area = f->parentWidget();
        const QRect within = area ? QRect(QPoint(0, 0), area->size()) : screenArea(stored);
        // A window may overhang its area, as the user left it, but its title bar stays within
        // reach, whatever the settings file says.
        const QSize reach = QSize(100, 30).boundedTo(f->size());
        const QRect bar = fitInside(QRect(stored.topLeft(), reach), within);
        f->move(bar.topLeft());
    };
    // A window already in its frame, or standing alone, moves at once: one that loads before
    // it shows (the card window) already stands where it will show.
    if (frameOf(window) || !window->parentWidget())
        moveToStored();
    new Placer(window, moveToStored, [window, place] {
        const QWidget *f = frame(window);
        if (f->isMinimized())
            return;
        Settings::set(kSection, place.leftKey, Twips::fromPx(f->x()));
        Settings::set(kSection, place.topKey, Twips::fromPx(f->y()));
    });
}

void keepCentred(QWidget *window, int aboveTwips)
{
    new Placer(window, [window, aboveTwips] {
        QMdiSubWindow *sub = frameOf(window);
        if (!sub || !sub->parentWidget())
            return;
        const QSize area = sub->parentWidget()->size();
        QPoint at = sub->pos();
        if (area.width() > sub->width())
            at.setX((area.width() - sub->width()) / 2);
        at.setY(qMax(0, (area.height() - sub->height()) / 2 - Twips::toPx(aboveTwips)));
        sub->move(at);
    });
}

void setArea(QMdiArea *area)
{
    g_area = area;
}

QWidget *owner()
{
    return g_area ? g_area->window() : nullptr;
}

QMdiSubWindow *add(QWidget *window)
{
    if (QMdiSubWindow *sub = frameOf(window))
        return sub;
    if (!g_area)
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A window of fixed size gets a frame without minimise and maximise buttons.
    const bool fixed = window->minimumSize() == window->maximumSize();
    QMdiSubWindow *sub = g_area->addSubWindow(
        window, fixed ? Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                      : Qt::WindowFlags());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window that closes itself takes its frame with it; the frame is pruned once the
    // window is gone (not from inside the window's own destruction).
    QMdiArea *area = g_area;
    QObject::connect(window, &QObject::destroyed, area, [area] {
        QMetaObject::invokeMethod(
            area,
            [area] {
                for (QMdiSubWindow *s : area->subWindowList())
                    if (!s->widget())
                        s->deleteLater();
            },
            Qt::QueuedConnection);
    });
    sub->hide();
    return sub;
}

namespace {

// Windows shown aside, oldest first, for the key that reaches them.
QList<QPointer<QWidget>> g_aside;

// What every child window gets before its first show; true at that first show.
bool prepare(QWidget *window)
{
    // Captions that do not fit take the free room beside them, once, before the first show.
    const bool first = !window->property(kShownProperty).toBool();
    if (first) {
        window->setProperty(kShownProperty, true);
        FormKit::mnemonics(window);
        FormKit::growToFit(window);
        new Returner(window);
        closesOnEscape(window);
        TypedBoxes::ctrlTabMoves(window);
        // A toolbar's buttons are actions the keyboard reaches too.
        for (QToolBar *bar : window->findChildren<QToolBar *>())
            for (QAction *a : bar->actions())
                if (QWidget *b = bar->widgetForAction(a); b && !a->isSeparator())
                    FormKit::reachedByKeys(b);
    }
    return first;
}

// Shows the window in its frame, in front; a first show makes room and keeps it whole.
void showInFront(QWidget *window, QMdiSubWindow *sub, bool first)
{
    window->show();
    sub->show();
    if (first) {
        makeRoom(sub);
        keepWhole(sub);
    }
    sub->raise();
}

} // namespace

void showAside(QWidget *window, const QString &title, const QString &text)
{
    const bool first = prepare(window);
    g_aside.removeAll(window);
    g_aside.append(window);
    QWidget *typing = QApplication::focusWidget();
    // The area may hand the focus to the new window and back: the box keeps its text as it was.
    const TypedBoxes::FocusReturn back(typing);
    if (g_area) {
        QMdiSubWindow *inUse = g_area->activeSubWindow();
        QMdiSubWindow *sub = frameOf(window);
        if (!sub)
            sub = add(window);
        sub->setAttribute(Qt::WA_ShowWithoutActivating);
        showInFront(window, sub, first);
        // The area makes a window it shows the active one; the one in use stays so.
        if (inUse && g_area->activeSubWindow() != inUse)
            g_area->setActiveSubWindow(inUse);
    } else {
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        if (first)
            keepWhole(window);
    }
    if (typing && QApplication::focusWidget() != typing)
        typing->setFocus(Qt::OtherFocusReason);
    // A user who is elsewhere hears of it the desktop's way.
    const QWidget *top = g_area ? g_area->window() : window;
    if (!top->isVisible() || top->isMinimized() || !top->isActiveWindow())
        ui().attention(window, title, text);
}

void focusOnArrival(QWidget *window, QWidget *control)
{
    if (inUse(window))
        control->setFocus(Qt::OtherFocusReason);
    else
        window->setProperty(kArrivalProperty, QVariant::fromValue(QPointer<QWidget>(control)));
}

bool raiseAside()
{
    while (!g_aside.isEmpty()) {
        QPointer<QWidget> w = g_aside.takeLast();
        if (w && w->isVisible() && frame(w)->isVisible()) {
            raise(w);
            return true;
        }
    }
    return false;
}

void show(QWidget *window, Frame frame)
{
    const bool first = prepare(window);
    noteOpener(window);
    if (g_area) {
        QMdiSubWindow *sub = frameOf(window);
        // The frame gets its buttons while it is still hidden; changing them later hides it.
        if (!sub) {
            sub = add(window);
            if (frame == Frame::Minimizable)
                sub->setWindowFlags(sub->windowFlags() | Qt::WindowMinimizeButtonHint);
        }
        showInFront(window, sub, first);
        g_area->setActiveSubWindow(sub);
        takeFocus(sub, window);
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    if (first)
        keepWhole(window);
    raise(window);
}

QList<QWidget *> windows()
{
    QList<QWidget *> out;
    if (!g_area)
        return out;
    for (QMdiSubWindow *sub : g_area->subWindowList(QMdiArea::CreationOrder))
        if (sub->widget())
            out.append(sub->widget());
    return out;
}

void waitFor(QWidget *window, QWidget *blocker)
{
    frame(window)->setEnabled(false);
    if (g_waiting.value(window) == blocker)
        return;
    g_waiting.insert(window, blocker);
    auto wasInUse = std::make_shared<bool>(false);
    new Blocker(blocker, wasInUse);
    const QPointer<QWidget> waiting = window;
    QObject::connect(blocker, &QObject::destroyed, frame(window), [waiting, wasInUse] {
        if (!waiting)
            return;
        if (!g_waiting.value(waiting))
            g_waiting.remove(waiting);
        frame(waiting)->setEnabled(true);
        // Back to the window the editor was opened from, rather than whichever the area
        // picked when the editor went.
        if (*wasInUse && frame(waiting)->isVisible())
            bringBack(waiting);
    });
    QObject::connect(window, &QObject::destroyed, [window] { g_waiting.remove(window); });
}

void raise(QWidget *window)
{
    noteOpener(window);
    bringBack(window);
}

namespace {

void bringBack(QWidget *window)
{
    // A chain of waits ends at the window the user can work in.
    for (int depth = 0; depth < 8 && window; ++depth) {
        QWidget *blocker = g_waiting.value(window);
        // A blocker already closing hands back rather than comes forward.
        if (!blocker || !blocker->isVisible())
            break;
        window = blocker;
    }
    if (QMdiSubWindow *sub = frameOf(window)) {
        if (sub->isMinimized())
            sub->showNormal();
        sub->raise();
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        takeFocus(sub, window);
        return;
    }
    window->raise();
    window->activateWindow();
}

} // namespace

bool showFilled(QWidget *window, bool wasOpen, bool filled)
{
    if (!filled) {
        if (wasOpen)
            close(window);
        else
            delete window;
        return false;
    }
    if (wasOpen)
        raise(window);
    else
        show(window);
    return true;
}

bool close(QWidget *window)
{
    if (QMdiSubWindow *sub = frameOf(window))
        return sub->close();
    return window->close();
}

QWidget *frame(QWidget *window)
{
    if (QMdiSubWindow *sub = frameOf(window))
        return sub;
    return window;
}

namespace {

// A window closed and waiting for its deletion is gone for its openers: it is hidden, and Qt
// took its WA_DeleteOnClose off as it handed it to deleteLater(). (Every child window has
// that attribute from its constructor or from add() and show() on.)
bool closed(const QWidget *w)
{
    return w->isHidden() && !w->testAttribute(Qt::WA_DeleteOnClose);
}

} // namespace

QWidget *find(const QMetaObject &type)
{
    for (QWidget *w : windows())
        if (type.cast(w) && !closed(w))
            return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (type.cast(w) && !closed(w))
            return w;
    return nullptr;
}

} // namespace ChildWindow
