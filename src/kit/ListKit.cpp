#include "kit/ListKit.h"

#include "kit/FormKit.h"
#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <optional>
#include <utility>

namespace ListKit {

namespace {

// Runs step with w's repaints held back when `hold`: the step's own update of the whole of w
// is dropped. Set as an attribute, since setUpdatesEnabled(true) would repaint the whole again.
template<typename Step> void unpainted(QWidget *w, bool hold, const Step &step)
{
    const bool wasOff = w->testAttribute(Qt::WA_UpdatesDisabled);
    w->setAttribute(Qt::WA_UpdatesDisabled, wasOff || hold);
    step();
    w->setAttribute(Qt::WA_UpdatesDisabled, wasOff);
}

// A refill brings new rows under the same columns: the captions are neither painted nor
// measured again.
class SteadyHeader final : public QHeaderView
{
public:
    explicit SteadyHeader(QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        // As a tree view's own header; the rest is set where the list is made.
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        connect(this, &QHeaderView::sectionCountChanged, this, [this] { m_hint = {}; });
    }

    // The tallest caption in the header's face; the view asks at every layout of its rows.
    [[nodiscard]] QSize sizeHint() const override
    {
        if (!m_hint.isValid())
            m_hint = QHeaderView::sizeHint();
        return m_hint;
    }

    void reset() override
    {
        const bool same = sameColumns();
        if (!same)
            m_hint = {};
        unpainted(viewport(), same, [this] { QHeaderView::reset(); });
    }
    void doItemsLayout() override
    {
        unpainted(viewport(), sameColumns(), [this] { QHeaderView::doItemsLayout(); });
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_hint = {};
        QHeaderView::changeEvent(event);
    }

private:
    [[nodiscard]] bool sameColumns() const
    {
        return model() && count() == model()->columnCount(rootIndex());
    }

    mutable QSize m_hint;
};

// A long list's later blocks arrive below the rows on screen: the view lays its rows out again
// for them, and would repaint every row it shows, unchanged, at the end of each fill. Rows
// appended past the last one shown move the scroll bar alone.
class GrowingView final : public QTreeView
{
public:
    explicit GrowingView(QWidget *parent)
        : QTreeView(parent)
    {
        setHeader(new SteadyHeader(this));
    }

    void doItemsLayout() override
    {
        unpainted(viewport(), std::exchange(m_onlyPastView, std::nullopt).value_or(false),
                  [this] { QTreeView::doItemsLayout(); });
    }

protected:
    // The item view repaints every row it shows when it gains or loses the focus, which only
    // the current row's frame shows; a click on a button that takes no focus moves the focus
    // out of the list and back.
    void focusInEvent(QFocusEvent *event) override
    {
        onlyTheCurrentRow([&] { QTreeView::focusInEvent(event); });
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        onlyTheCurrentRow([&] { QTreeView::focusOutEvent(event); });
    }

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
                         m_lastShown >= 0 && start > m_lastShown && end == model()->rowCount() - 1;
        QTreeView::rowsInserted(parent, start, end);
    }

private:
    template<typename Step> void onlyTheCurrentRow(const Step &step)
    {
        QWidget *rows = viewport();
        unpainted(rows, true, step);
        const QRect current = visualRect(currentIndex());
        if (current.isValid())
            rows->update(0, current.top(), rows->width(), current.height());
    }

    // Whether the rows appended since the view's last layout all came below the screen.
    std::optional<bool> m_onlyPastView;
    int m_lastShown = -1;
};

// A list's cells are one line of text each, with the look's thin lines: painted here straight,
// the style's general item (every role asked of the model, a text layout a cell) cost most of a
// list's paint. Laid out as the style lays a cell out: its margins, its row height, the text
// elided at the right.
class CellPainter final : public QStyledItemDelegate
{
public:
    CellPainter(FormKit::ListLook::Lines lines, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_lines(lines)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QRect cell = option.rect;
        QPalette::ColorGroup group = QPalette::Disabled;
        if (option.state & QStyle::State_Enabled)
            group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(cell, option.palette.brush(group, QPalette::Highlight));
        // The lines are the cell's own bottom and right edges, inside it.
        const int below = m_lines == Lines::None ? 0 : 1;
        const int right = m_lines == Lines::Grid ? 1 : 0;
        if (below)
            painter->fillRect(cell.left(), cell.bottom(), cell.width(), 1,
                              FormKit::ListLook::LineColour);
        if (right)
            painter->fillRect(cell.right(), cell.top(), 1, cell.height() - below,
                              FormKit::ListLook::LineColour);
        QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            return;
        const QWidget *view = option.widget;
        const int margin = (view ? view->style() : QApplication::style())
                               ->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) +
                           1;
        const QRect room = cell.adjusted(margin, 0, -margin - right, -below);
        const QFontMetrics &metrics = option.fontMetrics;
        const QFontMetricsF exact(option.font);
        qreal width = exact.horizontalAdvance(text);
        if (width > room.width()) {
            text = metrics.elidedText(text, Qt::ElideRight, room.width());
            width = exact.horizontalAdvance(text);
        }
        const QVariant aligned = index.data(Qt::TextAlignmentRole);
        const Qt::Alignment alignment = QStyle::visualAlignment(
            option.direction, aligned.isValid() ? Qt::Alignment(aligned.toInt())
                                                : (Qt::AlignLeft | Qt::AlignVCenter));
        // Placed as the style places a line: its rows on whole pixels, its start where the
        // text's own width puts it.
        const QRect line =
            QStyle::alignedRect(option.direction, alignment,
                                QSize(room.width(), metrics.ascent() + metrics.descent()), room);
        qreal x = room.left();
        if (alignment & Qt::AlignRight)
            x += room.width() - width;
        else if (alignment & Qt::AlignHCenter)
            x += (room.width() - width) / 2;
        // Clipped to the cell inside its lines, not to the text's room: a glyph's edge that
        // reaches a pixel into the margin then draws as it is, where a clip it crosses made the
        // painter build a mask of the whole window's height for every such cell.
        painter->save();
        painter->setClipRect(cell.adjusted(0, 0, -right, -below));
        painter->setFont(option.font);
        painter->setPen(
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QPointF(x, line.top() + metrics.ascent()), text);
        painter->restore();
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) +
               QSize(m_lines == Lines::Grid ? 1 : 0, m_lines == Lines::None ? 0 : 1);
    }

private:
    using Lines = FormKit::ListLook::Lines;
    Lines m_lines;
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
    // The lines are the cell painter's, not a style sheet's.
    FormKit::ListLook plain = look;
    plain.lines = FormKit::ListLook::Lines::None;
    m_view = FormKit::list(new GrowingView(parent), name, left, top, width, height, plain);
    m_view->setItemDelegate(new CellPainter(look.lines, m_view));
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
