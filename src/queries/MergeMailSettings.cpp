/*
 * Lets the user edit the saved mail account used for merged e-mails. The constructor lays out
 * three text boxes and fills them from SmtpMail::savedAccount. accept checks the server and the
 * sender before SmtpMail::saveAccount stores all three. Nothing is saved when the dialog is
 * cancelled or a check fails.
 */
#include "queries/MergeMailSettings.h"

#include "kit/FormKit.h"
#include "platform/Settings.h"
#include "platform/SmtpMail.h"
#include "platform/UiServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

MergeMailSettings::MergeMailSettings(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MergeMailSettings"));
    setWindowTitle(QStringLiteral("Ρυθμίσεις Αλληλογραφίας"));
    // The size is fixed because every control below sits at an absolute position given in the same
    // twip units, so nothing reflows.
    setFixedSize(Twips::toPx(6600), Twips::toPx(2900));

    FormKit::label(this, QStringLiteral("lblServer"), QStringLiteral("Διακομιστής:"), 120, 180,
                   1500);
    m_server = FormKit::textBox(this, QStringLiteral("txtServer"), 0, 1680, 150, 4700);
    m_server->setPlaceholderText(QStringLiteral("smtps://mail.example.gr:465"));
    FormKit::label(this, QStringLiteral("lblUser"), QStringLiteral("Χρήστης:"), 120, 600, 1500);
    m_user = FormKit::textBox(this, QStringLiteral("txtUser"), 0, 1680, 570, 4700);
    FormKit::label(this, QStringLiteral("lblFrom"), QStringLiteral("Αποστολέας:"), 120, 1020, 1500);
    m_from = FormKit::textBox(this, QStringLiteral("txtFrom"), 0, 1680, 990, 4700);
    auto *note =
        FormKit::label(this, QStringLiteral("lblNote"),
                       QStringLiteral("Ο κωδικός ζητείται σε κάθε αποστολή και δεν αποθηκεύεται."),
                       120, 1500, 6300);
    note->setWordWrap(true);

    auto *ok = FormKit::button(this, QStringLiteral("cmdOk"), QStringLiteral("Εντάξει"), 3600, 2250,
                               1300, 405);
    auto *cancel = FormKit::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Άκυρο"), 5080,
                                   2250, 1300, 405);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &MergeMailSettings::accept);
    connect(cancel, &QPushButton::clicked, this, &MergeMailSettings::reject);

    // The boxes open with the stored values, so OK with no edits saves the same account back,
    // apart from trimming the server and the sender.
    const SmtpMail::Account account = SmtpMail::savedAccount();
    m_server->setText(account.server);
    m_user->setText(account.user);
    m_from->setText(account.fromAddress);
    FormKit::mnemonics(this);
}

void MergeMailSettings::accept()
{
    const QString server = m_server->text().trimmed();
    // An empty server passes this check and is saved empty; sendMails then refuses to run until
    // the saved server passes isServerUrl.
    if (!server.isEmpty() && !SmtpMail::isServerUrl(server)) {
        Ui::msg(QStringLiteral("Ο διακομιστής γράφεται smtps://όνομα:θύρα ή smtp://όνομα:θύρα!"));
        m_server->setFocus();
        return;
    }
    const QString from = m_from->text().trimmed();
    if (!from.isEmpty() && !SmtpMail::isPlainAddress(from)) {
        Ui::msg(QStringLiteral("Ο αποστολέας πρέπει να είναι μία διεύθυνση e-mail!"));
        m_from->setFocus();
        return;
    }
    // The user name is saved untrimmed, unlike the other two. An empty user means a run sends
    // without asking for a password.
    SmtpMail::saveAccount(server, m_user->text(), from);
    QDialog::accept();
}
