/*
 * Builds the dialog that the dial pad and the card dialler share: a yellow number field, a green
 * and a red handset, and one grey cover for each handset at the same place and size, created after
 * the handset so that it lies on top. The covers hold the call state: showCall(true) shows the
 * dial cover and hides the hang-up cover, callUp reads the dial cover, and a click on a covered
 * handset does nothing. Dial filters the number through DialString before ModemDial starts on the
 * window's own port. Hang-up, closing the dialog and destruction all cancel the dial and close the
 * port.
 */
#include "callerid/DialWindow.h"

#include "callerid/DialString.h"
#include "callerid/ModemDial.h"
#include "callerid/SerialPort.h"
#include "callerid/SerialSystem.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Places a handset button under the given object name at the given left edge. Its row and size are
// the same as cover's, so the cover at that left edge hides it.
QToolButton *handset(QWidget *parent, const QString &name, const QString &tip,
                     const QString &colour, int left)
{
    auto *b = FormKit::place(new QToolButton(parent), name, left, 840, 1215, 615);
    b->setText(QStringLiteral("\u260E"));
    b->setToolTip(tip);
    b->setFont(Fonts::font(QStringLiteral("Tahoma"), 20, true));
    FormKit::reachedByKeys(b);
    b->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: white; border: none; "
                                    "border-radius: 8px; }")
                         .arg(colour));
    return b;
}

// A grey label named "Image1" with the index, at the same place and size as the handset at the
// same left edge.
QLabel *cover(QWidget *parent, int index, int left)
{
    auto *l = FormKit::place(new QLabel(parent), FormKit::arrayName("Image1", index), left, 840,
                             1215, 615);
    l->setStyleSheet(QStringLiteral("background: #a0a0a0; border-radius: 8px;"));
    return l;
}

} // namespace

// m_port is declared before m_dial, so the port exists before ModemDial takes a reference to it.
// The window owns the port, and ModemDial is its Qt child.
DialWindow::DialWindow(const QString &name, int heightTwips, const QString &dialName,
                       const QString &hangUpName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
    , m_port(serialSystem().createPort())
    , m_dial(new ModemDial(*m_port, this))
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Κλήση"));
    setFixedSize(Twips::toPx(3930), Twips::toPx(heightTwips));
    m_port->setObjectName(QStringLiteral("Communications"));

    auto *field =
        FormKit::place(new QLabel(this), QStringLiteral("imgNumber"), 120, 120, 3690, 555);
    field->setStyleSheet(QStringLiteral("background: #ffff00; border: 1px solid #808000;"));
    m_dialButton = handset(this, dialName, QStringLiteral("Κλήση"), QStringLiteral("#20a020"), 240);
    m_hangUpButton =
        handset(this, hangUpName, QStringLiteral("Τερματισμός"), QStringLiteral("#d02020"), 2475);
    m_dialCover = cover(this, 0, 240);
    m_hangUpCover = cover(this, 1, 2475);
    // Only the dial cover goes at first: no call is up, so hang-up starts covered and dialling is
    // free.
    m_dialCover->hide();

    // The checks are needed because keys and the click from dialsOnEnter still reach a button
    // under its cover. A second click while ModemDial is running is ignored as well.
    connect(m_dialButton, &QToolButton::clicked, this, [this] {
        if (m_dialCover->isHidden() && !m_dial->running())
            dialClicked();
    });
    connect(m_hangUpButton, &QToolButton::clicked, this, [this] {
        if (m_hangUpCover->isHidden())
            hangUp();
    });
    // A failed dial uncovers dialling and covers hang-up again before the message shows.
    connect(m_dial, &ModemDial::failed, this, [this](const QString &message) {
        showCall(false);
        Ui::msg(message, MsgButtons::Ok, MsgIcon::Exclamation);
    });
}

DialWindow::~DialWindow()
{
    m_dial->cancel();
    m_port->close();
}

bool DialWindow::callUp() const
{
    return !m_dialCover->isHidden();
}

bool DialWindow::dialling() const
{
    return m_dial->running();
}

void DialWindow::setHangUpCovered(bool covered)
{
    m_hangUpCover->setVisible(covered);
}

void DialWindow::dialsOnEnter(QLineEdit *number)
{
    // Enter presses the green handset through click(), so the cover check in the clicked handler
    // still applies.
    connect(number, &QLineEdit::returnPressed, m_dialButton, &QToolButton::click);
    setTabOrder(number, m_dialButton);
    setTabOrder(m_dialButton, m_hangUpButton);
}

// The two covers are always set opposite to each other: exactly one handset is usable.
void DialWindow::showCall(bool up)
{
    m_dialCover->setVisible(up);
    m_hangUpCover->setVisible(!up);
}

// For example, "210-555 12 34" goes to the modem as "2105551234". "210/555" is refused, and the
// covers stay unchanged.
bool DialWindow::Dial(const QString &device, const QString &number)
{
    const std::optional<QString> digits = DialString::dialable(number);
    if (!digits) {
        Ui::msg(QStringLiteral("Ο αριθμός «%1» έχει χαρακτήρες που δεν καλούνται από το Modem. "
                               "Η κλήση δεν έγινε.")
                    .arg(number),
                MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    showCall(true);
    m_dial->start(device, *digits);
    return true;
}

void DialWindow::hangUp()
{
    m_dial->cancel();
    m_port->close();
    showCall(false);
}

// Closing by accept, reject or Escape stops the dial and frees the port, just as hanging up does.
void DialWindow::done(int result)
{
    m_dial->cancel();
    m_port->close();
    QDialog::done(result);
}
