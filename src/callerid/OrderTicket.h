#pragma once

#include "callerid/TicketData.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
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

// Writes a ticket for card code (0 = none) and number: takes the ticket number, stamps the
// card and gives the lines. On failure it says so and gives nothing.
[[nodiscard]] std::optional<QStringList> PrintPizza(qint64 code, const QString &number,
                                                    bool numberLine);

// Sends the lines raw to the ticket port (raw) or to the default printer in a monospaced
// Greek font, the job titled as the window it comes from. False after saying what failed; a
// ticket waiting at a stopped printer is said.
bool SendPizzaFile(const QStringList &lines, bool raw, const QString &title);

// The device of the ticket port: "Settings"/"LPT" n names /dev/lp(n-1); a value that starts
// with "/" is a device path.
[[nodiscard]] QString portDevice();

// The bytes that go to the port for these lines.
[[nodiscard]] QByteArray rawBytes(const QStringList &lines);

} // namespace OrderTicket
