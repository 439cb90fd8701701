#include "printing/LookupWindow.h"

#include "core/ChildWindow.h"
#include "core/ErrorBox.h"
#include "core/FormKit.h"
#include "core/MainMod.h"
#include "core/ThreadedFill.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "printing/RecordsModel.h"
#include "printing/frmPrint.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <utility>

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

    QList<RecordsModel::Column> captions;
    for (const Column &c : layout.columns)
        captions.append({c.caption});
    m_model = new RecordsModel(
        captions, [this](int row, int column) { return cell(row, column); },
        [this](int row) { return m_rows.at(row).code; }, this);
    m_list = FormKit::list(new QTreeView(this), QStringLiteral("ListView1"), layout.listLeft, 1200,
                           layout.listWidth, 4815, {.box = true});
    m_list->setModel(m_model);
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

LookupWindow::~LookupWindow()
{
    // The list is a child and outlives the rows: it must not ask for them while it closes.
    m_model->release(m_rows);
}

qint64 LookupWindow::rowCode(const QModelIndex &index)
{
    return index.isValid() ? index.data(RecordsModel::CodeRole).toLongLong() : 0;
}

QString LookupWindow::cell(int row, int column) const
{
    return m_rows.at(row).cells.value(column);
}

void LookupWindow::FillList(const QString &what)
{
    m_next = what;
    // A refill asked for during a fill stops that one and follows it, with the newest text.
    if (!m_fill.begin())
        return;
    load(what);
    ThreadedFill::follow(m_fill, this, [this] { FillList(m_next); });
}

void LookupWindow::load(const QString &what)
{
    m_model->release(m_rows);
    QString error;
    const auto outcome = ThreadedFill::run<LookupStore::Row>(
        MainMod::gConn(), m_fill,
        [member = m_layout.member, what, sort = m_sortColumn](
            const QSqlDatabase &db, const ThreadedFill::Each<LookupStore::Row> &each) {
            ThreadedFill::SharedTexts shared;
            return LookupStore::eachFound(db, member, what, sort, [&](LookupStore::Row &&r) {
                for (QString &c : r.cells)
                    c = shared(c);
                return each(std::move(r));
            });
        },
        [this](QList<LookupStore::Row> &&rows) { m_model->append(m_rows, std::move(rows)); },
        &error);
    if (outcome == ThreadedFill::Outcome::Failed) {
        m_model->release(m_rows);
        ErrorBox::show(ErrorBox::Situation::Read, error);
    }
}

void LookupWindow::closeEvent(QCloseEvent *event)
{
    // Never closed under a running fill: it stops, and the window closes once it has.
    if (!m_fill.mayClose()) {
        event->ignore();
        return;
    }
    for (int i = 0; i < m_layout.columns.size(); ++i)
        Settings::set(m_layout.widthSection, m_layout.columns.at(i).widthKey,
                      Twips::fromPx(m_list->columnWidth(i)));
    QWidget::closeEvent(event);
}
