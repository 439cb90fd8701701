/*
 * Lists the to-dos and drives the to-do editor. FillList reads the to-dos on the main connection:
 * the recipient comes from m_filter when there is log-in, and a restricted user is limited to
 * their own. Each row keeps its key for the edit and delete commands. New and edit open frmThink
 * and then disable this window through waitForEditor; the editor refills and enables it again when
 * it saves, deletes or closes. Delete asks, removes the to-do directly and refills. Print reads
 * the logged-in user's to-dos on a thread with its own connection and opens a preview.
 */
#include "calendar/frmThinksToDoShow.h"

#include "calendar/FillUsers.h"
#include "calendar/ReportList.h"
#include "calendar/ThinksReport.h"
#include "calendar/ThinksStore.h"
#include "calendar/frmThink.h"
#include "data/Database.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/OffThread.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "printing/ReportPreview.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <algorithm>
#include <memory>

using namespace FormKit;

namespace {

// Built once, on the first call; the constructor, through ReportList::make, and closeEvent,
// through saveWidths, both use the same list.
const QList<ReportList::Column> &columns()
{
    // The first three are the to-do's own; the last two show only with user log-in.
    static const QList<ReportList::Column> all{
        {QStringLiteral("Θέμα"), QStringLiteral("lvThinks"), QStringLiteral("Subject"), 1200},
        {QStringLiteral("Σημειώσεις"), QStringLiteral("lvThinks"), QStringLiteral("Notes"), 1200},
        {QStringLiteral("Προτεραιότητα"), QStringLiteral("lvThinks"), QStringLiteral("Priority"),
         1300, true},
        {QStringLiteral("Χρήστης"), QStringLiteral("lvDates"), QStringLiteral("Χρήστης"), 1000},
        {QStringLiteral("Εντολέας"), QStringLiteral("lvDates"), QStringLiteral("Εντολέας"), 1000},
    };
    return all;
}

// Handed to every read and every delete: the user's name for a restricted user, and nullopt for
// everyone else.
ThinksStore::Owner owner()
{
    if (MainMod::restrictedUser())
        return MainMod::gUserName;
    return std::nullopt;
}

// Uses the desktop theme's icon when the theme has one by that name, and the style's standard icon
// otherwise.
QIcon icon(const QWidget *w, const char *theme, QStyle::StandardPixmap fallback)
{
    const QString n = QString::fromLatin1(theme);
    return QIcon::hasThemeIcon(n) ? QIcon::fromTheme(n) : w->style()->standardIcon(fallback);
}

// Adds an action with icon and text to the bar, and gives it the object name and the tooltip.
QAction *toolAction(QToolBar *bar, const QString &name, const QString &text, const QString &tip,
                    const QIcon &picture)
{
    QAction *a = bar->addAction(picture, text);
    a->setObjectName(name);
    a->setToolTip(tip);
    return a;
}

} // namespace

frmThinksToDoShow::frmThinksToDoShow()
{
    setObjectName(QStringLiteral("frmThinksToDoShow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Εμφάνιση Εργασιών"));
    setFixedSize(Twips::toPx(8745), Twips::toPx(5850));
    setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25));

    auto *bar = place(new QToolBar(this), QStringLiteral("Toolbar1"), 285, 165, 3075, 840);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(32, 32));
    m_new =
        toolAction(bar, QStringLiteral("tbNew"), QStringLiteral("Νέα"),
                   QStringLiteral("Νέα Εργασία"), icon(this, "document-new", QStyle::SP_FileIcon));
    m_edit = toolAction(bar, QStringLiteral("tbEdit"), QStringLiteral("Διόρθωση"),
                        QStringLiteral("Διόρθωση Εργασίας"),
                        icon(this, "document-edit", QStyle::SP_FileDialogContentsView));
    m_delete = toolAction(bar, QStringLiteral("tbDelete"), QStringLiteral("Διαγραφή"),
                          QStringLiteral("Διαγραφή Εργασίας"),
                          icon(this, "edit-delete", QStyle::SP_TrashIcon));
    connect(m_new, &QAction::triggered, this, &frmThinksToDoShow::newToDo);
    connect(m_edit, &QAction::triggered, this, &frmThinksToDoShow::editToDo);
    connect(m_delete, &QAction::triggered, this, &frmThinksToDoShow::deleteToDo);

    m_label1 = label(this, QStringLiteral("Label1"), QStringLiteral("   Χρήστης"),
                     Fonts::font(QStringLiteral("Tahoma"), 9), 3520, 192, 2895, 760, Fit::Keep);
    m_label1->setVisible(false);
    m_filter = place(new QComboBox(this), QStringLiteral("Combo1"), 3720, 480, 2535, 330);
    m_filter->setFont(Fonts::font(QStringLiteral("Tahoma"), 9, true));
    // The caption stands whole above the list of users, in whatever face the desktop gives:
    // the list, drawn after it, would hide the part of its line that reaches down to it.
    const int line = m_label1->fontMetrics().height() + 2;
    // The top is clamped at 0. For example, with the list at y=32 and a 15-pixel line, line is 17,
    // so the caption spans from 15 down to 32, ending exactly at the list's top edge.
    const int top = std::max(0, m_filter->y() - line);
    m_label1->setGeometry(m_label1->x(), top, m_label1->width(), m_filter->y() - top);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    FillUsers::paint(m_filter);
    m_filter->setVisible(false);

    const char *tips[2] = {"Εκτύπωση λίστας Εργασιών", "Έξοδος"};
    const QIcon icons[2] = {icon(this, "document-print", QStyle::SP_FileDialogDetailedView),
                            icon(this, "application-exit", QStyle::SP_DialogCloseButton)};
    std::array<QToolButton *, 2> labels{};
    // Two flat buttons, lblClick0 for print and lblClick1 for exit, placed 1040 twips apart, each
    // with an icon 8 pixels smaller than the button.
    for (int k = 0; k < 2; ++k) {
        auto *b =
            place(new QToolButton(this), arrayName("lblClick", k), 6680 + 1040 * k, 240, 735, 615);
        b->setAutoRaise(true);
        b->setIcon(icons[k]);
        b->setIconSize(b->size() - QSize(8, 8));
        b->setToolTip(QString::fromUtf8(tips[k]));
        FormKit::reachedByKeys(b);
        labels[static_cast<size_t>(k)] = b;
    }
    connect(labels[0], &QToolButton::clicked, this, &frmThinksToDoShow::printList);
    connect(labels[1], &QToolButton::clicked, this, [this] { ChildWindow::close(this); });

    // Five columns with log-in and three without; FillList gives each row the same number of
    // texts.
    m_list = ReportList::make(this, QStringLiteral("ListView1"), 285, 1200, 8160, 4320,
                              columns().mid(0, MainMod::gUsersOn ? 5 : 3));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { editToDo(); });
    // The statement has no order of its own, so a header click only reads the list afresh.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this] { FillList(); });

    ChildWindow::keepPlace(this, {QStringLiteral("ThinksToDoShowLeft"),
                                  QStringLiteral("ThinksToDoShowTop"), 1230, 30});

    if (MainMod::gUsersOn) {
        FillUsers();
        // MatchFixedString makes the search ignore case; a user the list lacks is added and
        // chosen, so the filter always starts on the logged-in user.
        int i = m_filter->findText(MainMod::gUserName, Qt::MatchFixedString);
        if (i < 0) {
            m_filter->addItem(MainMod::gUserName);
            i = m_filter->count() - 1;
        }
        m_filter->setCurrentIndex(i);
    }
    // Connected only after the first choice is made, so that choice does not start a fill; the
    // single fill comes next.
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this] { FillList(); });
    FillList();
}

frmThinksToDoShow *frmThinksToDoShow::bringForward()
{
    return ChildWindow::open<frmThinksToDoShow>([] { return new frmThinksToDoShow; },
                                                ChildWindow::Frame::Minimizable);
}

void frmThinksToDoShow::FillUsers()
{
    // Blocking the signals keeps the refill of the combo from firing currentIndexChanged, and with
    // it FillList.
    const QSignalBlocker quiet(m_filter);
    FillUsers::fill(m_filter, m_label1);
}

void frmThinksToDoShow::FillList()
{
    // The list is cleared first, so a failed read leaves it empty.
    m_list->clear();
    // Without log-in the recipient is an empty string.
    const QString recipient = MainMod::gUsersOn ? m_filter->currentText() : QString();
    const auto rows = ThinksStore::list(MainMod::gConn(), recipient, owner());
    // After a failed read only New stays usable, since there are no rows to edit or delete.
    if (!rows.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, rows.error);
        m_new->setEnabled(true);
        m_edit->setEnabled(false);
        m_delete->setEnabled(false);
        MainMod::keepWritesOff({m_new});
        return;
    }
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.value->size());
    for (const ThinksToDo::Record &r : *rows.value) {
        QStringList texts{r.subject, r.notes, r.priority};
        if (MainMod::gUsersOn)
            texts << r.user << r.entoleas;
        auto *item = new QTreeWidgetItem(texts);
        // Column 2 holds the priority, aligned to the right.
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // The to-do's key rides on the row; editToDo and deleteToDo read it back.
        ReportList::setRowKey(item, r.aa);
        items << item;
    }
    m_list->addTopLevelItems(items);
    const bool any = !items.isEmpty();
    m_new->setEnabled(true);
    m_edit->setEnabled(any);
    m_delete->setEnabled(any);
    // Called after the enabled states are set, so whatever it does to the actions comes last.
    MainMod::keepWritesOff({m_new, m_edit, m_delete});
}

void frmThinksToDoShow::newToDo()
{
    if (MainMod::refusedReadOnly())
        return;
    frmThink::openNew();
    waitForEditor();
}

void frmThinksToDoShow::waitForEditor()
{
    // Waits only when an editor window is actually open.
    if (frmThink *editor = frmThink::instance())
        ChildWindow::waitFor(this, editor);
}

void frmThinksToDoShow::editToDo()
{
    // Refused before any typing starts, so nothing typed is lost at the save.
    if (MainMod::refusedReadOnly())
        return;
    QTreeWidgetItem *item = FormKit::chosenRow(m_list);
    if (!item)
        return;
    // openEdit returns false when the to-do is gone; the refill drops its row.
    if (!frmThink::openEdit(ReportList::rowKey(item))) {
        // Gone meanwhile: the list drops it.
        FillList();
        return;
    }
    waitForEditor();
}

void frmThinksToDoShow::deleteToDo()
{
    if (MainMod::refusedReadOnly())
        return;
    QTreeWidgetItem *item = FormKit::chosenRow(m_list);
    if (!item)
        return;
    // Only a Yes removes the to-do; the list is read again whatever the answer.
    if (Ui::msg(QStringLiteral("Να συνεχίσω με διαγραφή της Εργασίας;"), MsgButtons::YesNo) ==
        MsgAnswer::Yes) {
        const auto removed =
            ThinksStore::remove(MainMod::gConn(), ReportList::rowKey(item), owner());
        // A failed removal is reported, and the refill that follows shows what is really stored.
        if (!removed.ok())
            ErrorBox::show(ErrorBox::Situation::Process, removed.error);
    }
    FillList();
}

void frmThinksToDoShow::printList()
{
    // The logged-in user's to-dos, whatever the filter shows, read on a connection of its own.
    const QString user = MainMod::gUserName;
    // Shared between the two lambdas: the worker writes the result and the end handler reads it.
    auto rows = std::make_shared<Store::Result<QList<ThinksToDo::Record>>>();
    // The job opens its own connection on the database file that the main connection uses.
    OffThread::withConnection(
        this, {QStringLiteral("Ανάγνωση εργασιών..."), true, {}},
        Database::fileOf(MainMod::gConn()),
        [rows, user](OffThread::Job &, const QSqlDatabase &db) {
            *rows = ThinksStore::forRecipient(db, user);
        },
        [rows](const OffThread::Ended &ended) {
            // A job that did not run to its end shows nothing.
            if (!ended.whole)
                return;
            if (!rows->ok()) {
                ErrorBox::show(ErrorBox::Situation::Process, rows->error);
                return;
            }
            ReportPreview::open(ThinksReport::report(*rows->value));
        });
}

void frmThinksToDoShow::closeEvent(QCloseEvent *event)
{
    // The user columns' widths belong to the appointment list, which stores them.
    ReportList::saveWidths(m_list, columns(), 3);
    QWidget::closeEvent(event);
}
