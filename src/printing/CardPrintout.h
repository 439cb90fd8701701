#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class PrintSurface;

// The printout of one card: letterhead, the card's main fields, the user-defined fields
// that are shown, the photo, and the notes on a second page. The card window gathers what
// its controls show and hands it over.
namespace CardPrintout {

struct Field
{
    QString label;
    QString value;
};

struct Card
{
    // The main lines, label and value, in their order (the card window takes them from its
    // field table).
    QVector<Field> mainLines;
    // Without mainLines: the values in the order of mainLabels(); missing ones print empty.
    QStringList mainValues;
    // User-defined fields that are switched on, in the window's order.
    QVector<Field> customFields;
    QImage photo;
    bool hasPhoto = false; // a stored photo; a picture chosen for a new card is not one
    QString notes;
};

// "Επώνυμο:", "Όνομα:", ... "Σχόλια:": the 24 main lines.
[[nodiscard]] const QStringList &mainLabels();

// Prints on the default printer; true once the printer has the document. A failure shows
// the print failure box and gives false.
bool gPrintKartela(const QString &heading, const Card &card);

// Draws the document on a surface; ending it is the caller's business. Throws PrintError.
void print(PrintSurface &p, const QString &heading, const Card &card);
// One label and value line at the current y, from the margin; with a right edge the value
// is shortened with dots to end before it (the photo's left side).
void gPrintLine(PrintSurface &p, int margin, const QString &label, const QString &value,
                double rightEdge = 0);
// A long text in small italics, indented, wrapped at blanks (LineFit) into lines of at most
// 120 characters that also fit on the paper.
void PrintWrapped(PrintSurface &p, const QString &text);
// The lines of a wrapped text; with a width function, each line also fits in the room.
[[nodiscard]] QStringList wrapped(const QString &text,
                                  const std::function<double(const QString &)> &width = {},
                                  double room = 0);

} // namespace CardPrintout
