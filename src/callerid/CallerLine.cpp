#include "callerid/CallerLine.h"

#include "callerid/SerialPort.h"
#include "callerid/SerialSystem.h"
#include "callerid/SerialTimer.h"
#include "platform/Settings.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"
#include "session/Hooks.h"

#include <QFileInfo>
#include <QList>

namespace {

const QString kSettings = QStringLiteral("Settings");

// Every line of the program, so the dialler can name the one in its way.
QList<const CallerLine *> &lines()
{
    static QList<const CallerLine *> all;
    return all;
}

// One name for a device however it was typed (a /dev/serial/by-id link, the port itself).
QString sameDevice(const QString &device)
{
    const QString canonical = QFileInfo(device).canonicalFilePath();
    return canonical.isEmpty() ? device : canonical;
}

} // namespace

CallerLine::CallerLine(int line, QObject *parent)
    : QObject(parent)
    , m_line(line)
    , m_port(serialSystem().createPort())
    , m_quiet(serialSystem().createTimer())
{
    setObjectName(line == 1 ? QStringLiteral("MSComm1") : QStringLiteral("MSComm2"));
    connect(m_port.get(), &SerialPort::readyRead, this, &CallerLine::received);
    connect(m_port.get(), &SerialPort::lost, this, &CallerLine::lost);
    m_quiet->onTimeout([this] { deliver(m_parser.quiet()); });
    lines().append(this);
}

CallerLine::~CallerLine()
{
    lines().removeOne(this);
    m_port->close();
}

QString CallerLine::caption() const
{
    return m_line == 1 ? QStringLiteral("Αναγνώριση Κλήσεων")
                       : QStringLiteral("Αναγνώριση Κλήσεων %1").arg(m_line);
}

const CallerLine *CallerLine::holding(const QString &device)
{
    const QString wanted = sameDevice(device);
    for (const CallerLine *l : lines()) {
        if (l->isOn() && sameDevice(l->m_device) == wanted)
            return l;
    }
    return nullptr;
}

QString CallerLine::settingKey() const
{
    return m_line == 1 ? QStringLiteral("ComPort") : QStringLiteral("ComPort2");
}

QString CallerLine::portFromSetting(const QString &value)
{
    const QString v = value.trimmed();
    if (v.isEmpty() || v == QLatin1String("0") || v == QLatin1String("1000"))
        return {};
    return v;
}

bool CallerLine::isOn() const
{
    return m_port->isOpen();
}

void CallerLine::toggle()
{
    if (isOn())
        switchOff();
    else
        switchOn();
}

void CallerLine::switchOn()
{
    if (isOn())
        return;
    if (portFromSetting(Settings::get(kSettings, settingKey(), QStringLiteral("0"))).isEmpty() &&
        m_setup)
        m_setup();
    const QString device =
        portFromSetting(Settings::get(kSettings, settingKey(), QStringLiteral("0")));
    if (device.isEmpty())
        return;
    m_parser.clear();
    m_quiet->stop();
    if (serialSystem().dialUpActive()) {
        Ui::msg(QStringLiteral("Είστε συνδεμένοι στο INTERNET.\r\nΗ Αναγνώριση Κλήσεως δέν "
                               "δουλεύει όταν το MODEM χρησιμοποίειται !!!"),
                MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    // A port that cannot be opened leaves the line off without a word.
    if (!m_port->open(device))
        return;
    m_device = device;
    // A modem that reports in the voice modems' form may need its own command for it; sent only
    // when the user has named one.
    const QString own =
        Settings::get(kSettings, QStringLiteral("CallerIdCommand"), QString()).trimmed();
    if (!m_port->write(QByteArrayLiteral("ATS82=76\r")) ||
        (!own.isEmpty() && !m_port->write(own.toLatin1() + '\r'))) {
        // A line that never told its modem to report numbers would wait for nothing.
        const QString reason = m_port->errorString();
        m_port->close();
        Ui::msg(QStringLiteral("Η θύρα %1 δεν δέχτηκε την εντολή προς το modem. Η Αναγνώριση "
                               "Κλήσεων %2 δεν ενεργοποιήθηκε.")
                        .arg(device)
                        .arg(m_line) +
                    (reason.isEmpty()
                         ? QString()
                         : QStringLiteral("\n") +
                               SystemMessage::greek(reason, SystemMessage::Area::Devices)),
                MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    emit stateChanged(true);
}

void CallerLine::switchOff()
{
    // The text waiting keeps: switching a line on is what drops it.
    m_port->close();
    m_quiet->stop();
    emit stateChanged(false);
}

void CallerLine::lost()
{
    // Off first, so the menu tells the truth while the message shows. What the system says of
    // a device gone ("Resource temporarily unavailable") would read as a file locked by
    // another user: the sentence says all that is true.
    switchOff();
    ui().notice(QStringLiteral("Η «%1» σταμάτησε: η θύρα του modem (%2) χάθηκε. Το modem "
                               "αποσυνδέθηκε ή έκλεισε. Συνδέστε το και ενεργοποιήστε ξανά την "
                               "«%1» από το μενού.")
                    .arg(caption(), m_device),
                MsgIcon::Exclamation, QString());
}

void CallerLine::received()
{
    QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty())
        return;
    deliver(m_parser.ParseCallerId(bytes));
}

void CallerLine::deliver(const QStringList &numbers)
{
    // Any text still waiting gets its pause measured from now.
    if (m_parser.waiting())
        m_quiet->start(kQuietMs);
    else
        m_quiet->stop();
    // Each call in the order it came. An identification may let a further read in meanwhile:
    // its calls join the queue behind these instead of going ahead of them.
    m_pending += numbers;
    if (m_delivering)
        return;
    m_delivering = true;
    while (!m_pending.isEmpty())
        Hooks::incomingCall(m_pending.takeFirst());
    m_delivering = false;
}
