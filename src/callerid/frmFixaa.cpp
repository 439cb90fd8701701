/*
 * Shows the number the next ticket will carry and lets the user change it. The constructor reads
 * the number through TicketData::nextNumber, and the update button writes the edited number back
 * through TicketData::setNextNumber. The number box takes digits only, at most kDigits of them. An
 * emptied box becomes "0" when it loses focus. A successful update closes the window through
 * ChildWindow::close.
 */
#include "callerid/frmFixaa.h"

#include "callerid/TicketData.h"
#include "kit/ChildWindow.h"
#include "kit/FieldBehaviour.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/SystemMessage.h"
#include "platform/Twips.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
// Digits only, and never more than the counter can hold.
constexpr int kDigits = 9;
} // namespace

frmFixaa::frmFixaa()
{
    setObjectName(QStringLiteral("frmFixaa"));
    // The purge window keeps its place under the same keys.
    ChildWindow::keepPlace(this, {QStringLiteral("FixFilesLeft"), QStringLiteral("FixFilesTop")});
    setWindowTitle(QStringLiteral("Ενημέρωση αα"));
    setFixedSize(Twips::toPx(5070), Twips::toPx(645));

    FormKit::label(this, QStringLiteral("Label1"), QStringLiteral("Ο επόμενος αα είναι"),
                   Fonts::font(QStringLiteral("Tahoma"), 9, true), 120, 180, 2040, 285,
                   FormKit::Fit::Keep);

    m_number =
        FormKit::textBox(this, QStringLiteral("txtΣυχνότητα"), kDigits, 2160, 150, 1215, 315);
    m_number->setFont(Fonts::font(QStringLiteral("Tahoma"), 9));
    m_number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The pattern accepts an empty box (so it can be cleared while typing) or up to nine digits.
    // Signs and separators are refused, so the largest value is 999999999.
    m_number->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(kDigits)), m_number));
    FieldBehaviour::install(m_number);
    m_number->installEventFilter(this);

    m_update = FormKit::button(this, QStringLiteral("Command1"), QStringLiteral("Ενημέρωση"), 3480,
                               105, 1455, 405);
    connect(m_update, &QPushButton::clicked, this, &frmFixaa::Command1_Click);
    // Tab from the button goes to the number box.
    setTabOrder(m_update, m_number);

    // On a failed read the box stays empty and the window still opens, so the user can type a
    // number in.
    if (const Store::Result<qint64> aa = TicketData::nextNumber(); aa.ok())
        m_number->setText(QString::number(*aa.value));
    else
        Ui::msg(SystemMessage::greek(aa.error, SystemMessage::Area::Data), MsgButtons::Ok,
                MsgIcon::Critical);
}

frmFixaa *frmFixaa::showWindow()
{
    return ChildWindow::open<frmFixaa>([] { return new frmFixaa; });
}

void frmFixaa::showEvent(QShowEvent *event)
{
    // Only the first show moves focus to the button. Later shows, such as a restore, leave focus
    // where the user put it.
    if (!m_shown) {
        m_shown = true;
        m_update->setFocus();
    }
    QWidget::showEvent(event);
}

bool frmFixaa::eventFilter(QObject *watched, QEvent *event)
{
    // Only a focus-out from an empty box is changed. The event is still passed on, so the box
    // handles its own focus-out as usual.
    if (watched == m_number && event->type() == QEvent::FocusOut && m_number->text().isEmpty())
        m_number->setText(QStringLiteral("0"));
    return QWidget::eventFilter(watched, event);
}

void frmFixaa::Command1_Click()
{
    bool ok = false;
    const qint64 aa = m_number->text().toLongLong(&ok);
    // An empty box fails toLongLong (ok is false), so the message is shown and focus goes back to
    // the box instead of saving.
    if (!ok || aa < 0) {
        Ui::msg(QStringLiteral("Δώστε έναν αριθμό από 0 έως 999999999!"), MsgButtons::Ok,
                MsgIcon::Critical);
        TypedBoxes::focusBack(m_number);
        return;
    }
    // On a failed write the window stays open so the user can try again.
    if (const auto set = TicketData::setNextNumber(aa); !set.ok()) {
        Ui::msg(SystemMessage::greek(set.error, SystemMessage::Area::Data), MsgButtons::Ok,
                MsgIcon::Critical);
        return;
    }
    Ui::msg(QStringLiteral("Η Ενημέρωση έγινε!"), MsgButtons::Ok, MsgIcon::Information);
    // The window closes only after the store has taken the number.
    ChildWindow::close(this);
}
