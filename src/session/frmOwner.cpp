/*
 * Edits the owner's letterhead details: a name, an address, a telephone and an e-mail, each kept
 * in the settings' "Settings" section under its own key. The constructor builds one caption and
 * one text box per entry of a row table, and fills each box from its stored value. The OK button
 * refuses an empty name, writes all four boxes back and accepts the dialog. When it is shown after
 * a declined agreement, the dialog closes itself.
 */
#include "session/frmOwner.h"

#include "kit/FieldBehaviour.h"
#include "kit/FitText.h"
#include "kit/FormKit.h"
#include "kit/PictureButton.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "session/MainMod.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

const QString kSettings = QStringLiteral("Settings");
// The letterhead's texts live in the settings, up to this many characters each as typed.
constexpr int kTyped = 100;

} // namespace

frmOwner::frmOwner()
{
    setObjectName(QStringLiteral("frmOwner"));
    setWindowTitle(QStringLiteral("Στοιχεία κατόχου"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setFixedSize(Twips::toPx(5505), Twips::toPx(2505));

    const QFont labelFont = Fonts::font(QStringLiteral("Tahoma"), 9.75, true);
    const QFont boxFont = Fonts::font(QStringLiteral("Tahoma"), 9.75);
    struct Row
    {
        const char *label, *labelText, *box, *key;
        int top;
    };
    // The row order fixes the box order: boxes[0] to boxes[3] become the name, address, phone and
    // e-mail boxes. Each top is in twips, 360 below the one before. A key here must match the key
    // Command1_Click writes.
    const Row rows[] = {
        {"Label7", " Ονοματεπώνυμο", "Text7_5", "Name", 120},
        {"Label8", " Διεύθυνση", "Text7_2", "Address", 480},
        {"Label9", " Τηλέφωνο", "Text7_1", "Phone", 840},
        {"Label16", " Email", "Text7_0", "Email", 1200},
    };
    QLineEdit *boxes[4] = {};
    int i = 0;
    for (const Row &r : rows) {
        auto *l = new QLabel(QString::fromUtf8(r.labelText), this);
        l->setObjectName(QString::fromLatin1(r.label));
        l->setGeometry(Twips::rect(240, r.top, 1815, 300));
        l->setAutoFillBackground(true);
        l->setStyleSheet(QStringLiteral("background-color: #FFC080;"));
        l->setFont(labelFont);
        FitText::shrinkToWidth(l, l->text());
        // The limit holds for typing; a longer stored value is shown and kept whole.
        auto *e = FormKit::textBox(this, QString::fromLatin1(r.box), kTyped, 2160, r.top, 3135);
        e->setFont(boxFont);
        // A missing setting reads as empty, so the box starts blank.
        e->setText(Settings::get(kSettings, QString::fromLatin1(r.key), QString()));
        FieldBehaviour::install(e);
        boxes[i++] = e;
    }
    m_name = boxes[0];
    m_address = boxes[1];
    m_phone = boxes[2];
    m_email = boxes[3];

    auto *ok = new PictureButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                                 QStringLiteral("Επικύρωση"), this);
    ok->setObjectName(QStringLiteral("Command1_1"));
    ok->setGeometry(Twips::rect(4200, 1560, 1095, 855));
    ok->setToolTip(QStringLiteral("Επικύρωση Στοιχείων"));
    ok->setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25, true));
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmOwner::Command1_Click);

    // Tab goes through the rows top to bottom and ends on the OK button, which is the auto-default
    // button, so Enter there saves.
    setTabOrder(m_name, m_address);
    setTabOrder(m_address, m_phone);
    setTabOrder(m_phone, m_email);
    setTabOrder(m_email, ok);
    FormKit::mnemonics(this);
    m_name->setFocus();
}

void frmOwner::showEvent(QShowEvent *event)
{
    // The base handler runs first, so the window is shown before any reject.
    QDialog::showEvent(event);
    // After a declined agreement this window has nothing to do.
    if (MainMod::gNotAgreed)
        QTimer::singleShot(0, this, &QDialog::reject);
}

void frmOwner::Command1_Click()
{
    // Only the empty text is refused; a name of blanks is a name.
    if (m_name->text().isEmpty()) {
        Ui::msg(QStringLiteral(" Πρέπει να συμπληρώσετε τα Στοιχεία σας"));
        return;
    }
    // The four values are written only after the name check passes. The address, phone and e-mail
    // boxes may be empty and are then stored empty.
    Settings::set(kSettings, QStringLiteral("Name"), m_name->text());
    Settings::set(kSettings, QStringLiteral("Address"), m_address->text());
    Settings::set(kSettings, QStringLiteral("Phone"), m_phone->text());
    Settings::set(kSettings, QStringLiteral("Email"), m_email->text());
    accept();
}
