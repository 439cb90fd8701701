/*
 * Runs a browse-and-edit window over one list table. FillList loads the entries into the tree and
 * returns the buttons to browse state. newEntry and editEntry open the inline entry frame on a
 * pending row, and save inserts or updates that row before refilling. While an entry is open, the
 * list, the exit label and the change buttons are disabled, and m_pending records whether the row
 * is new, its table and its code. Right-clicks and the menu keys both go through showPopup. It
 * uses the main window's named pop-up menu when there is one, else its own copy.
 */
#include "fields/ListEditWindow.h"

#include "session/MainMod.h"

#include "data/CardKategory.h"
#include "data/Combos.h"
#include "fields/FieldsSupport.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/MenuKeys.h"
#include "kit/ToolbarLabel.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/MDIMain.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Both lists take fewer characters typed than their column holds, so a longer description
// stored by an import shows whole and is saved back unchanged unless retyped.
constexpr int kMaxTyped = 25;
static_assert(kMaxTyped <= CardKategory::DescriptionLength &&
              kMaxTyped <= Combos::DescriptionLength);

QMenu *findHostMenu(const QString &name)
{
    MDIMain *main = MDIMain::instance();
    // There is no host menu without a main window; popupMenu then builds the window's own menu.
    return main ? main->popupMenu(name) : nullptr;
}

QAction *menuItem(QMenu *menu, const QString &name)
{
    // Items are matched by object name, so the host menu's items must carry the names given in
    // Texts.
    for (QAction *a : menu->actions()) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

} // namespace

ListEditWindow::ListEditWindow(ListStore::Table table, const Texts &texts, QWidget *parent)
    : QWidget(parent)
    , m_table(table)
    , m_texts(texts)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Both list windows open where either was last closed.
    ChildWindow::keepPlace(this, {QStringLiteral("CategoryLeft"), QStringLiteral("CategoryTop")});
    setWindowTitle(texts.caption);
    setFixedSize(Twips::toPx(7230), Twips::toPx(5880));
    QStyle *st = style();

    m_toolbar = FormKit::place(new QToolBar(this), QStringLiteral("Toolbar1"), 240, 165, 4815, 840);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const auto addButton = [&](int index, QStyle::StandardPixmap icon, const QString &text,
                               const QString &tip) {
        QAction *a = m_toolbar->addAction(st->standardIcon(icon), text);
        // Object names run from Toolbar1_1 to Toolbar1_4 in the order the buttons are added.
        a->setObjectName(QStringLiteral("Toolbar1_%1").arg(index));
        a->setToolTip(tip);
        return a;
    };
    m_new =
        addButton(1, QStyle::SP_FileIcon, QStringLiteral("Νέα"), QStringLiteral("Νέα Καταχώρηση"));
    m_edit = addButton(2, QStyle::SP_FileDialogContentsView, QStringLiteral("Διόρθωση"),
                       QStringLiteral("Διόρθωση Καταχώρησης"));
    m_update = addButton(3, QStyle::SP_DialogSaveButton, QStringLiteral("Ενημέρωση"),
                         QStringLiteral("Ενημέρωση Καταχώρησης"));
    m_delete = addButton(4, QStyle::SP_TrashIcon, QStringLiteral("Διαγραφή"),
                         QStringLiteral("Διαγραφή Καταχώρησης"));
    connect(m_new, &QAction::triggered, this, &ListEditWindow::newEntry);
    connect(m_edit, &QAction::triggered, this, &ListEditWindow::editEntry);
    connect(m_update, &QAction::triggered, this, &ListEditWindow::save);
    connect(m_delete, &QAction::triggered, this, &ListEditWindow::deleteEntry);

    m_exit =
        FormKit::place(new ToolbarLabel(this), QStringLiteral("lblClick_0"), 6360, 240, 615, 615);
    m_exit->setToolTip(QStringLiteral("Έξοδος"));
    FormKit::reachedByKeys(m_exit);
    m_exit->setAlignment(Qt::AlignCenter);
    m_exit->setPixmap(st->standardIcon(QStyle::SP_DialogCloseButton).pixmap(32, 32));
    // Exit is disabled while an entry is open, so this close only happens in browse state.
    connect(m_exit, &ToolbarLabel::clicked, this, [this] { ChildWindow::close(this); });

    m_list = FormKit::list(this, QStringLiteral("ListView1"), 240, 1200, 6770, 4020,
                           {.points = double(texts.listPointSize),
                            .bold = true,
                            .lines = FormKit::ListLook::Lines::Rows});
    // Column 1 shows the code as text but stays hidden; selectedCode reads the code from the
    // UserRole data of column 0.
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setColumnWidth(0, Twips::toPx(5000));
    m_list->setColumnHidden(1, true);
    m_list->setContextMenuPolicy(Qt::NoContextMenu);
    m_list->setMouseTracking(true); // hover selection
    // Hovering makes the row under the pointer current, except while the list is disabled during
    // an entry.
    connect(m_list, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem *item) {
        if (m_list->isEnabled())
            m_list->setCurrentItem(item);
    });
    // A double-click on empty space, with nothing selected, does nothing.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (selectedCode())
            editEntry();
    });
    // The viewport filter catches right-button presses; the tree's own context menu is off, so the
    // pop-up comes only from here and from the menu keys.
    m_list->viewport()->installEventFilter(this);
    MenuKeys::install(m_list, [this](const QPoint &pos) { showPopup(pos); });

    m_frame = FormKit::place(new QGroupBox(QStringLiteral("Ενημέρωση Κατηγορίας"), this),
                             QStringLiteral("Frame1"), 240, 5400, 6855, 375);
    m_frame->setFlat(true);
    m_frame->setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25, true));
    m_frame->setStyleSheet(QStringLiteral("QGroupBox#Frame1 { color: #ff0000; }"));
    QLabel *label = FormKit::label(
        m_frame, QStringLiteral("Label1_1"), QStringLiteral(" Περιγραφή"),
        Fonts::font(QStringLiteral("Tahoma"), 9, true), 0, 0, 1215, 390, FormKit::Fit::Keep);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background: #0000ff; color: palette(highlighted-text);"));
    m_text = FormKit::textBox(m_frame, QStringLiteral("Text1_1"), kMaxTyped, 1200, 0, 5655, 350);
    // The filter turns Enter in the text box into a save.
    m_text->installEventFilter(this);
    m_check = FormKit::place(new QCheckBox(QStringLiteral("Χρεωστική Κατηγορία"), m_frame),
                             QStringLiteral("Check1"), 1440, 720, 2775, 195);
    m_check->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75, true));
    // The check box is never shown, but newEntry clears it and editEntry loads the stored flag. An
    // edit therefore saves the category's payable flag back unchanged, and a new category is saved
    // as not payable.
    m_check->hide();
    // The frame stays hidden and disabled until enterEntryState opens an entry.
    m_frame->hide();
    m_frame->setEnabled(false);

    setTabOrder(m_list, m_text);
}

ListEditWindow::~ListEditWindow() = default;

void ListEditWindow::FillList()
{
    m_list->clear();
    const Store::Result<QList<ListStore::Entry>> rows =
        ListStore::entries(FieldsSupport::db(), m_table);
    // A read failure is reported, but the refill still finishes with an empty list and the buttons
    // reset.
    if (!rows.ok())
        ErrorBox::show(ErrorBox::Situation::Read, rows.error);
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
    for (const ListStore::Entry &e : rows.value.value_or(QList<ListStore::Entry>{})) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, e.description);
        item->setText(1, QString::number(e.code));
        item->setData(0, Qt::UserRole, e.code);
        if (m_texts.withIcons)
            item->setIcon(0, icon);
        if (e.payable)
            item->setForeground(0, QColor(0xff, 0, 0));
    }
    const bool any = m_list->topLevelItemCount() > 0;
    const bool may = mayChange();
    m_new->setEnabled(may);
    m_edit->setEnabled(any && may);
    m_delete->setEnabled(any && may);
    // This runs after the buttons are enabled from mayChange, so its decision is not overwritten.
    MainMod::keepWritesOff({m_new, m_edit, m_delete});
    m_update->setEnabled(false);
    m_exit->setEnabled(true);
    m_list->setEnabled(true);
    m_frame->setEnabled(false);
    if (any)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Every refill, including those after a save or a delete, passes the change on to the card
    // lists.
    FieldsSupport::refillCardLists();
}

std::optional<qint64> ListEditWindow::selectedCode() const
{
    const QList<QTreeWidgetItem *> sel = m_list->selectedItems();
    if (sel.isEmpty())
        return std::nullopt;
    // Only the first selected item counts; its code is the one FillList stored in UserRole.
    return sel.first()->data(0, Qt::UserRole).toLongLong();
}

std::optional<ListStore::Entry> ListEditWindow::entryToChange() const
{
    if (m_pending.open || !mayChange())
        return std::nullopt;
    const auto code = selectedCode();
    if (!code)
        return std::nullopt;
    // Re-reading gives edit and delete the stored values. A failed read or a missing row gives
    // nullopt, and the operation quietly does nothing.
    return ListStore::find(FieldsSupport::db(), m_table, *code).value;
}

void ListEditWindow::newEntry()
{
    if (m_pending.open || !mayChange())
        return;
    m_text->clear();
    m_check->setChecked(false);
    // The fields are open, isNew, table and code; a new row leaves code at 0.
    m_pending = Pending{true, true, m_table, 0};
    enterEntryState();
}

void ListEditWindow::editEntry()
{
    const auto entry = entryToChange();
    if (!entry)
        return;
    m_text->setText(entry->description);
    m_check->setChecked(entry->payable);
    // The table is fixed when the entry opens, so a later setTable cannot redirect the save.
    m_pending = Pending{true, false, m_table, entry->code};
    enterEntryState();
}

void ListEditWindow::deleteEntry()
{
    const auto entry = entryToChange();
    if (!entry)
        return;
    const MsgAnswer answer =
        Ui::msg(QStringLiteral("Είστε σίγουρος για διαγραφή του : ") + entry->description,
                MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Kordalin"));
    if (answer == MsgAnswer::Yes) {
        const auto r = ListStore::remove(FieldsSupport::db(), m_table, entry->code);
        if (!r.ok())
            ErrorBox::show(ErrorBox::Situation::Save, r.error);
    }
    // The list is refilled whatever the answer, and also after a failed delete.
    FillList();
}

void ListEditWindow::save()
{
    if (!m_pending.open)
        return;
    const QString text = m_text->text();
    // Only an entirely empty text is refused; a text of spaces passes.
    if (text.isEmpty()) {
        Ui::msg(m_texts.emptyMessage);
        TypedBoxes::focusBack(m_text);
        return;
    }
    const bool payable = m_check->isChecked();
    const Store::Result<qint64> r =
        m_pending.isNew ? ListStore::insert(FieldsSupport::db(), m_pending.table, text, payable)
                        : ListStore::update(FieldsSupport::db(), m_pending.table, m_pending.code,
                                            text, payable);
    if (!r.ok()) {
        ErrorBox::show(ErrorBox::Situation::Save, r.error);
        TypedBoxes::focusBack(m_text); // the entry stays, so the user can try again
        return;
    }
    // An edited entry deleted meanwhile: said, and the edit ends.
    if (!m_pending.isNew && *r.value != 1)
        ErrorBox::show(ErrorBox::Situation::Save, QStringLiteral("Η εγγραφή έχει διαγραφεί."));
    // The entry is closed before refilling because FillList disables the frame but does not hide
    // it or clear the pending row.
    leaveEntryState();
    FillList();
}

void ListEditWindow::enterEntryState()
{
    m_new->setEnabled(false);
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);
    m_update->setEnabled(true);
    m_list->setEnabled(false);
    m_exit->setEnabled(false);
    m_frame->setEnabled(true);
    m_frame->show();
    m_text->setFocus();
}

void ListEditWindow::leaveEntryState()
{
    m_text->clear();
    m_check->setChecked(false);
    m_list->setEnabled(true);
    m_frame->setEnabled(false);
    m_frame->hide();
    // Resetting m_pending returns inEntryState to false and lets newEntry and entryToChange act
    // again.
    m_pending = Pending{};
}

QMenu *ListEditWindow::popupMenu()
{
    if (QMenu *host = findHostMenu(m_texts.popupMenu))
        return host;
    // Without the main window (a window run on its own) the window carries the same menu.
    if (!m_ownMenu) {
        m_ownMenu = new QMenu(this);
        m_ownMenu->setObjectName(m_texts.popupMenu);
        const auto add = [this](const QString &name, const QString &text,
                                void (ListEditWindow::*op)()) {
            QAction *a = m_ownMenu->addAction(text);
            a->setObjectName(name);
            // The items call the same slots as the toolbar buttons, so their guards apply to them
            // as well.
            connect(a, &QAction::triggered, this, op);
        };
        add(m_texts.newItem, m_texts.newText, &ListEditWindow::newEntry);
        add(m_texts.editItem, m_texts.editText, &ListEditWindow::editEntry);
        add(m_texts.delItem, m_texts.delText, &ListEditWindow::deleteEntry);
    }
    return m_ownMenu;
}

void ListEditWindow::showPopup(const QPoint &viewportPos)
{
    // Clicking empty space clears the selection, which leaves only the New item usable.
    if (QTreeWidgetItem *item = m_list->itemAt(viewportPos)) {
        m_list->setCurrentItem(item);
    } else {
        m_list->clearSelection();
        m_list->setCurrentItem(nullptr);
    }
    QMenu *menu = popupMenu();
    const bool selected = selectedCode().has_value();
    const bool may = mayChange();
    if (QAction *a = menuItem(menu, m_texts.newItem))
        a->setEnabled(may);
    if (QAction *a = menuItem(menu, m_texts.editItem))
        a->setEnabled(selected && may);
    if (QAction *a = menuItem(menu, m_texts.delItem))
        a->setEnabled(selected && may);
    // This runs after the items are enabled, for the same reason as in FillList.
    MainMod::keepWritesOff({menuItem(menu, m_texts.newItem), menuItem(menu, m_texts.editItem),
                            menuItem(menu, m_texts.delItem)});
    menu->popup(m_list->viewport()->mapToGlobal(viewportPos));
}

bool ListEditWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::RightButton) {
            showPopup(me->position().toPoint());
            // Consuming the press keeps the tree from also acting on the right button.
            return true;
        }
    }
    if (watched == m_text) {
        // Enter saves when it is released; a release whose press went elsewhere (the Enter
        // that closed a message box) must not save again.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                m_enterPressed = true;
        } else if (event->type() == QEvent::KeyRelease) {
            auto *ke = static_cast<QKeyEvent *>(event);
            const int key = ke->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !ke->isAutoRepeat() &&
                m_enterPressed) {
                // The flag is cleared before save, because save may open a message box whose own
                // Enter must not count here.
                m_enterPressed = false;
                save();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A release that arrives after a message box took the focus finds the flag cleared and
            // is ignored.
            m_enterPressed = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ListEditWindow::closeEvent(QCloseEvent *event)
{
    m_pending = Pending{}; // an unsaved entry is dropped
    // The close is always accepted, even with an entry open.
    event->accept();
}
