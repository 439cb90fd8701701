/*
 * Changes one password, chosen by MainMod::gUsersOn: the fixed Admin account's password in the
 * users store in user log-in mode, otherwise the entry password kept by EntryPassword.
 * Command1_Click runs its steps in a fixed order: it checks the old password, then checks that the
 * new one matches its confirmation, then stores it, then reports success and closes. Each refusal
 * goes through refuse, which shows the message and puts focus back in the box at fault. A failed
 * read or save shows an error box and leaves the window open.
 */
#include "session/frmAdmin.h"

#include "kit/ChildWindow.h"
#include "kit/FieldBehaviour.h"
#include "kit/FieldCaption.h"
#include "kit/FormKit.h"
#include "kit/PictureButton.h"
#include "platform/Fonts.h"
#include "platform/Password.h"
#include "platform/Twips.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"
#include "session/Backdrop.h"
#include "session/EntryPassword.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"
#include "session/UsersStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

frmAdmin::frmAdmin(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAdmin"));
    // Closing the window through ChildWindow::close frees it, and its child boxes with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Twips::toPx(6660), Twips::toPx(5130));
    // The title reads the mode once, at construction; Command1_Click reads the same flag again on
    // each click.
    setWindowTitle(MainMod::gUsersOn ? QStringLiteral("Αλλαγή κωδικού Administrator")
                                     : QStringLiteral("Αλλαγή κωδικού εισόδου"));

    const QFont labelFont = Fonts::font(QStringLiteral("Tahoma"), 9, true);
    // The lambda captures labelFont by reference, which holds only because it is called before the
    // constructor returns.
    auto label = [&](const QString &name, const QString &text, int top) {
        FieldCaption::add(this, name, text, Twips::rect(1200, top, 1575, 375))->setFont(labelFont);
    };
    label(QStringLiteral("Label1_1"), QStringLiteral(" Παλαιός"), 2640);
    label(QStringLiteral("Label2_1"), QStringLiteral(" Νέος"), 3120);
    label(QStringLiteral("Label3"), QStringLiteral(" Επιβεβαίωση"), 3600);

    auto box = [&](const QString &name, int top) {
        // Each box accepts at most Password::TypedLength characters and echoes masked characters.
        QLineEdit *t = FormKit::textBox(this, name, Password::TypedLength, 2880, top, 2535, 350);
        t->setEchoMode(QLineEdit::Password);
        return t;
    };
    m_old = box(QStringLiteral("Text1_1"), 2640);
    m_new = box(QStringLiteral("Text2_1"), 3120);
    m_confirm = box(QStringLiteral("Text3"), 3600);

    m_command1 = new PictureButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                                   QStringLiteral("Επικύρωση"), this);
    m_command1->setObjectName(QStringLiteral("Command1_1"));
    m_command1->setGeometry(Twips::rect(5280, 4080, 1095, 855));
    m_command1->setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25, true));
    m_command1->setStyleSheet(QStringLiteral("background-color: #ffffc0;"));
    connect(m_command1, &QPushButton::clicked, this, &frmAdmin::Command1_Click);

    setTabOrder(m_old, m_new);
    setTabOrder(m_new, m_confirm);
    setTabOrder(m_confirm, m_command1);
    for (QLineEdit *box : {m_old, m_new, m_confirm})
        FieldBehaviour::install(box, false);
    Backdrop::install(this);
    m_old->setFocus();
}

void frmAdmin::refuse(const QString &text, QLineEdit *focus)
{
    Ui::msg(text);
    TypedBoxes::focusBack(focus);
}

void frmAdmin::Command1_Click()
{
    const bool admin = MainMod::gUsersOn;
    const QString oldPass = m_old->text();
    bool oldRight = false;
    if (admin) {
        const Store::Result<bool> c =
            UsersStore::checkAdminPassword(MainMod::gUsersConn(), oldPass);
        // A failed read stops the change with an error box; it is not treated as a wrong old
        // password.
        if (!c.ok()) {
            ErrorBox::show(ErrorBox::Situation::Read, c.error);
            return;
        }
        oldRight = *c.value;
    } else {
        const Store::Result<QString> stored = EntryPassword::stored();
        if (!stored.ok()) {
            ErrorBox::show(ErrorBox::Situation::Read, stored.error);
            return;
        }
        oldRight = EntryPassword::matches(*stored.value, oldPass);
    }
    // An empty stored password admits only an empty old one.
    if (!oldRight) {
        refuse(QStringLiteral("Ο παλιός Κωδικός δεν είναι σωστός !!!"), m_old);
        return;
    }
    // The value stored is taken from the confirmation box; it equals the New box whenever this
    // check passes.
    const QString password = m_confirm->text();
    // An empty new password is refused only in Admin mode. In entry mode, empty New and Confirm
    // boxes pass and store an empty entry password, which frmLogin then admits without asking.
    if (m_new->text() != password || (admin && password.isEmpty())) {
        refuse(admin ? QStringLiteral("Ο καινούργιος Κωδικός δεν συμφωνεί στην επιβεβαίωση ή "
                                      "είναι κενός !!!")
                     : QStringLiteral("Ο καινούργιος Κωδικός δεν συμφωνεί στην επιβεβαίωση !!!"),
               m_new);
        return;
    }
    // The success message only once the new password is stored.
    const Store::Result<Store::Done> saved =
        admin ? UsersStore::setAdminPassword(MainMod::gUsersConn(), password)
              : EntryPassword::store(password);
    // On a failed save the window stays open with what was typed, so the user can try again.
    if (!saved.ok()) {
        ErrorBox::show(ErrorBox::Situation::Save, saved.error);
        return;
    }
    Ui::msg(admin ? QStringLiteral("Η αλλαγή του Κωδικού του Admin έγινε επιτυχώς !!!")
                  : QStringLiteral("Η αλλαγή του Κωδικού Εισόδου έγινε επιτυχώς !!!"));
    ChildWindow::close(this);
}
