#include "printing/LookupWindow.h"

#include "core/ChildWindow.h"
#include "core/ErrorBox.h"
#include "core/FormKit.h"
#include "core/MainMod.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "printing/frmPrint.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr int CodeRole = Qt::UserRole + 1;

} // namespace

LookupWindow::LookupWindow(const Layout &layout)
    : m_layout(layout)
{
    setObjectName(layout.name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(layout.caption);
    setFixedSize(Twips::rect(0, 0, 11295, 6135).size());
    ChildWindow::keepPlace(this, {layout.leftKey, layout.topKey});

    auto *frame =
        FormKit::place(new QFrame(this), QStringLiteral("Frame1"), 480, layout.frameTop, 5415, 530);
    frame->setAutoFillBackground(true);
    frame->setStyleSheet(QStringLiteral("QFrame#Frame1 { background: #FFFFC0; }"));
    QLabel *label1 = FormKit::label(frame, QStringLiteral("Label1"), QStringLiteral(" Αναζήτηση"),
                                    Fonts::font(QStringLiteral("Tahoma"), 8.25, true), 120, 120,
                                    1095, 255, FormKit::Fit::Keep);
    label1->setStyleSheet(QStringLiteral("background: #8080FF; color: palette(highlighted-text);"));
    m_text1 = FormKit::textBox(frame, QStringLiteral("Text1"), 0, 1320, 60, 3975, 405);
    m_text1->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75, true));
    connect(m_text1, &QLineEdit::returnPressed, this, [this] { FillList(m_text1->text()); });

    const std::array<QToolButton *, 3> labels = FormKit::listCommands(this);
    connect(labels[0], &QToolButton::clicked, this, [this] { FillList(m_text1->text()); });
    connect(labels[1], &QToolButton::clicked, this,
            [this] { frmPrint::PrintGrid(m_layout.printTitle, *m_list); });
    connect(labels[2], &QToolButton::clicked, this, [this] { ChildWindow::close(this); });

    m_list = FormKit::list(this, QStringLiteral("ListView1"), layout.listLeft, 1200,
                           layout.listWidth, 4815);
    m_list->setFrameShape(QFrame::Box);
    QStringList captions;
    for (const Column &c : layout.columns)
        captions << c.caption;
    m_list->setHeaderLabels(captions);
    m_list->header()->setSectionsMovable(true);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setStretchLastSection(false);
    for (int i = 0; i < layout.columns.size(); ++i)
        m_list->setColumnWidth(
            i, Twips::toPx(Settings::getInt(layout.widthSection, layout.columns.at(i).widthKey,
                                            layout.columns.at(i).width)));
    // By the column's own index, wherever the user dragged it.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int logical) {
        m_sortColumn = logical;
        FillList(m_text1->text());
    });
    m_text1->setFocus();
}

qint64 LookupWindow::rowCode(const QTreeWidgetItem *item)
{
    return item ? item->data(0, CodeRole).toLongLong() : 0;
}

void LookupWindow::FillList(const QString &what)
{
    const WaitCursor wait;
    m_list->hide();
    m_list->clear();
    const auto rows = LookupStore::search(MainMod::gConn(), m_layout.member, what, m_sortColumn);
    if (!rows.ok()) {
        m_list->show();
        ErrorBox::show(ErrorBox::Situation::Read, rows.error);
        return;
    }
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.value->size());
    for (const LookupStore::Row &r : *rows.value) {
        auto *item = new QTreeWidgetItem(r.cells);
        item->setData(0, CodeRole, r.code);
        items << item;
    }
    m_list->addTopLevelItems(items);
    m_list->show();
}

void LookupWindow::closeEvent(QCloseEvent *event)
{
    for (int i = 0; i < m_layout.columns.size(); ++i)
        Settings::set(m_layout.widthSection, m_layout.columns.at(i).widthKey,
                      Twips::fromPx(m_list->columnWidth(i)));
    QWidget::closeEvent(event);
}
