#include "queries/frmList2.h"

#include "cards/CardStore.h"
#include "data/CustomFields.h"
#include "data/Database.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/OffThread.h"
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
#include "session/ErrorBox.h"
#include "session/Hooks.h"
#include "session/MainMod.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <utility>

namespace {

const QString WidthsSection = QStringLiteral("lvList2");
const QString CodeField = QStringLiteral("code");

} // namespace

frmList2::frmList2(const CardQuery &query)
    : BigListWindow({}, WidthsSection, [](const QueryStore::ResultRow &r) { return r.code; })
    , m_query(query)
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
        FormKit::reachedByKeys(b);
        connect(b, &QToolButton::clicked, this, [this, k] {
            switch (k) {
            case 0:
                openMerge(false);
                break;
            case 1:
                handOverToLabels();
                break;
            case 2:
                whenFilled([this] {
                    frmPrint::PrintGrid(QStringLiteral("Κατάσταση Εγγραφών Καρτέλας"), *view());
                });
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

    setColumns(loadColumns());
    makeList(QStringLiteral("ListView1"), 360, 1020, 10785, 6240,
             {.lines = FormKit::ListLook::Lines::Grid, .box = true});
    connect(view(), &QTreeView::doubleClicked, this, [this] { openCard(); });
}

frmList2::~frmList2() = default;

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

ListKit::Columns<QueryStore::ResultRow> frmList2::loadColumns()
{
    const QSqlDatabase db = MainMod::gConn();
    bool ownOrder = false;
    if (m_query.isHandEdited()) {
        const auto shape = HandSql::shape(db, m_query.handEdited);
        if (!shape.ok()) {
            Ui::msg(shape.error, MsgButtons::Ok, MsgIcon::Critical);
            return {};
        }
        m_fields = shape.value->columns;
        ownOrder = shape.value->ownOrder;
    } else {
        m_fields = m_query.columns;
    }
    const auto custom = CustomFields::stored(db);
    if (!custom.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, custom.error);
        return {};
    }
    const CustomFields::Record captions = custom.value.value_or(CustomFields::Record{});
    // One column a field but the card's code, showing the value at the field's place in a row;
    // its width kept under the field's name, and the list sorted by it.
    ListKit::Columns<QueryStore::ResultRow> columns;
    for (const QString &f : m_fields)
        if (f != CodeField) {
            m_shown << f;
            const int at = int(m_fields.indexOf(f));
            columns.append(
                {.caption = QueryCatalogue::listCaption(f, captions),
                 .shown = [at](const QueryStore::ResultRow &r) { return r.values.value(at); },
                 .key = f,
                 .sort = f});
        }
    // A statement with its own ORDER BY or LIMIT is first listed in its own order.
    m_sortField = ownOrder || m_fields.isEmpty() ? QString() : m_fields.constFirst();
    m_loaded = true;
    return columns;
}

void frmList2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_filled)
        return;
    m_filled = true;
    QTimer::singleShot(0, this, &frmList2::FillList);
}

void frmList2::breakOff()
{
    fillGuard().stop();
    m_stopRead = true;
}

void frmList2::FillList()
{
    if (m_loaded)
        fill();
}

ThreadedFill::Parts<QueryStore::ResultRow> frmList2::reader()
{
    m_stopRead = false;
    m_cancelled = false;
    m_whole = false;
    // A hand-written statement may run long before its first row: its wait box shows on a timer
    // while the window waits in its event loop, and its "Άκυρο" stops the read.
    if (m_query.isHandEdited()) {
        m_wait = std::make_unique<QueryWait>(this);
        connect(m_wait.get(), &QueryWait::cancelled, this, [this] {
            m_cancelled = true;
            breakOff();
        });
    }
    return {[query = m_query, sort = m_sortField, stop = &m_stopRead](
                const QSqlDatabase &db, const ThreadedFill::Each<QueryStore::ResultRow> &each) {
        ThreadedFill::SharedTexts shared;
        const auto one = [&](QueryStore::ResultRow &&row) {
            if (stop->load())
                return false;
            for (QString &v : row.values)
                v = shared(v);
            return each(std::move(row));
        };
        const HandSql::StopAsked stopAsked = [stop] { return stop->load(); };
        return query.isHandEdited() ? HandSql::eachRow(db, query.handEdited, sort, stopAsked, one)
                                    : QueryStore::eachCard(db, query, sort, one);
    }};
}

void frmList2::filled(ThreadedFill::Outcome outcome, const QString &error)
{
    m_wait.reset();
    // A read cut short by a stop may still end without a failure.
    const bool stopped = m_stopRead || outcome == ThreadedFill::Outcome::Stopped;
    if (outcome == ThreadedFill::Outcome::Failed || m_cancelled) {
        release();
        // A stopped query leaves the list empty without a message: the user asked for it.
        if (!stopped && m_query.isHandEdited())
            Ui::msg(error, MsgButtons::Ok, MsgIcon::Critical);
        else if (!stopped)
            ErrorBox::show(ErrorBox::Situation::Read, error);
    }
    m_whole = m_cancelled || (outcome == ThreadedFill::Outcome::Complete && !stopped);
}

void frmList2::cardCodes(std::function<void(QList<qint64>)> then)
{
    if (!m_whole) {
        readCodes(std::move(then));
        return;
    }
    QList<qint64> codes;
    codes.reserve(rows().size());
    for (qsizetype i = 0; i < rows().size(); ++i)
        codes << rows().at(i).code;
    then(std::move(codes));
}

void frmList2::readCodes(std::function<void(QList<qint64>)> then)
{
    // Labels and merges asked for while the list fills, or after a fill that stopped part-way,
    // still get every card: the same statement, read to its end as a job whose Cancel breaks it
    // off; stopped, failed or refused, they get none.
    struct Read
    {
        QList<qint64> codes;
        QString error;
    };
    auto read = std::make_shared<Read>();
    const CardQuery query = m_query;
    const QString sort = m_sortField;
    const bool started = OffThread::withConnection(
        this, {QStringLiteral("Ανάγνωση καρτελών..."), true, {}},
        Database::fileOf(MainMod::gConn()),
        [read, query, sort](OffThread::Job &job, const QSqlDatabase &db) {
            const auto keep = [&](QueryStore::ResultRow &&row) {
                read->codes << row.code;
                job.progress(read->codes.size(), 0,
                             QStringLiteral("Καρτέλες: %1").arg(read->codes.size()));
                return !job.stopAsked();
            };
            const auto done = query.isHandEdited() ? HandSql::eachRow(
                                                         db, query.handEdited, sort,
                                                         [&job] { return job.stopAsked(); }, keep)
                                                   : QueryStore::eachCard(db, query, sort, keep);
            if (!done.ok())
                read->error = done.error;
        },
        [this, read, then](const OffThread::Ended &ended) {
            if (!ended.whole) {
                then({});
                return;
            }
            if (!read->error.isEmpty()) {
                if (m_query.isHandEdited())
                    Ui::msg(read->error, MsgButtons::Ok, MsgIcon::Critical);
                else
                    ErrorBox::show(ErrorBox::Situation::Read, read->error);
                then({});
                return;
            }
            then(std::move(read->codes));
        });
    if (!started)
        then({});
}

void frmList2::sortBy(int column)
{
    if (column < 0 || column >= m_shown.size())
        return;
    m_sortField = m_shown.at(column);
    FillList();
}

void frmList2::openCard()
{
    const QModelIndex index = view()->currentIndex();
    if (!index.isValid() || index.row() >= rows().size())
        return;
    Hooks::showCardInWindow(rowCode(index), false);
}

void frmList2::handOverToLabels()
{
    LabelsStore::Condition condition;
    if (m_query.isHandEdited()) {
        // A hand-written statement never reaches the labels: the cards it listed do.
        cardCodes([](const QList<qint64> &codes) {
            frmLabels::bringForwardForQuery(QueryStore::listedCards(codes));
        });
        return;
    }
    condition.sql = m_query.where;
    condition.values = m_query.values;
    frmLabels::bringForwardForQuery(condition);
}

void frmList2::openMerge(bool mail)
{
    // The panel lies over the list and stays until a run completes; switching the mode keeps
    // what was typed.
    if (!m_merge) {
        m_merge = new MergePanel(
            [this](std::function<void(QList<qint64>)> then) { cardCodes(std::move(then)); }, this);
        m_merge->cover(view());
        connect(m_merge, &MergePanel::bodyFileOpened, this, [this](const QString &path) {
            setWindowTitle(MainMod::AppName + QLatin1Char(' ') + path);
        });
    }
    m_merge->showMode(mail ? MergePanel::Mode::Mail : MergePanel::Mode::Letters);
}
