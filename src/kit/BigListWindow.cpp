#include "kit/BigListWindow.h"

#include <QCloseEvent>
#include <QModelIndex>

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
