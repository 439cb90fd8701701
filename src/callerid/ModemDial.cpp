/*
 * Runs one modem dial as a small state machine on a borrowed serial port: Idle, then Answer after
 * the port opens and "AT"/"ATX3" go out, then Dialling once the modem replies, then Idle again. A
 * single timer serves both waits, and what its timeout means depends on the state. received runs
 * on each readyRead and once straight after start, in case the reply is already waiting.
 */
#include "callerid/ModemDial.h"

#include "callerid/CallerLine.h"
#include "callerid/SerialPort.h"
#include "callerid/SerialSystem.h"
#include "callerid/SerialTimer.h"
#include "platform/SystemMessage.h"

ModemDial::ModemDial(SerialPort &port, QObject *parent)
    : QObject(parent)
    , m_port(port)
    , m_timer(serialSystem().createTimer())
{
    connect(&m_port, &SerialPort::readyRead, this, &ModemDial::received);
    // Silence in Answer is a failure that closes the port. When the dial time ends in Dialling,
    // the dial has succeeded and the port stays open for the call.
    m_timer->onTimeout([this] {
        if (m_state == State::Answer) {
            fail(QStringLiteral("Το Modem δεν απαντά. Η κλήση δεν έγινε."));
        } else if (m_state == State::Dialling) {
            m_state = State::Idle;
            emit dialled();
        }
    });
}

ModemDial::~ModemDial() = default;

// For the number "2101234567", the dial string is "ATDT 2101234567;H\r". cancel first drops any
// earlier dial and its timer.
void ModemDial::start(const QString &device, const QString &number)
{
    cancel();
    m_dialString = QByteArrayLiteral("ATDT ") + number.toLatin1() + QByteArrayLiteral(";H\r");
    // The early failures here emit failed directly: the state is still Idle after cancel, and this
    // call has not opened the port.
    if (const CallerLine *line = CallerLine::holding(device)) {
        // The lock the system reports would send the user to check group rights.
        emit failed(
            QStringLiteral("Η θύρα του Modem (%1) χρησιμοποιείται από την «%2» αυτού του "
                           "προγράμματος. Σταματήστε την «%2» από το μενού και ξαναδοκιμάστε "
                           "την κλήση.")
                .arg(device, line->caption()));
        return;
    }
    if (!m_port.open(device)) {
        const QString reason = m_port.errorString();
        emit failed(QStringLiteral("Η θύρα του Modem (%1) δεν ανοίγει.").arg(device) +
                    (reason.isEmpty()
                         ? QString()
                         : QStringLiteral("\n") +
                               SystemMessage::greek(reason, SystemMessage::Area::Devices)));
        return;
    }
    // The state is set before the writes so that the direct call to received below can move on to
    // dialling.
    m_state = State::Answer;
    if (!m_port.write(QByteArrayLiteral("AT\r")) || !m_port.write(QByteArrayLiteral("ATX3\r"))) {
        fail(QStringLiteral("Η θύρα του Modem (%1) δεν δέχεται εντολές. Η κλήση δεν έγινε.")
                 .arg(device));
        return;
    }
    m_timer->start(kAnswerMs);
    // The answer may be there already.
    received();
}

void ModemDial::cancel()
{
    m_timer->stop();
    m_state = State::Idle;
}

// Data that comes in while Idle or Dialling is ignored. Only the first reply in Answer sends the
// dial string.
void ModemDial::received()
{
    // Two characters of any answer will do; they stay unread, as the modem left them.
    if (m_state != State::Answer || m_port.bytesAvailable() < 2)
        return;
    m_timer->stop();
    m_state = State::Dialling;
    if (!m_port.write(m_dialString)) {
        fail(QStringLiteral("Η κλήση δεν έγινε: το Modem δεν δέχτηκε τον αριθμό."));
        return;
    }
    m_timer->start(kDialMs);
}

// Unlike cancel, this closes the port, so the "port is closed" promise of failed holds.
void ModemDial::fail(const QString &message)
{
    cancel();
    m_port.close();
    emit failed(message);
}
