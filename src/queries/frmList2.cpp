#include "queries/frmList2.h"

#include "cards/CardStore.h"
#include "core/ChildWindow.h"
#include "core/ErrorBox.h"
#include "core/FillGuard.h"
#include "core/FormKit.h"
#include "core/Hooks.h"
#include "core/MainMod.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "printing/frmLabels.h"
#include "printing/frmPrint.h"
#include "queries/HandSql.h"
#include "queries/MergePanel.h"
#include "queries/QueryCatalogue.h"
#include "queries/QueryStore.h"
#include "queries/QueryWait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <optional>

namespace {

constexpr int CodeRole = Qt::UserRole + 1;
const QString WidthsSection = QStringLiteral("lvList2");
const QString CodeField = QStringLiteral("code");

} // namespace

frmList2::frmList2(const CardQuery &query)
    : m_query(query)
{
    setObjectName(QStringLiteral("frmList2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Εμφάνιση Εγγραφών Καρτέλας"));
    setFixedSize(Twips::rect(0, 0, 11505, 7500).size());
    ChildWindow::keepPlace(this, {QStringLiteral("List2Left"), QStringLiteral("List2Top")});

    // Left to right: e-mails, letters, labels, the list's printout, exit.
    static const int order[5] = {4, 0, 1, 2, 3};
    static const char *tips[5] = {"Συγχώνευση Αλληλογραφίας", "Εκτύπωση Εττικετών",
                                  "Εκτύπωση Λίστας", "Έξοδος",
                                  "Συγχώνευση Ηλεκτρονικής Αλληλογραφίας "};
    static const QStyle::StandardPixmap icons[5] = {
        QStyle::SP_FileDialogListView, QStyle::SP_FileDialogContentsView,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogCloseButton,
        QStyle::SP_MessageBoxInformation};
    for (int place = 0; place < 5; ++place) {
        const int k = order[place];
        auto *b = FormKit::place(new QToolButton(this), FormKit::arrayName("lblClick", k),
                                 6360 + 1020 * place, 180, 735, 615);
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(icons[k]));
        b->setIconSize(b->size() - QSize(8, 8));
        b->setToolTip(QString::fromUtf8(tips[k]));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, k] {
            switch (k) {
            case 0:
                openMerge(false);
                break;
            case 1:
                handOverToLabels();
                break;
            case 2:
                frmPrint::PrintGrid(QStringLiteral("Κατάσταση Εγγραφών Καρτέλας"), *m_list);
                break;
            case 3:
                ChildWindow::close(this);
                break;
            default:
                openMerge(true);
                break;
            }
        });
    }

    m_list = FormKit::list(this, QStringLiteral("ListView1"), 360, 1020, 10785, 6240);
    m_list->setFrameShape(QFrame::Box);
    m_list->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid #d4d4d4; border-bottom: 1px solid #d4d4d4; }"
        "QTreeView::item:selected { background: palette(highlight);"
        " color: palette(highlighted-text); }"));
    m_list->header()->setSectionsMovable(true);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setStretchLastSection(false);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &frmList2::headerClicked);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { openCard(); });

    loadColumns();
}

void frmList2::showQuery(const CardQuery &query)
{
    const auto open = [query] {
        ChildWindow::open<frmList2>([query] { return new frmList2(query); });
    };
    frmList2 *old = ChildWindow::find<frmList2>();
    if (!old) {
        open();
        return;
    }
    // The new list opens once the old one is gone (after its fill has stopped, if one runs).
    connect(old, &QObject::destroyed, qApp, [open] { QTimer::singleShot(0, qApp, open); });
    ChildWindow::close(old);
}

void frmList2::loadColumns()
{
    const QSqlDatabase db = MainMod::gConn();
    bool ownOrder = false;
    if (m_query.isHandEdited()) {
        const auto shape = HandSql::shape(db, m_query.handEdited);
        if (!shape.ok()) {
            Ui::msg(shape.error, MsgButtons::Ok, MsgIcon::Critical);
            return;
        }
        m_fields = shape.value->columns;
        ownOrder = shape.value->ownOrder;
    } else {
        m_fields = m_query.columns;
    }
    const auto custom = CardStore::customFields(db);
    if (!custom.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, custom.error);
        return;
    }
    const CustomFields::Record captions = custom.value.value_or(CustomFields::Record{});
    QStringList headings;
    for (const QString &f : m_fields)
        if (f != CodeField) {
            m_shown << f;
            headings << QueryCatalogue::listCaption(f, captions);
        }
    m_list->setColumnCount(int(headings.size()));
    m_list->setHeaderLabels(headings);
    for (int i = 0; i < m_shown.size(); ++i)
        m_list->setColumnWidth(i,
                               Twips::toPx(Settings::getInt(WidthsSection, m_shown.at(i), 1000)));
    // A statement with its own ORDER BY or LIMIT is first listed in its own order.
    m_sortField = ownOrder ? QString() : m_fields.value(0);
    m_loaded = true;
}

void frmList2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_filled)
        return;
    m_filled = true;
    QTimer::singleShot(0, this, &frmList2::FillList);
}

void frmList2::closeEvent(QCloseEvent *event)
{
    // Never closed under a running fill: it stops, and the window closes once it has.
    if (!m_fill.mayClose()) {
        event->ignore();
        return;
    }
    saveWidths();
    QWidget::closeEvent(event);
}

void frmList2::saveWidths()
{
    for (int i = 0; i < m_shown.size(); ++i)
        Settings::set(WidthsSection, m_shown.at(i), Twips::fromPx(m_list->columnWidth(i)));
}

void frmList2::FillList()
{
    if (!m_loaded || !m_fill.begin())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_list->hide();
    m_list->clear();
    m_codes.clear();
    const QSqlDatabase db = MainMod::gConn();
    std::optional<QueryWait> wait;
    if (m_query.isHandEdited())
        wait.emplace(this);
    const auto rows = m_query.isHandEdited()
                          ? HandSql::rows(db, m_query.handEdited, m_sortField,
                                          [&] { return wait->stopAsked() || m_fill.stopAsked(); })
                          : QueryStore::cards(db, m_query, m_sortField);
    wait.reset();
    if (!rows.ok()) {
        QApplication::restoreOverrideCursor();
        // A stopped query leaves the list empty without a message: the user asked for it.
        if (m_query.isHandEdited() && rows.error != HandSql::Stopped)
            Ui::msg(rows.error, MsgButtons::Ok, MsgIcon::Critical);
        else if (!m_query.isHandEdited())
            ErrorBox::show(ErrorBox::Situation::Read, rows.error);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QList<int> at;
        for (const QString &f : m_shown)
            at << int(m_fields.indexOf(f));
        QList<QTreeWidgetItem *> batch;
        const QList<QueryStore::ResultRow> &list = *rows.value;
        // Labels and merges started while rows are still being added get every card.
        m_codes.reserve(list.size());
        for (const QueryStore::ResultRow &r : list)
            m_codes << r.code;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QueryStore::ResultRow &r = list.at(i);
            QStringList cells;
            cells.reserve(at.size());
            for (int k : at)
                cells << r.values.value(k);
            auto *item = new QTreeWidgetItem(cells);
            item->setData(0, CodeRole, r.code);
            batch << item;
            if (batch.size() == RowsPerYield || i + 1 == list.size()) {
                m_list->addTopLevelItems(batch);
                batch.clear();
                if (i + 1 == RowsPerYield)
                    m_list->show();
                QCoreApplication::processEvents();
                if (m_fill.stopAsked())
                    break;
            }
        }
        qDeleteAll(batch);
    }
    m_list->show();
    QApplication::restoreOverrideCursor();
    switch (m_fill.end()) {
    case FillGuard::Then::Close:
        QTimer::singleShot(0, this, [this] { ChildWindow::close(this); });
        break;
    case FillGuard::Then::Refill:
        QTimer::singleShot(0, this, &frmList2::FillList);
        break;
    case FillGuard::Then::Nothing:
        break;
    }
}

QList<qint64> frmList2::cardCodes() const
{
    return m_codes;
}

void frmList2::headerClicked(int column)
{
    if (column < 0 || column >= m_shown.size())
        return;
    m_sortField = m_shown.at(column);
    FillList();
}

void frmList2::openCard()
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    Hooks::showCardInWindow(item->data(0, CodeRole).toLongLong(), false);
}

void frmList2::handOverToLabels()
{
    LabelsStore::Condition condition;
    if (m_query.isHandEdited()) {
        // A hand-written statement never reaches the labels: the cards it listed do.
        condition = QueryStore::listedCards(cardCodes());
    } else {
        condition.sql = m_query.where;
        condition.values = m_query.values;
    }
    frmLabels::bringForwardForQuery(condition);
}

void frmList2::openMerge(bool mail)
{
    // The panel lies over the list and stays until a run completes; switching the mode keeps
    // what was typed.
    if (!m_merge) {
        m_merge = new MergePanel([this] { return cardCodes(); }, this);
        m_merge->cover(m_list);
        connect(m_merge, &MergePanel::bodyFileOpened, this, [this](const QString &path) {
            setWindowTitle(MainMod::AppName + QLatin1Char(' ') + path);
        });
    }
    m_merge->showMode(mail ? MergePanel::Mode::Mail : MergePanel::Mode::Letters);
}
