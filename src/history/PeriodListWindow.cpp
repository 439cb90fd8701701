#include "history/PeriodListWindow.h"

#include "core/ChildWindow.h"
#include "core/FormKit.h"
#include "core/Hooks.h"
#include "core/PeriodBoxes.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr int CodeRole = Qt::UserRole + 1;

} // namespace

PeriodListWindow::PeriodListWindow(const QString &name, const QString &caption,
                                   const QString &widthsSection, const QList<Column> &columns)
    : m_widthsSection(widthsSection)
    , m_columns(columns)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setFixedSize(Twips::rect(0, 0, 11160, 7425).size());
    const QFont bold = Fonts::font(QStringLiteral("Tahoma"), 9, true);

    m_list =
        FormKit::place(new QTreeWidget(this), QStringLiteral("ListView1"), 360, 1245, 10455, 5460);
    m_list->setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAllColumnsShowFocus(true);
    QStringList captions;
    for (const Column &c : columns)
        captions << c.caption;
    m_list->setHeaderLabels(captions);
    m_list->header()->setSectionsMovable(true);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setStretchLastSection(false);
    for (int i = 0; i < columns.size(); ++i) {
        m_list->setColumnWidth(
            i, Twips::toPx(Settings::getInt(widthsSection, columns.at(i).widthKey(), 1000)));
        if (columns.at(i).right)
            m_list->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }

    FormKit::label(this, QStringLiteral("Label1_0"), QStringLiteral("Από:"), bold, 600, 450, 615);
    FormKit::label(this, QStringLiteral("Label2"), QStringLiteral("Έως:"), bold, 3360, 450, 615);
    m_period = new PeriodBoxes(this, 1200, 3960, 450);
    setTabOrder(m_list, m_period->fromBox());

    m_lblClick = FormKit::listCommands(this);
    connect(m_lblClick[0], &QToolButton::clicked, this, [this] { fill(); });
    connect(m_lblClick[1], &QToolButton::clicked, this, [this] { print(); });
    connect(m_lblClick[2], &QToolButton::clicked, this, [this] { ChildWindow::close(this); });
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this] { fill(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { openCard(item); });
}

PeriodListWindow::~PeriodListWindow() = default;

qint64 PeriodListWindow::rowCode(const QTreeWidgetItem *item)
{
    return item ? item->data(0, CodeRole).toLongLong() : 0;
}

void PeriodListWindow::setRowCode(QTreeWidgetItem *item, qint64 code)
{
    item->setData(0, CodeRole, code);
}

void PeriodListWindow::openCard(QTreeWidgetItem *item)
{
    // The blank and totals rows name no card.
    const qint64 code = rowCode(item);
    if (code != 0)
        Hooks::showCardInWindow(code, false);
}

void PeriodListWindow::saveWidths()
{
    // By key, wherever the user dragged the column.
    for (int i = 0; i < m_columns.size(); ++i)
        Settings::set(m_widthsSection, m_columns.at(i).widthKey(),
                      Twips::fromPx(m_list->columnWidth(i)));
}

void PeriodListWindow::closeEvent(QCloseEvent *event)
{
    saveWidths();
    QWidget::closeEvent(event);
}
