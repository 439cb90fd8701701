#include "kit/ListKit.h"

#include "kit/FormKit.h"
#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QHeaderView>
#include <QTreeView>
#include <array>
#include <optional>
#include <utility>

namespace ListKit {

namespace {

// A long list's later blocks arrive below the rows on screen: the view lays its rows out again
// for them, and would repaint every row it shows, unchanged, at the end of each fill. Rows
// appended past the last one shown move the scroll bar alone.
class GrowingView final : public QTreeView
{
public:
    using QTreeView::QTreeView;

    void doItemsLayout() override
    {
        if (!std::exchange(m_onlyPastView, std::nullopt).value_or(false)) {
            QTreeView::doItemsLayout();
            return;
        }
        // Set as an attribute: setUpdatesEnabled(true) would repaint the whole of each again.
        const std::array<QWidget *, 2> unchanged{viewport(), header()->viewport()};
        for (QWidget *w : unchanged)
            w->setAttribute(Qt::WA_UpdatesDisabled, true);
        QTreeView::doItemsLayout();
        for (QWidget *w : unchanged)
            w->setAttribute(Qt::WA_UpdatesDisabled, false);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QTreeView::paintEvent(event);
        // Laid out by now: the last row on screen, or none while the rows end above the bottom.
        m_lastShown = indexAt(QPoint(0, viewport()->height() - 1)).row();
    }

    void reset() override
    {
        m_onlyPastView.reset();
        m_lastShown = -1;
        QTreeView::reset();
    }

    void rowsInserted(const QModelIndex &parent, int start, int end) override
    {
        // Every block since the last layout must have come below the screen, told from the last
        // paint, not by laying the rows out here: a long list's layout belongs to a turn of its
        // own.
        m_onlyPastView = m_onlyPastView.value_or(true) && !parent.isValid() && isVisible() &&
                         m_lastShown >= 0 && start > m_lastShown &&
                         end == model()->rowCount() - 1;
        QTreeView::rowsInserted(parent, start, end);
    }

private:
    // Whether the rows appended since the view's last layout all came below the screen.
    std::optional<bool> m_onlyPastView;
    int m_lastShown = -1;
};

} // namespace

int defaultTwips(const Header &header, const QFont &listFont)
{
    const int twips = header.wholeCaption
                          ? FormKit::columnTwips(listFont, header.twips, header.caption)
                          : header.twips;
    return FormKit::columnTwips(listFont, twips, header.widest);
}

Model::Model(const QList<Header> &columns, Text text, Code code, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
    , m_text(std::move(text))
    , m_code(std::move(code))
{
}

void Model::reset(int rows)
{
    if (rows == m_rows && rows == 0)
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void Model::grow(int rows)
{
    if (rows <= m_rows)
        return;
    beginInsertRows({}, m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
}

int Model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int Model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant Model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (m_columns.at(index.column()).right)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case CodeRole:
        return m_code ? m_code(index.row()) : qint64(0);
    default:
        return {};
    }
}

QVariant Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).caption;
    if (role == Qt::TextAlignmentRole && m_columns.at(section).right)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

ListBase::ListBase(QString widthsSection)
    : m_widthsSection(std::move(widthsSection))
{
}

QTreeView *ListBase::make(QWidget *parent, Model *model, const QString &name, int left, int top,
                          int width, int height, const FormKit::ListLook &look,
                          const std::function<void(int column)> &sortBy)
{
    m_model = model;
    m_view = FormKit::list(new GrowingView(parent), name, left, top, width, height, look);
    model->setParent(m_view);
    m_view->setModel(model);
    QHeaderView *header = m_view->header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(bool(sortBy));
    header->setStretchLastSection(false);
    const QList<Header> &columns = model->columns();
    for (int i = 0; i < columns.size(); ++i)
        m_view->setColumnWidth(
            i, Twips::toPx(Settings::getInt(m_widthsSection, columns.at(i).key,
                                            defaultTwips(columns.at(i), m_view->font()))));
    // By the column's own index, wherever the user dragged it.
    if (sortBy)
        QObject::connect(header, &QHeaderView::sectionClicked, m_view, sortBy);
    return m_view;
}

void ListBase::toTop() const
{
    m_view->scrollToTop();
}

void ListBase::showNow() const
{
    m_view->doItemsLayout();
}

void ListBase::saveWidths() const
{
    const QList<Header> &columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        const Header &c = columns.at(i);
        // A column left as it was keeps its twips: pixels would round them down a little at
        // every close.
        const int stored =
            Settings::getInt(m_widthsSection, c.key, defaultTwips(c, m_view->font()));
        const int px = m_view->columnWidth(i);
        Settings::set(m_widthsSection, c.key,
                      Twips::toPx(stored) == px ? stored : Twips::fromPx(px));
    }
}

Fill::Fill(QWidget *window, std::function<void()> load, std::function<void()> breakOff)
    : m_window(window)
    , m_load(std::move(load))
    , m_breakOff(std::move(breakOff))
{
}

void Fill::fill()
{
    if (!m_guard.begin()) {
        if (m_breakOff)
            m_breakOff();
        return;
    }
    m_load();
    ThreadedFill::follow(m_guard, m_window, [this] { fill(); });
}

bool Fill::mayClose()
{
    if (m_guard.mayClose())
        return true;
    if (m_breakOff)
        m_breakOff();
    return false;
}

} // namespace ListKit
