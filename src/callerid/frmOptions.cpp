/*
 * Port set-up dialog for one caller-ID line. Picking a device closes any port this dialog has
 * open, checks that the device exists, opens it and sends "ATI3" to the modem. Replies arriving on
 * readyRead have their NUL bytes stripped, are added to m_reply and are mirrored into a hidden
 * text box. CheckModemReply then gives the verdict. A full identification starting with "Software"
 * stores the device under the line's setting key and accepts the dialog. The echoed command
 * without an identification stores "0". The hidden button's caption is the record of whether the
 * port is open, so every open or close also sets it.
 */
#include "callerid/frmOptions.h"

#include "callerid/PortList.h"
#include "callerid/SerialPort.h"
#include "callerid/SerialSystem.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Settings group that holds both lines' port keys.
const QString kSettings = QStringLiteral("Settings");

// The port's open state is read by comparing the button text with these captions, so the two must
// differ.
QString openCaption()
{
    return QStringLiteral("Άνοιγμα Θύρας");
}

QString closeCaption()
{
    return QStringLiteral("Κλείσιμο Θύρας");
}

// Plain text keeps modem replies from being read as rich text when shown.
QLabel *verdictLabel(QWidget *parent, const QString &name, int top, const QColor &colour)
{
    QLabel *l =
        FormKit::label(parent, name, QString(), Fonts::font(QStringLiteral("Tahoma"), 9.75, true),
                       120, top, 6255, 255, FormKit::Fit::Keep);
    l->setAlignment(Qt::AlignCenter);
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

} // namespace

frmOptions::frmOptions(QWidget *parent)
    : frmOptions(1, parent)
{
}

frmOptions::frmOptions(int line, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
    , m_line(line)
    , m_port(serialSystem().createPort())
{
    setObjectName(line == 1 ? QStringLiteral("frmOptions") : QStringLiteral("frmOptions2"));
    setWindowTitle(QStringLiteral("Ρυθμίσεις #%1").arg(line));
    setFixedSize(Twips::toPx(6390), Twips::toPx(1230));
    m_port->setObjectName(QStringLiteral("MSComm1"));

    FormKit::label(this, QStringLiteral("Label1"), QStringLiteral("Θύρα επικοινωνίας:"),
                   Fonts::font(QStringLiteral("Tahoma"), 9.75, true), 120, 120, 1935, 255);
    // Device names are longer than the old port names: the box takes the window's width.
    m_combo = FormKit::place(new QComboBox(this), QStringLiteral("Combo1"), 2160, 120, 4110, 315);
    PortList::setUp(m_combo, serialSystem().portNames(),
                    [this](const QString &device) { Combo1_Click(device); });
    m_label5 = verdictLabel(this, QStringLiteral("Label5"), 480, QColor(0, 0, 255));
    m_label6 = verdictLabel(this, QStringLiteral("Label6"), 960, QColor(255, 0, 0));
    // Hidden widgets: the text box keeps the raw replies, and the button's caption holds the
    // open/closed state.
    m_output =
        FormKit::place(new QPlainTextEdit(this), QStringLiteral("txtOutput"), 0, 0, 100, 100);
    m_output->hide();
    m_openPort =
        FormKit::button(this, QStringLiteral("cmdOpenPort"), openCaption(), 0, 0, 100, 100);
    m_openPort->hide();

    connect(m_openPort, &QPushButton::clicked, this, &frmOptions::cmdOpenPort_Click);
    connect(m_port.get(), &SerialPort::readyRead, this, &frmOptions::received);
}

frmOptions::~frmOptions()
{
    // Closes the port on destruction, whatever state the dialog was left in.
    m_port->close();
}

QString frmOptions::settingKey() const
{
    return m_line == 1 ? QStringLiteral("ComPort") : QStringLiteral("ComPort2");
}

void frmOptions::done(int result)
{
    // Every close of the dialog also closes the port and resets the caption, so a later show
    // starts from a closed port.
    m_port->close();
    m_openPort->setText(openCaption());
    QDialog::done(result);
}

void frmOptions::Combo1_Click(const QString &device)
{
    // "0" is the value stored when no modem was found, so it counts as no choice.
    if (device.isEmpty() || device == QLatin1String("0")) {
        Ui::msg(QStringLiteral("Δεν έχετε διαλέξει ΘΥΡΑ !!!"), MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    // Closes the port opened for the previous device before switching to a new one.
    if (m_openPort->text() == closeCaption())
        cmdOpenPort_Click();
    m_device = device;
    m_label5->clear();
    m_label6->clear();
    // A typo says so; a port that is there and does not answer stays silent.
    if (const QString line = PortList::missing(device); !line.isEmpty()) {
        PortList::say(m_label6, line);
        return;
    }
    // What the previous port said has no say about this one.
    clearReply();
    ProbeModem();
}

void frmOptions::ProbeModem()
{
    // Opens the port only when the caption says it is closed.
    if (m_openPort->text() == openCaption()) {
        if (serialSystem().dialUpActive()) {
            Ui::msg(QStringLiteral("Είστε συνδεμένοι στο INTERNET.\r\nΗ Αναγνώριση Κλήσεως δέν "
                                   "δουλεύει όταν το MODEM χρησιμοποίειται !!!"),
                    MsgButtons::Ok, MsgIcon::Critical);
            return;
        }
        cmdOpenPort_Click();
        // A port that cannot be opened is passed over without a word.
        if (!m_port->isOpen())
            return;
    }
    // A failed write is logged through CheckModemReply with an "Err. " prefix, so it shows in the
    // hidden output.
    if (!m_port->write(QByteArrayLiteral("ATI3\r")))
        CheckModemReply(QStringLiteral("Err. ") + m_port->errorString());
}

void frmOptions::cmdOpenPort_Click()
{
    if (m_openPort->text() != closeCaption()) {
        // On a failed open the caption stays at "open", so ProbeModem sees isOpen() false and
        // stops.
        if (!m_port->open(m_device)) {
            CheckModemReply(QStringLiteral("Err. ") + m_port->errorString());
            return;
        }
        m_openPort->setText(closeCaption());
    } else {
        m_port->close();
        m_openPort->setText(openCaption());
    }
}

void frmOptions::clearReply()
{
    m_reply.clear();
    m_output->clear();
}

void frmOptions::received()
{
    QByteArray bytes = m_port->readAll();
    // NUL bytes are dropped, and Latin-1 turns each remaining byte into one character.
    bytes.removeIf([](char c) { return c == '\0'; });
    if (!bytes.isEmpty())
        CheckModemReply(QString::fromLatin1(bytes));
}

void frmOptions::CheckModemReply(const QString &text)
{
    m_reply += text;
    m_output->setPlainText(m_reply);
    const QString &r = m_reply;
    m_label5->clear();
    // "Software" counts only with its 32 characters of identification behind it.
    const qsizetype at = r.indexOf(QLatin1String("Software"));
    // Example: "Software" at index 10 in a 43-character reply gives 43 - 10 = 33, so characters
    // 10–41 are shown. At 42 characters, 32 < 33, so the code waits for more input.
    if (at >= 0 && r.size() - at >= 33) {
        m_label5->setText(r.mid(at, 32));
        m_label6->setText(QStringLiteral("Βρέθηκε modem"));
        // The reply is cleared before accepting, so the next probe starts from nothing.
        clearReply();
        Settings::set(kSettings, settingKey(), m_device);
        // Paints the verdict at once, before accept() closes the dialog.
        repaint();
        accept();
        return;
    }
    // The reply holds the echoed command but no full identification. The verdict is "no modem" and
    // "0" is stored, which Combo1_Click treats as no port.
    if (r.contains(QLatin1String("ATI3"))) {
        m_label5->clear();
        m_label6->setText(QStringLiteral("Δεν Βρέθηκε modem"));
        clearReply();
        Settings::set(kSettings, settingKey(), QStringLiteral("0"));
    }
}
