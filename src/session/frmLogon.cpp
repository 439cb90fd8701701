/*
 * Runs the user log-in dialog: a name and a password are checked against UsersStore. The exact
 * fixed name is tried first against the Admin account, then every name is looked up among the
 * users rows. On success, logOn records the name and group in MainMod, remembers the name in the
 * settings so it is filled in next time, emits admitted and closes the dialog. Cancel ends the
 * program. A status bar drawn by hand along the bottom shows the prompt.
 */
#include "session/frmLogon.h"

#include "data/Users.h"
#include "kit/FieldBehaviour.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "session/Backdrop.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"
#include "session/UsersStore.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

frmLogon::frmLogon(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogon"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Twips::toPx(6585), Twips::toPx(4470));
    setFont(Fonts::font(QStringLiteral("Tahoma"), 11.25));
    setWindowTitle(QStringLiteral("Σύνδεση χρήστη"));

    const QFont labelFont = Fonts::font(QStringLiteral("Tahoma"), 11.25, true);
    const QFont boxFont = Fonts::font(QStringLiteral("Tahoma"), 9, true);

    m_label1 = FormKit::label(this, QStringLiteral("Label1"), QStringLiteral("Όνομα Χρήστη"),
                              labelFont, 1080, 2280, 2055, 255, FormKit::Fit::Keep);
    // The stand-in face runs wider: the longer caption sets one size for both.
    m_label2 = FormKit::label(this, QStringLiteral("Label2"), QStringLiteral("Κωδικός Εισόδου"),
                              labelFont, 1080, 2760, 2055);
    // Label1 takes the font that Label2 ended up with after fitting its longer caption.
    m_label1->setFont(m_label2->font());

    m_text1 = FormKit::textBox(this, QStringLiteral("Text1"), 0, 3240, 2280, 2895);
    m_text1->setFont(boxFont);
    m_text2 = FormKit::textBox(this, QStringLiteral("Text2"), 0, 3240, 2760, 2895);
    m_text2->setFont(boxFont);
    m_text2->setEchoMode(QLineEdit::Password);

    m_command1 = FormKit::button(this, QStringLiteral("Command1"), QStringLiteral("Σύνδεση"), 3240,
                                 3240, 1215, 495);
    m_command2 = FormKit::button(this, QStringLiteral("Command2"), QStringLiteral("Άκυρο"), 4920,
                                 3240, 1215, 495);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    // A status bar keeps the small system face; the window's 11 points do not fit its height.
    m_statusBar->setFont(Fonts::font(QStringLiteral("MS Sans Serif"), 8.25));
    // There is no layout, so the bar is placed by hand along the bottom edge: full width and 255
    // twips high.
    m_statusBar->setGeometry(0, height() - Twips::toPx(255), width(), Twips::toPx(255));

    setTabOrder(m_text1, m_text2);
    setTabOrder(m_text2, m_command1);
    setTabOrder(m_command1, m_command2);
    FieldBehaviour::install(m_text1, false);
    FieldBehaviour::install(m_text2, false);
    Backdrop::install(this);

    connect(m_command1, &QPushButton::clicked, this, &frmLogon::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &frmLogon::Command2_Click);

    // The name last used to log in is filled in; the password box always starts empty.
    m_text1->setText(Settings::get(QStringLiteral("Settings"), QStringLiteral("UserName"), {}));
    m_text2->clear();
    m_text1->setFocus();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ShowStatus(QStringLiteral("Δώστε τον Χρήστη και τον Κώδικό του !!!"));
    FormKit::mnemonics(this);
}

void frmLogon::ShowStatus(const QString &text)
{
    m_statusBar->showMessage(text);
    // Repainting at once makes the text visible even before control returns to the event loop.
    m_statusBar->repaint();
}

void frmLogon::Command1_Click()
{
    const QString name = m_text1->text();
    // An empty name only beeps; no lookup is made.
    if (name.isEmpty()) {
        ui().beep();
        return;
    }
    const QSqlDatabase db = MainMod::gUsersConn();
    const QString password = m_text2->text();
    // Only an exact, case-sensitive match tries the fixed account; any other spelling goes
    // straight to the users rows.
    if (name == UsersStore::adminName()) {
        const Store::Result<bool> admin = UsersStore::checkAdminPassword(db, password);
        // A failed read carries no value, so value_or(false) treats it as no match; its error is
        // shown, and the users rows are still tried below, as they are after a wrong Admin
        // password.
        if (admin.value.value_or(false)) {
            logOn(Users::AdministratorGroup);
            return;
        }
        if (!admin.ok())
            ErrorBox::show(ErrorBox::Situation::Read, admin.error);
    }
    const auto group = UsersStore::logonGroup(db, name, password);
    if (!group.ok()) {
        // A failed read is no wrong password.
        ErrorBox::show(ErrorBox::Situation::Read, group.error);
        return;
    }
    // An answer with no value means no row matched the name and password.
    if (group.value) {
        logOn(*group.value);
        return;
    }
    // A wrong name or password beeps and clears only the password, keeping the name for another
    // try.
    ui().beep();
    m_text2->clear();
}

void frmLogon::logOn(int group)
{
    // The name and group are set before admitted is emitted, so its receivers already see the
    // logged-in user.
    MainMod::gUserName = m_text1->text();
    Settings::set(QStringLiteral("Settings"), QStringLiteral("UserName"), MainMod::gUserName);
    MainMod::gUserGroup = group;
    emit admitted();
    close();
}

void frmLogon::Command2_Click()
{
    // Cancel ends the program at once; nothing is saved on the way out.
    MainMod::EndProgram();
    // EndProgram runs first; the dialog is then only hidden, not closed, so admitted is never
    // emitted on cancel.
    hide();
}
