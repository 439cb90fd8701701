#include "history/PeriodListWindow.h"

#include "core/ChildWindow.h"
#include "core/FormKit.h"
#include "core/Hooks.h"
#include "core/PeriodBoxes.h"
#include "core/ThreadedFill.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <utility>

namespace {

constexpr int CodeRole = RecordsModel::CodeRole;

} // namespace

PeriodListWindow::PeriodListWindow(const QString &name, const QString &caption,
                                   const QString &widthsSection, const QList<Column> &columns,
                                   RecordsModel::Text text, RecordsModel::Code code)
    : m_widthsSection(widthsSection)
    , m_columns(columns)
{
    QList<RecordsModel::Column> modelColumns;
    for (const Column &c : columns)
        modelColumns.append({c.caption, c.right});
    m_model = new RecordsModel(modelColumns, std::move(text), std::move(code), this);
    auto *view = new QTreeView(this);
    view->setModel(m_model);
    build(name, caption, view);
    connect(view, &QTreeView::doubleClicked, this,
            [this](const QModelIndex &index) { openCode(rowCode(index)); });
    QTimer::singleShot(0, this, [this] { fill(); });
}

void PeriodListWindow::build(const QString &name, const QString &caption, QTreeView *view)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setFixedSize(Twips::rect(0, 0, 11160, 7425).size());
    const QFont bold = Fonts::font(QStringLiteral("Tahoma"), 9, true);

    m_view = FormKit::list(view, QStringLiteral("ListView1"), 360, 1245, 10455, 5460);
    m_view->header()->setSectionsMovable(true);
    m_view->header()->setSectionsClickable(true);
    m_view->header()->setStretchLastSection(false);
    for (int i = 0; i < m_columns.size(); ++i)
        m_view->setColumnWidth(
            i, Twips::toPx(Settings::getInt(
                   m_widthsSection, m_columns.at(i).widthKey(),
                   FormKit::columnTwips(m_view->font(), 1000, m_columns.at(i).widest))));

    FormKit::label(this, QStringLiteral("Label1_0"), QStringLiteral("Από:"), bold, 600, 450, 615);
    FormKit::label(this, QStringLiteral("Label2"), QStringLiteral("Έως:"), bold, 3360, 450, 615);
    m_period = new PeriodBoxes(this, 1200, 3960, 450);
    setTabOrder(m_view, m_period->fromBox());

    m_lblClick = FormKit::listCommands(this);
    connect(m_lblClick[0], &QToolButton::clicked, this, [this] { fill(); });
    connect(m_lblClick[1], &QToolButton::clicked, this, [this] { print(); });
    connect(m_lblClick[2], &QToolButton::clicked, this, [this] { ChildWindow::close(this); });
    connect(m_view->header(), &QHeaderView::sectionClicked, this, [this] { fill(); });
}

PeriodListWindow::~PeriodListWindow() = default;

qint64 PeriodListWindow::rowCode(const QModelIndex &index)
{
    return index.isValid() ? index.siblingAtColumn(0).data(CodeRole).toLongLong() : 0;
}

void PeriodListWindow::openCode(qint64 code)
{
    // The blank and totals rows name no card.
    if (code != 0)
        Hooks::showCardInWindow(code, false);
}

void PeriodListWindow::saveWidths()
{
    // By key, wherever the user dragged the column.
    for (int i = 0; i < m_columns.size(); ++i)
        Settings::set(m_widthsSection, m_columns.at(i).widthKey(),
                      Twips::fromPx(m_view->columnWidth(i)));
}

void PeriodListWindow::fill()
{
    if (!m_fill.begin())
        return;
    // A new fill is read from its first row: the place scrolled to in the old rows means
    // nothing in the new ones (and would open the list partway down).
    m_view->scrollToTop();
    load();
    ThreadedFill::follow(m_fill, this, [this] { fill(); });
}

void PeriodListWindow::closeEvent(QCloseEvent *event)
{
    // Never closed under a running fill: it stops, and the window closes once it has.
    if (!m_fill.mayClose()) {
        event->ignore();
        return;
    }
    saveWidths();
    QWidget::closeEvent(event);
}
