/*
 * Entry-password dialog shown at start-up. Start() either hands over to the user log-on window
 * when user log-in is on, or reads the stored entry password; an empty one admits at once,
 * otherwise Enter in the password box runs check(). admit() shows the main window and closes this
 * one, which deletes itself on close. A wrong password shows a red notice that disappears as soon
 * as the box's text changes.
 */
#include "core/frmLogin.h"

#include "core/Backdrop.h"
#include "core/EntryPassword.h"
#include "core/ErrorBox.h"
#include "core/FitText.h"
#include "core/MainMod.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSqlError>
#include <QTimer>

namespace {

// Bold Tahoma 9, word-wrapped and top-left aligned; the parent owns the label.
QLabel *label(QWidget *parent, const char *name, const QString &text, QRect at)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(at);
    l->setFont(Fonts::font(QStringLiteral("Tahoma"), 9, true));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

frmLogin::frmLogin()
{
    setObjectName(QStringLiteral("frmLogin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Σύνδεση"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Twips::toPx(6630), Twips::toPx(5130));
    Backdrop::install(this);

    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setGeometry(Twips::rect(3360, 3600, 2685, 345));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->installEventFilter(this);
    QLabel *prompt = label(this, "Label1", QStringLiteral("Παρακαλώ πληκτρολογήστε τον κωδικό"),
                           Twips::rect(2280, 3240, 3735, 615));
    // The prompt reads as one line that the second label continues.
    prompt->setWordWrap(false);
    FitText::shrinkToWidth(prompt, prompt->text());
    label(this, "Label2", QStringLiteral("εισόδου..."), Twips::rect(2280, 3600, 1095, 255));
    m_wrong = label(this, "Label3",
                    QStringLiteral("   Ο κωδικός σας είναι λάθος, παρακαλώ προσπαθηστε ξανα!"),
                    Twips::rect(3360, 4200, 3135, 495));
    m_wrong->setStyleSheet(QStringLiteral("color: #FF0000;"));
    m_wrong->hide();
    connect(m_password, &QLineEdit::textChanged, m_wrong, &QWidget::hide);

    // Centred on the primary screen's free area; without a screen it stays where the system puts
    // it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmLogin::Start()
{
    // Load: user log-in mode hands over without reading the entry password.
    m_handedOver = false;
    if (MainMod::gUsersOn) {
        MainMod::ShowLogon();
        m_handedOver = true;
    } else {
        LoginSucceeded = false;
        const std::optional<QString> stored = EntryPassword::stored();
        // No value means the stored password could not be read: the connection's error is shown,
        // the program ends and the dialog is never shown.
        if (!stored) {
            ErrorBox::show(ErrorBox::Situation::Read, MainMod::gConn().lastError().text());
            MainMod::EndProgram();
            deleteLater();
            return;
        }
        m_stored = *stored;
    }
    // The user log-in window carries on alone.
    if (m_handedOver) {
        deleteLater();
        return;
    }
    show();
    // It is shown first even when admitted at once, since admit() hides and closes it.
    if (m_stored.isEmpty()) {
        admit();
    } else {
        activateWindow();
        m_password->setFocus();
    }
}

void frmLogin::admit()
{
    LoginSucceeded = true;
    // The main window is up before this one goes, so the program never sees itself windowless.
    hide();
    MainMod::ShowMain();
    close();
}

void frmLogin::check()
{
    // Exact comparison: case and blanks count.
    if (EntryPassword::matches(m_stored, m_password->text())) {
        admit();
        return;
    }
    // Clearing the box fires textChanged, which hides the notice, so the notice is shown only
    // after the clear; the other order would hide it again at once.
    ui().beep();
    m_password->clear();
    m_password->setFocus();
    m_wrong->show();
}

bool frmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_password) {
        // Both press and release of Return or Enter are swallowed, so the box never acts on them;
        // check() runs only on a release that is not auto-repeat, so holding the key checks once.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
                    check();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // The selection spans the text without its surrounding blanks, from the start.
            QTimer::singleShot(0, m_password, [e = m_password] {
                // Deferred by a zero timer so it runs after the focus change is handled; for "abc
                // " it selects "abc".
                e->setSelection(0, int(e->text().trimmed().size()));
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}
