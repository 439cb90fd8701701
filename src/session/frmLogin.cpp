#include "session/frmLogin.h"

#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "session/Backdrop.h"
#include "session/EntryPassword.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

frmLogin::frmLogin()
{
    setObjectName(QStringLiteral("frmLogin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Σύνδεση"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Twips::toPx(6630), Twips::toPx(5130));
    Backdrop::install(this);

    m_password = FormKit::textBox(this, QStringLiteral("txtPassword"), 0, 3360, 3600, 2685, 345);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->installEventFilter(this);
    const QFont font = Fonts::font(QStringLiteral("Tahoma"), 9, true);
    // The prompt reads as one line that the second label continues.
    QLabel *prompt = FormKit::label(this, QStringLiteral("Label1"),
                                    QStringLiteral("Παρακαλώ πληκτρολογήστε τον κωδικό"), font,
                                    2280, 3240, 3735, 615);
    QLabel *more = FormKit::label(this, QStringLiteral("Label2"), QStringLiteral("εισόδου..."),
                                  font, 2280, 3600, 1095, 255, FormKit::Fit::Keep);
    m_wrong =
        FormKit::label(this, QStringLiteral("Label3"),
                       QStringLiteral("   Ο κωδικός σας είναι λάθος, παρακαλώ προσπαθηστε ξανα!"),
                       font, 3360, 4200, 3135, 495, FormKit::Fit::Keep);
    for (QLabel *l : {prompt, more, m_wrong})
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel *l : {more, m_wrong})
        l->setWordWrap(true);
    m_wrong->setStyleSheet(QStringLiteral("color: #FF0000;"));
    m_wrong->hide();
    connect(m_password, &QLineEdit::textChanged, m_wrong, &QWidget::hide);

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
        const Store::Result<QString> stored = EntryPassword::stored();
        if (!stored.ok()) {
            ErrorBox::show(ErrorBox::Situation::Read, stored.error);
            MainMod::EndProgram();
            deleteLater();
            return;
        }
        m_stored = *stored.value;
    }
    // The user log-in window carries on alone.
    if (m_handedOver) {
        deleteLater();
        return;
    }
    // Without a password there is nothing to type: the main window comes at once, and this
    // window is never put on the screen.
    if (m_stored.isEmpty()) {
        admit();
        return;
    }
    show();
    activateWindow();
    m_password->setFocus();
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
    ui().beep();
    m_password->clear();
    m_password->setFocus();
    m_wrong->show();
}

bool frmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_password) {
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
                e->setSelection(0, int(e->text().trimmed().size()));
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}
