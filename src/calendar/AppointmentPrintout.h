#pragma once

#include <QString>

class PrintSurface;

// One appointment on one page: the owner's letterhead, the contact with the card's phones, the
// date, subject, place and times, and the notes; every text wrapped to the printable width.
namespace AppointmentPrintout {

struct Sheet
{
    QString contact, phones, date, subject, location, start, end, notes;
};

// Prints on the default printer (a PDF where there is none); true once the printer has it. A
// failure shows the print failure box and gives false.
bool print(const Sheet &sheet);
// Draws the page; ending the document is the caller's business.
void draw(PrintSurface &p, const Sheet &sheet);

} // namespace AppointmentPrintout
