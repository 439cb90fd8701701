#pragma once

#include "callerid/TicketData.h"
#include "platform/UiServices.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The numbered order ticket: written in memory for a card and a caller's number, then sent
// raw to the ticket printer's port (code page 737) or to the printer.
namespace OrderTicket {

// How the ticket looks; the call window's "Εκτύπωση αρίθμησης" box and the settings.
struct Layout
{
    bool numberLine = true;
    // "Settings"/"Ziratone" = 1: the three section heads for writing the order by hand.
    bool sections = false;
    // "Settings"/"PrintPizzaLines": empty lines that feed the paper.
    int feedLines = 2;
};

// The layout from the settings store, with the number line as given.
[[nodiscard]] Layout layoutFromSettings(bool numberLine);

// The ticket's lines for what was taken from the database and the number N.
[[nodiscard]] QStringList lines(const TicketData::Taken &taken, const QString &number,
                                const QDateTime &now, const Layout &layout);

// Card texts and numbers reach a printer as plain text: a control character prints as a
// blank.
[[nodiscard]] QString printable(const QString &text);

// What sending a ticket came to, and what to say of it (a failure, a PDF written instead, a
// ticket waiting at a stopped printer); empty text: nothing to say.
struct Sent
{
    bool ok = false;
    QString text;
    MsgIcon icon = MsgIcon::None;
};
using Sender = std::function<Sent(const QStringList &lines)>;

// Writes a ticket for card code (0 = none) and number and hands its lines to send: the ticket
// takes its number and stamps the card only once it is sent; one that could not be sent leaves
// both as they were. Says what send reported, or what failed, once the file is let go; gives
// the lines sent.
[[nodiscard]] std::optional<QStringList> PrintPizza(qint64 code, const QString &number,
                                                    bool numberLine, const Sender &send);

// Sends the lines raw to the ticket port (raw) or to the default printer in a monospaced
// Greek font, the job titled as the window it comes from; says nothing itself.
[[nodiscard]] Sent SendPizzaFile(const QStringList &lines, bool raw, const QString &title);

// The ticket of a call window: PrintPizza sent by SendPizzaFile.
bool printTicket(qint64 code, const QString &number, bool numberLine, bool raw,
                 const QString &title);

// The device of the ticket port: "Settings"/"LPT" n names /dev/lp(n-1); a value that starts
// with "/" is a device path.
[[nodiscard]] QString portDevice();

// The bytes that go to the port for these lines.
[[nodiscard]] QByteArray rawBytes(const QStringList &lines);

} // namespace OrderTicket
