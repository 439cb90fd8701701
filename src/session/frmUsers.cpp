/*
 * Lists the users, and adds, edits or deletes them through UsersStore on the users connection. The
 * constructor builds the list, a disabled edit frame and a pop-up menu, fills the rights-group box
 * and calls FillList. A menu command enables the frame and disables the list; it also sets
 * EditMode, m_editAa and m_editName, which Command1_Click then reads to choose between an update
 * and an add. A successful save clears the form, leaves edit mode and refills the list. A read
 * error is shown and leaves the list or the group box empty rather than stopping the form.
 */
#include "session/frmUsers.h"

#include "data/Users.h"
#include "kit/FieldBehaviour.h"
#include "kit/FieldCaption.h"
#include "kit/FormKit.h"
#include "kit/MenuKeys.h"
#include "kit/PictureButton.h"
#include "platform/Fonts.h"
#include "platform/Password.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"
#include "session/UsersStore.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace {

// ColAa is a hidden column that holds the user's aa as text. selectedAa reads the copy kept in
// ColName's UserRole data instead.
enum Column { ColName, ColGroup, ColAa };

} // namespace

frmUsers::frmUsers(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUsers"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Χρήστες και Δικαιώματα"));
    setFixedSize(Twips::toPx(5895), Twips::toPx(4575));

    m_list = FormKit::list(this, QStringLiteral("ListView1"), 120, 120, 5655, 2655,
                           {.points = 10, .bold = true});
    m_list->setColumnCount(3);
    m_list->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Group"), QStringLiteral("aa")});
    m_list->setHeaderHidden(true);
    m_list->setIconSize(QSize(32, 32));
    m_list->setColumnWidth(ColName, Twips::toPx(3000));
    m_list->setColumnWidth(ColGroup, Twips::toPx(2200));
    m_list->setColumnHidden(ColAa, true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click and MenuKeys both reach showPopup, each with a position in the list's viewport
    // coordinates.
    connect(m_list, &QWidget::customContextMenuRequested, this, &frmUsers::showPopup);
    MenuKeys::install(m_list, [this](const QPoint &pos) { showPopup(pos); });

    m_frame = new QGroupBox(QStringLiteral("Ενημέρωση Χρήστη"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(Twips::rect(120, 2880, 5655, 1695));
    m_frame->setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25, true));
    m_frame->setStyleSheet(QStringLiteral("QGroupBox::title { color: #ff0000; }"));

    auto label = [&](const QString &name, const QString &text, int top) {
        FieldCaption::add(m_frame, name, text, Twips::rect(120, top, 1575, 375));
    };
    label(QStringLiteral("Label1_1"), QStringLiteral(" Όνομα Χρήστη"), 240);
    label(QStringLiteral("Label2_1"), QStringLiteral(" Κωδικός"), 720);
    label(QStringLiteral("Label3"), QStringLiteral(" Δικαιώματα"), 1200);

    m_name = FormKit::textBox(m_frame, QStringLiteral("Text1_1"), Users::UserNameLength, 1800, 240,
                              2535, 350);
    m_password = FormKit::textBox(m_frame, QStringLiteral("Text2_1"), Password::TypedLength, 1800,
                                  720, 2535, 350);
    m_password->setEchoMode(QLineEdit::Password);

    m_group = new QComboBox(m_frame);
    m_group->setObjectName(QStringLiteral("Combo1"));
    m_group->setGeometry(Twips::rect(1800, 1200, 2535, 315));
    // The box cannot be edited, so an index of -1 always means that no group was picked, and
    // Command1_Click refuses that.
    m_group->setEditable(false);

    m_save = new PictureButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                               QStringLiteral("Επικύρωση"), m_frame);
    m_save->setObjectName(QStringLiteral("Command1_1"));
    m_save->setGeometry(Twips::rect(4440, 240, 1095, 855));
    connect(m_save, &QPushButton::clicked, this, &frmUsers::Command1_Click);

    setTabOrder(m_name, m_password);
    setTabOrder(m_password, m_group);
    setTabOrder(m_group, m_save);
    for (QWidget *field : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_password),
                           static_cast<QWidget *>(m_group)})
        FieldBehaviour::install(field, false);

    m_menu = new QMenu(QStringLiteral("mnu1"), this);
    m_menu->setObjectName(QStringLiteral("mnu1"));
    auto action = [&](const QString &name, const QString &text, void (frmUsers::*slot)()) {
        QAction *a = m_menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_newUser = action(QStringLiteral("mnuNewUser"), QStringLiteral("Νέος Χρήστης"),
                       &frmUsers::mnuNewUser_Click);
    m_editUser = action(QStringLiteral("mnuEditUser"), QStringLiteral("Ενημέρωση Χρήστη"),
                        &frmUsers::mnuEditUser_Click);
    m_deleteUser = action(QStringLiteral("mnuDeleteUser"), QStringLiteral("Διαγραφή Χρήστη"),
                          &frmUsers::mnuDeleteUser_Click);

    // This runs before the groups are loaded and may make the window taller.
    showSystemLock();

    const auto groups = UsersStore::groups(MainMod::gUsersConn());
    if (!groups.ok())
        ErrorBox::show(ErrorBox::Situation::Read, groups.error);
    // Each item carries its group code, but Command1_Click looks the code up again by the group's
    // name.
    for (const UsersStore::Group &g : groups.value.value_or(QList<UsersStore::Group>{}))
        m_group->addItem(g.name, g.code);
    // No group is preselected, so a new user needs an explicit pick.
    m_group->setCurrentIndex(-1);
    FillList();
}

void frmUsers::showSystemLock()
{
    // What the administrator fixed in the system-wide file for every account, said under the
    // list's frame so nobody hunts for a switch that does nothing.
    QStringList fixed;
    // Only "1", after trimming, counts as on. For example, " 1 " reads as ενεργή, while "0" or
    // "yes" read as ανενεργή.
    const auto state = [](const QString &value) {
        return value.trimmed() == QLatin1String("1") ? QStringLiteral("ενεργή")
                                                     : QStringLiteral("ανενεργή");
    };
    const QString options = QStringLiteral("Options");
    // A value counts only when lockedValue returns one. When neither option is locked, the window
    // keeps its size and shows no note.
    if (const auto v = Settings::lockedValue(options, QStringLiteral("UsersOn")))
        fixed << QStringLiteral("σύνδεση χρηστών ") + state(*v);
    if (const auto v = Settings::lockedValue(options, QStringLiteral("PizzaOn")))
        fixed << QStringLiteral("λήψη παραγγελιών ") + state(*v);
    if (fixed.isEmpty())
        return;
    // The height grows from 4575 to 5175 twips. The frame ends at 2880 + 1695 = 4575, so the note
    // at top 4620 sits just below it.
    setFixedSize(Twips::toPx(5895), Twips::toPx(5175));
    QLabel *lock = FormKit::label(
        this, QStringLiteral("lblSystemLock"),
        QStringLiteral("Κλειδωμένο από τον διαχειριστή για όλους τους λογαριασμούς (") +
            QDir::toNativeSeparators(Settings::systemFile()) + QStringLiteral("): ") +
            fixed.join(QStringLiteral(", ")) + QLatin1Char('.'),
        Fonts::font(QStringLiteral("Tahoma"), 8.25, false), 120, 4620, 5655, 495,
        FormKit::Fit::Keep);
    lock->setWordWrap(true);
    // Plain text, so the file path and the joined values are shown as written and never read as
    // markup.
    lock->setTextFormat(Qt::PlainText);
}

void frmUsers::FillList()
{
    m_list->clear();
    const QIcon icon = QIcon::fromTheme(QStringLiteral("avatar-default"),
                                        style()->standardIcon(QStyle::SP_DirHomeIcon));
    const auto users = UsersStore::users(MainMod::gUsersConn());
    if (!users.ok())
        ErrorBox::show(ErrorBox::Situation::Read, users.error);
    for (const UsersStore::User &u : users.value.value_or(QList<UsersStore::User>{})) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(ColName, u.userName);
        item->setText(ColGroup, u.groupName);
        item->setText(ColAa, QString::number(u.aa));
        // The aa is kept as row data so that selectedAa does not have to parse the hidden text.
        item->setData(ColName, Qt::UserRole, u.aa);
        item->setIcon(ColName, icon);
    }
    // A refill always ends with the frame disabled. Selecting the first row gives the menu's edit
    // and delete commands a row to act on.
    m_frame->setEnabled(false);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

qint64 frmUsers::selectedAa() const
{
    const QList<QTreeWidgetItem *> sel = m_list->selectedItems();
    // The result is 0 when nothing is selected, and callers take 0 to mean "no user".
    return sel.isEmpty() ? 0 : sel.first()->data(ColName, Qt::UserRole).toLongLong();
}

void frmUsers::showPopup(const QPoint &pos)
{
    // A click on empty space clears the selection, so selectedAa becomes 0 and both edit and
    // delete are disabled.
    if (QTreeWidgetItem *item = m_list->itemAt(pos))
        m_list->setCurrentItem(item);
    else
        m_list->clearSelection();
    const bool row = selectedAa() != 0;
    m_editUser->setEnabled(row);
    m_deleteUser->setEnabled(row);
    m_menu->popup(m_list->viewport()->mapToGlobal(pos));
}

void frmUsers::setEditing(bool on)
{
    // The list and the frame are never enabled together, so the selection cannot change during an
    // edit.
    m_list->setEnabled(!on);
    m_frame->setEnabled(on);
}

void frmUsers::mnuNewUser_Click()
{
    // With EditMode false and m_editAa 0, Command1_Click adds a user rather than updating one. The
    // group box keeps whatever it showed before.
    EditMode = false;
    m_editAa = 0;
    m_editName.clear();
    m_name->clear();
    m_password->clear();
    m_password->setPlaceholderText({});
    setEditing(true);
    m_name->setFocus();
}

void frmUsers::mnuEditUser_Click()
{
    const qint64 aa = selectedAa();
    if (aa == 0)
        return;
    // The user is read from the store rather than from the row. A user that is gone since the last
    // fill gives no value, and the command returns with no message.
    const auto read = UsersStore::user(MainMod::gUsersConn(), aa);
    if (!read.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, read.error);
        return;
    }
    const std::optional<UsersStore::User> u = read.value;
    if (!u)
        return;
    m_editAa = u->aa;
    m_editName = u->userName;
    m_name->setText(u->userName);
    // The stored password is a hash and cannot be shown: the box stays empty and the
    // password is kept unless a new one is typed.
    m_password->clear();
    m_password->setPlaceholderText(QStringLiteral("********"));
    // The group is found by the row's group text. If no item has that text, findText gives -1 and
    // a save is refused until a group is picked.
    m_group->setCurrentIndex(m_group->findText(m_list->currentItem()->text(ColGroup)));
    setEditing(true);
    EditMode = true;
    m_name->setFocus();
}

void frmUsers::mnuDeleteUser_Click()
{
    const qint64 aa = selectedAa();
    if (aa == 0)
        return;
    const QSqlDatabase db = MainMod::gUsersConn();
    const auto read = UsersStore::user(db, aa);
    if (!read.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, read.error);
        return;
    }
    const std::optional<UsersStore::User> u = read.value;
    if (!u)
        return;
    // The list is refilled whether the answer is no, the delete fails or the delete succeeds.
    if (Ui::msg(QStringLiteral("Είστε σίγουρος για διαγραφή του χρήστη: ") + u->userName,
                MsgButtons::YesNo, MsgIcon::None, MainMod::AppName) == MsgAnswer::Yes) {
        if (const auto r = UsersStore::deleteUser(db, aa); !r.ok())
            ErrorBox::show(ErrorBox::Situation::Save, r.error);
    }
    FillList();
}

void frmUsers::refuse(const QString &text, QWidget *focus)
{
    Ui::msg(text);
    // The refused field gets the focus back, so the user can correct it at once.
    TypedBoxes::focusBack(focus);
}

void frmUsers::Command1_Click()
{
    const QString name = m_name->text();
    const QString password = m_password->text();
    const QSqlDatabase db = MainMod::gUsersConn();
    // The checks run in this order: group, empty name, reserved or taken name, empty password,
    // group code. The first failure stops the save.
    if (m_group->currentIndex() < 0) {
        refuse(QStringLiteral("Δεν έχετε επιλέξει ομάδα δικαιωμάτων\r\n για τον χρήστη ") + name,
               m_group);
        return;
    }
    if (name.isEmpty()) {
        refuse(QStringLiteral("Το όνομα Χρήστη δεν μπορεί να είναι κενό !!!"), m_name);
        return;
    }
    // Names are unique without regard to case, also when an edit renames a user; "Admin" is
    // the fixed account's.
    const bool keepsOwnName = EditMode && name == m_editName;
    // During an edit the edited user's aa is passed, so its own row can be left out of the search.
    // A new user passes 0.
    const auto taken = UsersStore::nameTaken(db, name, EditMode ? m_editAa : 0);
    // A failed read says nothing of the name: the save waits for an answer.
    if (!taken.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, taken.error);
        return;
    }
    if ((UsersStore::isReservedName(name) && !keepsOwnName) || taken.value.value_or(false)) {
        refuse(QStringLiteral("Το όνομα Χρήστη ") + name + QStringLiteral(" υπάρχει ήδη !!!"),
               m_name);
        return;
    }
    // An empty password is allowed only during an edit, where it means "keep the stored one".
    if (password.isEmpty() && !EditMode) {
        refuse(QStringLiteral("Για λόγους ασφαλείας ο Κωδικός δεν μπορεί να είναι κενό !!!"),
               m_password);
        return;
    }
    const QString groupName = m_group->currentText();
    const auto groupRead = UsersStore::groupCode(db, groupName);
    if (!groupRead.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, groupRead.error);
        return;
    }
    const std::optional<int> code = groupRead.value;
    // A group that was listed but can no longer be found by its name stops the save with a message
    // naming the group.
    if (!code) {
        Ui::msg(QStringLiteral("Υπάρχει πρόβλημα με την συγκεκριμένη ομάδα Δικαιωμάτων (") +
                groupName + QStringLiteral(")"));
        return;
    }
    const QString failed =
        EditMode ? UsersStore::updateUser(
                       db, m_editAa, name,
                       password.isEmpty() ? std::nullopt : std::optional<QString>(password), *code)
                       .error
                 : UsersStore::addUser(db, name, password, *code).error;
    if (!failed.isEmpty()) {
        ErrorBox::show(ErrorBox::Situation::Save, failed);
        return;
    }
    // The form is reset only after a successful save. A failed save keeps the typed values and
    // stays in edit mode.
    m_name->clear();
    m_password->clear();
    m_password->setPlaceholderText({});
    setEditing(false);
    EditMode = false;
    m_editAa = 0;
    FillList();
}
