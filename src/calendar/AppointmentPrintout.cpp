#include "calendar/AppointmentPrintout.h"

#include "platform/PrintSurface.h"
#include "platform/Settings.h"
#include "printing/PrintGrid.h"

namespace AppointmentPrintout {

namespace {

constexpr int margin = 300;
constexpr int notesWidth = 100;

void rule(PrintSurface &p)
{
    const double y = p.y();
    p.box(margin, y + 50, p.printableWidth() - 600, y + 55, Qt::black, true);
    p.setY(y + 55);
}

void line(PrintSurface &p, const QString &text)
{
    p.setX(margin);
    p.print(text);
}

void row(PrintSurface &p, const QString &label, const QString &value)
{
    p.setBold(true);
    p.setX(margin);
    p.printKeep(label);
    p.setBold(false);
    p.setX(margin + p.textWidth(QStringLiteral(" Ημερομηνία:  ")));
    p.print(QStringLiteral(": ") + value);
}

QString setting(const char *key)
{
    return Settings::get(QStringLiteral("Settings"), QString::fromLatin1(key), QString());
}

} // namespace

QStringList wrapped(const QString &text, int width)
{
    QStringList lines;
    QString all = text;
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(u'\r', u'\n');
    for (QString rest : all.split(u'\n')) {
        while (rest.size() > width) {
            // The last blank at or before the width-th character; the blank itself is dropped.
            const qsizetype blank = rest.lastIndexOf(u' ', width);
            if (blank > 0) {
                lines.append(rest.left(blank));
                rest.remove(0, blank + 1);
            } else {
                lines.append(rest.left(width));
                rest.remove(0, width);
            }
        }
        lines.append(rest);
    }
    return lines;
}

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
    row(p, QStringLiteral("Σημειώσεις"), QString());

    // The notes: 300 twips right of the labels, in small italics.
    const double origin = p.scaleLeft();
    p.setScaleLeft(origin - margin);
    p.print();
    p.setFontSize(9);
    p.setItalic(true);
    for (const QString &l : wrapped(sheet.notes, notesWidth))
        line(p, l);
    p.setItalic(false);
    p.setScaleLeft(origin);
    p.print();
    rule(p);
}

bool print(const Sheet &sheet)
{
    return PrintGrid::runJob(QStringLiteral("Συνάντηση"), [&](PrintSurface &p) { draw(p, sheet); });
}

} // namespace AppointmentPrintout
