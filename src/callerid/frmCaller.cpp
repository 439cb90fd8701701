/*
 * Builds the card dialler on DialWindow: a hidden number box that takes only digits and commas,
 * and a right-aligned label that shows the whole number dialled. Showing the window queues
 * Form_Activate, which dials once when callNow is set, and the Dial button dials again. Each dial
 * rereads the stored modem port and prefix. done clears the number and the flag, so a reused
 * window does not dial on its next show.
 */
#include "callerid/frmCaller.h"

#include "callerid/CallerLine.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

const QString kSettings = QStringLiteral("Settings");

// An unset setting is passed as "0"; dialStored treats an empty result as no port chosen.
QString storedModemPort()
{
    return CallerLine::portFromSetting(
        Settings::get(kSettings, QStringLiteral("ModemPort"), QStringLiteral("0")));
}

} // namespace

frmCaller::frmCaller(QWidget *parent)
    : DialWindow(QStringLiteral("frmCaller"), 1635, QStringLiteral("Label1"),
                 QStringLiteral("Label2"), parent)
{
    m_text1 = FormKit::textBox(this, QStringLiteral("Text1"), 0, 0, 0, 100);
    m_text1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), m_text1));
    m_text1->hide();
    m_label3 = FormKit::label(this, QStringLiteral("Label3"), QString(),
                              Fonts::font(QStringLiteral("Tahoma"), 15.75, true), 240, 180, 3450,
                              435, FormKit::Fit::Keep);
    m_label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label3->setTextFormat(Qt::PlainText);
    // Both handsets start free: the window goes straight into its call.
    setHangUpCovered(false);
    m_modemPort = storedModemPort();
}

void frmCaller::setText1(const QString &number)
{
    m_text1->setText(number);
}

QString frmCaller::text1() const
{
    return m_text1->text();
}

void frmCaller::showEvent(QShowEvent *event)
{
    DialWindow::showEvent(event);
    // Dials once the window is up, so that the user sees what is dialled.
    QTimer::singleShot(0, this, &frmCaller::Form_Activate);
}

void frmCaller::Form_Activate()
{
    if (!m_callNow)
        return;
    // The flag is cleared before dialling, so a later show of the same window does not dial again.
    m_callNow = false;
    dialStored();
}

void frmCaller::dialClicked()
{
    dialStored();
}

void frmCaller::dialStored()
{
    // The port is reread on each dial, so one stored meanwhile by the modem set-up window is used.
    m_modemPort = storedModemPort();
    if (m_modemPort.isEmpty()) {
        Ui::msg(QStringLiteral("Δεν έχετε επιλέξει τη θύρα του Modem!"));
        reject();
        return;
    }
    const QString prefix = Settings::get(kSettings, QStringLiteral("Prefix"), QString());
    m_label3->setText(prefix + m_text1->text());
    // A number that cannot be dialled leaves nothing to do here.
    if (!Dial(m_modemPort, prefix + m_text1->text()))
        reject();
}

void frmCaller::done(int result)
{
    m_text1->clear();
    m_callNow = false;
    DialWindow::done(result);
}
