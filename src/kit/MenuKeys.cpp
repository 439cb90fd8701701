/*
 * Opens a list's context menu from the keyboard. A filter parented to the list catches the Menu
 * key, Shift+F10 and keyboard context-menu events, and hands `open` a point in the viewport: the
 * centre of the current row, or (-1, -1) when there is none.
 */
#include "kit/MenuKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

namespace MenuKeys {

namespace {

class Opener : public QObject
{
public:
    Opener(QAbstractItemView *list, std::function<void(const QPoint &)> open)
        : QObject(list)
        , m_list(list)
        , m_open(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_list)
            return QObject::eventFilter(watched, event);
        bool asked = false;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Only these four modifiers count, so other bits such as the keypad's do not stop the
            // Menu key from matching.
            const Qt::KeyboardModifiers mods =
                key->modifiers() &
                (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            asked = (key->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
                    (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
        } else if (event->type() == QEvent::ContextMenu) {
            asked =
                static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard;
        }
        if (!asked)
            return QObject::eventFilter(watched, event);
        // The system may send both the key and a menu event for one press: one menu.
        if (!QApplication::activePopupWidget())
            m_open(pointOfFocus());
        // Consumed even when a popup is already open, so the view never handles the request
        // itself.
        return true;
    }

private:
    QPoint pointOfFocus() const
    {
        const QModelIndex current = m_list->currentIndex();
        if (!current.isValid())
            return {-1, -1};
        // Scrolled into view first, so the point lies inside the viewport.
        m_list->scrollTo(current);
        return m_list->visualRect(current).center();
    }

    QAbstractItemView *m_list;
    std::function<void(const QPoint &)> m_open;
};

} // namespace

void install(QAbstractItemView *list, std::function<void(const QPoint &viewportPos)> open)
{
    list->installEventFilter(new Opener(list, std::move(open)));
}

} // namespace MenuKeys
