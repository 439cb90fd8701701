#include "kit/BigListWindow.h"

#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTreeView>
#include <utility>

ListWindowBase::ListWindowBase(QString widthsSection)
    : m_widthsSection(std::move(widthsSection))
{
}

qint64 ListWindowBase::rowCode(const QModelIndex &index)
{
    return index.isValid() ? index.siblingAtColumn(0).data(ListKit::Model::CodeRole).toLongLong()
                           : 0;
}

QTreeView *ListWindowBase::makeList(ListKit::Model *model, const QString &name, int left, int top,
                                    int width, int height, const FormKit::ListLook &look)
{
    m_model = model;
    m_view = FormKit::list(new QTreeView(this), name, left, top, width, height, look);
    m_view->setModel(model);
    QHeaderView *header = m_view->header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    const QList<ListKit::Header> &columns = model->columns();
    for (int i = 0; i < columns.size(); ++i)
        m_view->setColumnWidth(
            i, Twips::toPx(Settings::getInt(m_widthsSection, columns.at(i).key,
                                            ListKit::defaultTwips(columns.at(i), m_view->font()))));
    // By the column's own index, wherever the user dragged it.
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) { sortBy(logical); });
    return m_view;
}

void ListWindowBase::sortBy(int column)
{
    Q_UNUSED(column);
    fill();
}

void ListWindowBase::fill()
{
    if (!m_fill.begin()) {
        breakOff();
        return;
    }
    // A new fill is read from its first row: the place scrolled to in the old rows means
    // nothing in the new ones (and would open the list partway down).
    m_view->scrollToTop();
    load();
    ThreadedFill::follow(m_fill, this, [this] { fill(); });
}

void ListWindowBase::saveWidths()
{
    // By key, wherever the user dragged the column.
    const QList<ListKit::Header> &columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i)
        Settings::set(m_widthsSection, columns.at(i).key, Twips::fromPx(m_view->columnWidth(i)));
}

void ListWindowBase::closeEvent(QCloseEvent *event)
{
    // Never closed under a running fill: it stops, and the window closes once it has.
    if (!m_fill.mayClose()) {
        breakOff();
        event->ignore();
        return;
    }
    saveWidths();
    QWidget::closeEvent(event);
}
