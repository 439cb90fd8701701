/*
 * A modal dialog that shows the end-user terms, read from an embedded text resource, in a
 * read-only box. Agree records the acceptance under Settings/Agree and accepts the dialog.
 * Disagree sets MainMod::gNotAgreed and rejects the dialog.
 */
#include "session/frmAgreement.h"

#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "session/MainMod.h"

#include "session/SessionResources.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

frmAgreement::frmAgreement()
{
    setObjectName(QStringLiteral("frmAgreement"));
    setWindowTitle(QStringLiteral("Άδεια χρήσης τελικού χρήστη"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setFixedSize(Twips::toPx(6975), Twips::toPx(4560));

    auto *text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("Text1"));
    text->setGeometry(Twips::rect(120, 120, 6735, 3975));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25));
    // Runs before the QFile below opens the resource path it reads the terms from.
    initSessionResources();
    QFile terms(QStringLiteral(":/session/agreement.txt"));
    // If the resource cannot be opened, the box stays empty and both buttons still work.
    if (terms.open(QIODevice::ReadOnly))
        text->setPlainText(QString::fromUtf8(terms.readAll()));

    auto *agree = new QPushButton(QStringLiteral("Συμφωνώ"), this);
    agree->setObjectName(QStringLiteral("Command1"));
    agree->setGeometry(Twips::rect(2100, 4200, 1215, 255));
    connect(agree, &QPushButton::clicked, this, &frmAgreement::Command1_Click);
    auto *disagree = new QPushButton(QStringLiteral("Διαφωνώ"), this);
    disagree->setObjectName(QStringLiteral("Command2"));
    disagree->setGeometry(Twips::rect(3660, 4200, 1215, 255));
    connect(disagree, &QPushButton::clicked, this, &frmAgreement::Command2_Click);
    FormKit::mnemonics(this);
    text->setFocus();
}

void frmAgreement::Command1_Click()
{
    // The value "OK" under the Agree key is written before accept(), so it is stored by the time
    // the dialog's result is delivered.
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Agree"), QStringLiteral("OK"));
    accept();
}

void frmAgreement::Command2_Click()
{
    // The flag is set before reject(), so it is already in place when the rejection is delivered.
    MainMod::gNotAgreed = true;
    reject();
}
