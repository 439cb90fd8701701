#include "kit/BigListWindow.h"

#include <QCloseEvent>
#include <QModelIndex>
#include <QTimer>
#include <utility>

ListWindowBase::ListWindowBase()
    : m_fill(
          this, [this] { load(); }, [this] { breakOff(); })
{
}

qint64 ListWindowBase::rowCode(const QModelIndex &index)
{
    return index.isValid() ? index.siblingAtColumn(0).data(ListKit::Model::CodeRole).toLongLong()
                           : 0;
}

void ListWindowBase::fill()
{
    m_fill.fill();
    if (m_whenFilled)
        takeWaiting();
}

void ListWindowBase::whenFilled(std::function<void()> then)
{
    if (!m_fill.guard().filling()) {
        then();
        return;
    }
    m_whenFilled = std::move(then);
}

void ListWindowBase::takeWaiting()
{
    // At a turn of its own, out of the fill's stack; a fill started by then takes it at its end.
    QTimer::singleShot(0, this, [this] {
        if (!m_whenFilled || m_fill.guard().filling())
            return;
        const auto then = std::exchange(m_whenFilled, {});
        if (isVisible())
            then();
    });
}

void ListWindowBase::sortBy(int column)
{
    Q_UNUSED(column);
    fill();
}

void ListWindowBase::closeEvent(QCloseEvent *event)
{
    // Never closed under a running fill: it stops, and the window closes once it has.
    if (!m_fill.mayClose()) {
        event->ignore();
        return;
    }
    if (m_list)
        m_list->saveWidths();
    QWidget::closeEvent(event);
}
