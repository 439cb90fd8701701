/*
 * Lays out one appointment sheet on a PrintSurface from top to bottom, each printed line moving
 * the surface's current position down. draw writes the letterhead from the Settings section, then
 * the contact block between rules, the labelled rows and the notes. print passes draw to
 * PrintGrid::runJob.
 */
#include "calendar/AppointmentPrintout.h"

#include "platform/PrintSurface.h"
#include "platform/Settings.h"
#include "printing/PrintGrid.h"

namespace AppointmentPrintout {

namespace {

constexpr int margin = 300;

void rule(PrintSurface &p)
{
    const double y = p.y();
    // A filled black strip 5 twips thick, 50 below the current line; y then moves past it so the
    // next line starts beneath.
    p.box(margin, y + 50, p.printableWidth() - 600, y + 55, Qt::black, true);
    p.setY(y + 55);
}

// The text from x on, wrapped to the printable width in the current font: its own line breaks
// kept, every line starting at x.
void lines(PrintSurface &p, const QString &text, double x)
{
    QString all = text;
    // CRLF is folded first so that it does not become two breaks when lone CRs are replaced next.
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(u'\r', u'\n');
    for (const QString &paragraph : all.split(u'\n'))
        for (const QString &l :
             LineFit::fitted(paragraph, LineFit::within(p, p.printableWidth() - x))) {
            p.setX(x);
            p.print(l);
        }
}

void line(PrintSurface &p, const QString &text)
{
    lines(p, text, margin);
}

void row(PrintSurface &p, const QString &label, const QString &value)
{
    p.setBold(true);
    p.setX(margin);
    p.printKeep(label);
    p.setBold(false);
    // The colon goes at a fixed offset, the width of " Ημερομηνία:  " in the current font,
    // whatever the label's own width, so every value starts in one column.
    const double x = margin + p.textWidth(QStringLiteral(" Ημερομηνία:  "));
    p.setX(x);
    p.printKeep(QStringLiteral(": "));
    // The value wraps from just after ": ", so its continuation lines stay in the value column.
    lines(p, value, p.x());
}

QString setting(const char *key)
{
    return Settings::get(QStringLiteral("Settings"), QString::fromLatin1(key), QString());
}

} // namespace

void draw(PrintSurface &p, const Sheet &sheet)
{
    p.setFontName(QStringLiteral("Tahoma"));
    p.setFontSize(14);
    p.setBold(true);
    line(p, setting("Name"));
    p.setBold(false);
    p.setFontSize(12);
    line(p, setting("Address"));
    line(p, setting("Phone"));
    line(p, setting("Email"));
    p.setFontSize(10);
    for (int i = 0; i < 3; ++i)
        p.print();
    rule(p);
    line(p, QStringLiteral("Πελάτης: ") + sheet.contact);
    line(p, QStringLiteral("Τηλέφωνο: ") + sheet.phones);
    rule(p);
    p.print();
    row(p, QStringLiteral("Ημερομηνία"), sheet.date);
    row(p, QStringLiteral("Θέμα"), sheet.subject);
    row(p, QStringLiteral("Θέση"), sheet.location);
    row(p, QStringLiteral("Έναρξη"), sheet.start);
    row(p, QStringLiteral("Λήξη"), sheet.end);
    p.print();
    // Only the label and colon are wanted here; the notes go below, indented.
    row(p, QStringLiteral("Σημειώσεις"), QString());

    // The notes: 300 twips right of the labels, in small italics, wrapped to the paper's width.
    p.print();
    p.setFontSize(9);
    p.setItalic(true);
    lines(p, sheet.notes, 2 * margin);
    p.setItalic(false);
    p.print();
    rule(p);
}

bool print(const Sheet &sheet)
{
    return PrintGrid::runJob(QStringLiteral("Συνάντηση"), [&](PrintSurface &p) { draw(p, sheet); });
}

} // namespace AppointmentPrintout
