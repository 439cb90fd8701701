/*
 * Builds and prints a customer's order ticket. layoutFromSettings reads the layout from the
 * settings, and lines turns a taken ticket into text lines. PrintPizza runs TicketData::take and
 * builds and sends the lines inside its callback, handing send's ok back to take. SendPizzaFile
 * sends the lines either as raw bytes to a line-printer device or through the default print job in
 * a Courier font. The results and messages come back in Sent, and PrintPizza shows them once the
 * wait cursor is gone.
 */
#include "callerid/OrderTicket.h"

#include "callerid/ToDosGreek.h"
#include "platform/PrintSurface.h"
#include "platform/Settings.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"

#include "platform/WaitCursor.h"
#include <QCursor>
#include <QFile>
#include <QGuiApplication>

namespace {

// Fifty dashes, used as the rule between the blocks of the ticket.
const QString Rule = QString(50, QLatin1Char('-'));

// The headline and the reason on separate lines, for one message box.
QString failure(const QString &what, const QString &why)
{
    return what + QStringLiteral("\n") + why;
}

void failed(const QString &what, const QString &why)
{
    Ui::msg(failure(what, why), MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace

namespace OrderTicket {

Layout layoutFromSettings(bool numberLine)
{
    Layout l;
    l.numberLine = numberLine;
    // Sections are on only when "Ziratone" is exactly 1; any other value, or a missing one, leaves
    // them off. The default is two feed lines.
    l.sections = Settings::getInt(QStringLiteral("Settings"), QStringLiteral("Ziratone"), 0) == 1;
    l.feedLines =
        Settings::getInt(QStringLiteral("Settings"), QStringLiteral("PrintPizzaLines"), 2);
    return l;
}

// Each control character, such as a tab, CR or LF, becomes one blank, so the length stays the same
// and a ticket line never breaks.
QString printable(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // A blank keeps the words on either side apart ("Κουδούνι\t2" stays two words).
    for (const QChar c : text)
        out.append(c.category() == QChar::Other_Control ? QChar(u' ') : c);
    return out;
}

QStringList lines(const TicketData::Taken &taken, const QString &number, const QDateTime &now,
                  const Layout &layout)
{
    const QString n = printable(number);
    QStringList out;
    // The order number is right-shifted by 25 blanks and shown only when the caller asks for it.
    if (layout.numberLine)
        out << QString(25, QLatin1Char(' ')) + QStringLiteral("ΑΡ.ΠΑΡ.") +
                   QString::number(taken.number);
    out << QStringLiteral("      ΗΜΕΡΟΜΗΝΙΑ : ") +
               now.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ") +
               now.time().toString(QStringLiteral("HH:mm:ss"));
    out << Rule;

    TicketData::Customer c;
    QString phone = n;
    // The caller number is compared as it came, before cleaning. For example, with phone1
    // "2101111111", phone3 "6912222222" and a call from phone1, the line reads "6912222222
    // 2101111111". Without a card, every customer field stays empty and the phone is the number
    // alone.
    if (taken.card) {
        c = *taken.card;
        // The home telephone the caller did not ring from comes first.
        const bool isPhone1 = !c.phone1.isEmpty() && number == c.phone1;
        const bool isPhone3 = !c.phone3.isEmpty() && number == c.phone3;
        if (isPhone1)
            phone = c.phone3 + QLatin1Char(' ') + n;
        else if (isPhone3)
            phone = c.phone1 + QLatin1Char(' ') + n;
        else
            phone = c.phone1 + QLatin1Char(' ') + c.phone3 + QLatin1Char(' ') + n;
        phone = printable(phone);
    }
    out << QStringLiteral("  ΕΠΩΝΥΜΟ   : ") + printable(c.surname);
    out << QStringLiteral("  Τ.ΗΜΕΡΟΜ  : ") +
               (c.lastOrder.isValid() ? c.lastOrder.toString(QStringLiteral("dd/MM/yyyy"))
                                      : QString());
    out << QStringLiteral("  ΔΙΕΥΘΥΝΣΗ : ") + printable(c.address);
    out << QStringLiteral("  ΠΕΡΙΟΧΗ   : ") + printable(c.area);
    out << QStringLiteral("  ΤΗΛΕΦΩΝΟ  : ") + phone;
    // The comment is cut to 35 characters after cleaning.
    out << QStringLiteral("  ΣΧΟΛΙΑ    : ") + printable(c.comment).left(35);
    out << Rule;

    // Blank lines under the section headings leave room to write by hand: four under one, five
    // under the next.
    if (layout.sections) {
        out << QStringLiteral("  ΠΙΤΣΕΣ ");
        for (int i = 0; i < 4; ++i)
            out << QString();
        out << Rule << QStringLiteral("  ΜΑΓΕΙΡΙΟ ");
        for (int i = 0; i < 5; ++i)
            out << QString();
        out << Rule << QStringLiteral("  ΠΟΤΑ ");
    }
    // A count of zero or less adds no feed lines.
    for (int i = 0; i < layout.feedLines; ++i)
        out << QString();
    return out;
}

std::optional<QStringList> PrintPizza(qint64 code, const QString &number, bool numberLine,
                                      const Sender &send)
{
    const QDateTime now = ui().now();
    const Layout layout = layoutFromSettings(numberLine);
    QStringList printed;
    Sent sent;
    Store::Result<TicketData::Taken> taken;
    {
        // The wait cursor is scoped to the take so that it is gone before any message box.
        WaitCursor wait;
        taken = TicketData::take(code, now.date(), [&](const TicketData::Taken &t) {
            printed = lines(t, number, now, layout);
            sent = send(printed);
            return sent.ok;
        });
    }
    // The text of Sent is shown only when the take succeeded; a failed take shows its own error
    // instead. Lines come back only when the take gave a value.
    if (!taken.ok())
        failed(QStringLiteral("Δεν ήταν δυνατή η έκδοση του εντύπου."), taken.error);
    else if (!sent.text.isEmpty())
        Ui::msg(sent.text, MsgButtons::Ok, sent.icon);
    if (!taken.ok() || !taken.value)
        return std::nullopt;
    return printed;
}

bool printTicket(qint64 code, const QString &number, bool numberLine, bool raw,
                 const QString &title)
{
    // true when PrintPizza gives back lines, that is, when the take succeeded with a ticket.
    return PrintPizza(code, number, numberLine,
                      [raw, &title](const QStringList &l) { return SendPizzaFile(l, raw, title); })
        .has_value();
}

QString portDevice()
{
    const QString value =
        Settings::get(QStringLiteral("Settings"), QStringLiteral("LPT"), QStringLiteral("1"))
            .trimmed();
    // A setting that starts with "/" is used as a path. Otherwise "2" gives /dev/lp1, and "0", "x"
    // or an empty value gives /dev/lp0.
    if (value.startsWith(QLatin1Char('/')))
        return value;
    bool ok = false;
    int n = value.toInt(&ok);
    // Anything but a port number names the first port, the default.
    if (!ok || n < 1)
        n = 1;
    return QStringLiteral("/dev/lp") + QString::number(n - 1);
}

QByteArray rawBytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines)
        out += MainMod::ToDosGreek(line) + "\r\n";
    return out;
}

Sent SendPizzaFile(const QStringList &lines, bool raw, const QString &title)
{
    if (raw) {
        const QString device = portDevice();
        const QByteArray bytes = rawBytes(lines);
        // ExistingOnly: a missing port must not become a file of that name.
        QFile port(device);
        // A short write or a failed flush also counts as a failure, with the port's error in the
        // message.
        if (!port.open(QIODevice::WriteOnly | QIODevice::ExistingOnly) ||
            port.write(bytes) != bytes.size() || !port.flush())
            return {false,
                    failure(QStringLiteral("Δεν ήταν δυνατή η εκτύπωση στη θύρα %1.").arg(device),
                            SystemMessage::greek(port.errorString(),
                                                 SystemMessage::Area::Devices)),
                    MsgIcon::Critical};
        port.close();
        return {true, QString(), MsgIcon::None};
    }

    // The surface is declared outside the try so that the PrintError handler can abort a job that
    // is already open.
    std::unique_ptr<PrintSurface> surface;
    try {
        surface = PrintJobs::openDefault(title);
        PrintFont font;
        font.name = QStringLiteral("Courier New Greek");
        font.size = 12;
        surface->setFont(font);
        for (const QString &line : lines)
            surface->print(line);
        surface->endDocument();
        // Printing to a PDF, or a job left waiting, still counts as printed. Only the note and the
        // icon differ.
        if (!surface->pdfInstead().isEmpty())
            return {true, PrintJobs::pdfInsteadNote(*surface), MsgIcon::Information};
        if (!surface->waiting().isEmpty())
            return {true, surface->waiting(), MsgIcon::Exclamation};
    } catch (const PrintCancelled &) {
        // No PDF wanted with the print system not answering, which was said.
        return {false, QString(), MsgIcon::None};
    } catch (const PrintError &e) {
        if (surface)
            surface->abort();
        return {false,
                failure(QStringLiteral("Δεν ήταν δυνατή η εκτύπωση του εντύπου."), e.description()),
                MsgIcon::Critical};
    }
    return {true, QString(), MsgIcon::None};
}

} // namespace OrderTicket
