#include "callerid/frmCaller1.h"

#include "callerid/CallerLine.h"
#include "callerid/PortList.h"
#include "callerid/SerialPort.h"
#include "callerid/SerialSystem.h"
#include "callerid/SerialTimer.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

const QString kSettings = QStringLiteral("Settings");

} // namespace

frmCaller1::frmCaller1(QWidget *parent)
    : DialWindow(QStringLiteral("frmCaller1"), 2445, QStringLiteral("Label3"),
                 QStringLiteral("Label4"), parent)
    , m_timer1(serialSystem().createTimer())
{
    m_text1 = FormKit::textBox(this, QStringLiteral("Text1"), 0, 240, 210, 3450, 375);
    m_text1->setFont(Fonts::font(QStringLiteral("Tahoma"), 15.75, true));
    m_text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_text1->setStyleSheet(QStringLiteral("background: #ffff00; border: none;"));
    // Digits and the modem's pause, nothing else.
    m_text1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), m_text1));

    dialsOnEnter(m_text1);
    // The number is typed first; Enter then dials.
    m_text1->setFocus(Qt::OtherFocusReason);

    auto *strip = FormKit::place(new QLabel(this), QStringLiteral("Label6"), 0, 1560, 3930, 45);
    strip->setStyleSheet(QStringLiteral("background: #ffff00;"));
    FormKit::label(this, QStringLiteral("Label1"), QStringLiteral("Θύρα"), 120, 1815, 600);
    // As wide as the window lets it: device names are long.
    m_combo = FormKit::place(new QComboBox(this), QStringLiteral("Combo1"), 720, 1740, 3090, 315);
    m_status = FormKit::label(this, QStringLiteral("Label2"), QString(), 120, 2115, 3690, 255);
    m_status->setTextFormat(Qt::PlainText);
    m_text2 = FormKit::textBox(this, QStringLiteral("Text2"), 0, 0, 0, 100);
    m_text2->hide();
    FormKit::label(this, QStringLiteral("Label5"), QStringLiteral("Dial Prefix"), 0, 0, 100)
        ->hide();

    connect(&port(), &SerialPort::readyRead, this, [this] {
        if (testing())
            m_collected += port().readAll();
    });
    m_timer1->onTimeout([this] { Timer1_Timer(); });

    m_loading = true;
    PortList::setUp(m_combo, PortTests(), [this](const QString &device) { Combo1_Click(device); });
    m_modemPort = CallerLine::portFromSetting(
        Settings::get(kSettings, QStringLiteral("ModemPort"), QStringLiteral("0")));
    m_text2->setText(Settings::get(kSettings, QStringLiteral("Prefix"), QString()));
    if (!m_modemPort.isEmpty())
        PortList::show(m_combo, m_modemPort);
    m_loading = false;
    m_timer1->start(1000, true);
}

frmCaller1::~frmCaller1() = default;

QStringList frmCaller1::PortTests()
{
    // A port that does not open (absent, or held by a caller-ID line) is not offered.
    QStringList found;
    for (const QString &name : serialSystem().portNames()) {
        if (port().open(name)) {
            port().close();
            found.append(name);
        }
    }
    return found;
}

void frmCaller1::Combo1_Click(const QString &device)
{
    if (m_loading || device.isEmpty() || testing() || callUp())
        return;
    // A typo says so; a port that is there and does not answer ends the test as a silent modem.
    if (const QString line = PortList::missing(device); !line.isEmpty()) {
        PortList::say(m_status, line);
        return;
    }
    m_testPort = device;
    m_status->setText(QStringLiteral("Παρακαλώ περιμένετε..."));
    Settings::set(kSettings, QStringLiteral("ModemPort"), QStringLiteral("0"));
    m_status->setText(QStringLiteral("Διαθέσιμη Θύρα"));
    m_collected.clear();
    m_combo->setEnabled(false);
    m_ticks = 1;
    // A port that does not open hears nothing: the test ends as with a silent modem.
    if (port().open(m_testPort))
        (void)port().write(QByteArrayLiteral("AT\r"));
}

void frmCaller1::Timer1_Timer()
{
    if (m_ticks == 0)
        return;
    // The answer is heard out to the third tick, even when it came at once.
    if (++m_ticks > kTestTicks)
        endTest();
}

void frmCaller1::endTest()
{
    m_ticks = 0;
    if (port().isOpen())
        m_collected += port().readAll();
    if (m_collected.contains("OK")) {
        m_status->setText(QStringLiteral("Βρέθηκε Modem!"));
        Settings::set(kSettings, QStringLiteral("ModemPort"), m_testPort);
        m_modemPort = m_testPort;
    } else {
        m_status->setText(QStringLiteral("Δεν Βρέθηκε Modem!"));
        Settings::set(kSettings, QStringLiteral("ModemPort"), QStringLiteral("0"));
    }
    port().close();
    m_combo->setEnabled(true);
}

void frmCaller1::dialClicked()
{
    if (testing())
        return;
    const QString stored = CallerLine::portFromSetting(
        Settings::get(kSettings, QStringLiteral("ModemPort"), QStringLiteral("0")));
    if (stored.isEmpty()) {
        Ui::msg(QStringLiteral("Δεν έχετε επιλέξει τη θύρα του Modem!"));
        reject();
        return;
    }
    // The dial pad dials the number as typed, without the prefix.
    Dial(m_modemPort.isEmpty() ? stored : m_modemPort, m_text1->text());
}

void frmCaller1::done(int result)
{
    // A test cut short leaves "ModemPort" at the "0" it started with.
    m_timer1->stop();
    m_ticks = 0;
    m_text1->clear();
    Settings::set(kSettings, QStringLiteral("Prefix"), m_text2->text());
    DialWindow::done(result);
}
