/*
 * Draws one card on a PrintSurface: an optional letterhead and centred title, a ruled section of
 * label and value lines, an optional second section, the photo in the right half beside the first
 * lines, and the notes on a new page in small wrapped italics. print() drives the layout, and each
 * helper prints at the surface's current y. Some font settings stay as a helper leaves them;
 * gPrintLine, for one, leaves bold on. gPrintKartela runs print() as a job through
 * PrintGrid::runJob.
 */
#include "printing/CardPrintout.h"

#include "platform/PrintSurface.h"
#include "printing/PrintGrid.h"

namespace CardPrintout {

namespace {

// The most characters a wrapped notes line may hold.
constexpr int wrapAt = 120;
// How far the notes' lines sit in from each side of the printable width.
constexpr int indent = 300;

void printTitle(PrintSurface &p, const QString &title)
{
    p.setFontSize(14);
    // Centres the title: on a page 12000 wide, a title 3000 wide starts at 6000 - 1500 = 4500.
    p.setX(p.pageWidth() / 2.0 - p.textWidth(title) / 2);
    p.setUnderline(true);
    p.print(title);
    p.print();
    p.setUnderline(false);
    p.setFontSize(10);
    p.setBold(false);
}

void printRule(PrintSurface &p, int margin)
{
    // A rule across the page between the margins, at the current y.
    p.line(margin, p.y(), p.pageWidth() - margin, p.y(), Qt::black);
}

void printSection(PrintSurface &p, int margin, const QString &caption)
{
    printRule(p, margin);
    p.setX(margin);
    p.setUnderline(true);
    p.setBold(true);
    p.print(caption);
    p.setUnderline(false);
}

} // namespace

const QStringList &mainLabels()
{
    static const QStringList labels{QStringLiteral("Επώνυμο:"),
                                    QStringLiteral("Όνομα:"),
                                    QStringLiteral("Πατρώνυμο:"),
                                    QStringLiteral("Διεύθυνση:"),
                                    QStringLiteral("Περιοχή:"),
                                    QStringLiteral("Πόλη:"),
                                    QStringLiteral("Ταχ. Κώδικας:"),
                                    QStringLiteral("Τηλ. Οικίας 1:"),
                                    QStringLiteral("Τηλ. Οικίας 2:"),
                                    QStringLiteral("Φύλλο:"),
                                    QStringLiteral("Ημ.Γέννησης:"),
                                    QStringLiteral("Τόπος Γέννησης:"),
                                    QStringLiteral("Επάγγελμα:"),
                                    QStringLiteral("Εταιρία:"),
                                    QStringLiteral("Διεύθ. Εργασίας:"),
                                    QStringLiteral("Τηλ. Εργασίας 1:"),
                                    QStringLiteral("Τηλ. Εργασίας 2:"),
                                    QStringLiteral("Fax:"),
                                    QStringLiteral("Κινητό:"),
                                    QStringLiteral("e-mail:"),
                                    QStringLiteral("URL:"),
                                    QStringLiteral("Κατηγορία:"),
                                    QStringLiteral("Σύσταση:"),
                                    QStringLiteral("Σχόλια:")};
    return labels;
}

void gPrintLine(PrintSurface &p, int margin, const QString &label, const QString &value,
                double rightEdge)
{
    p.setX(margin);
    p.setBold(false);
    p.printKeep(label);
    // The bold value starts one blank's width past the end of the label, however long the label
    // is.
    const double x = margin + p.textWidth(label + u' ');
    p.setX(x);
    p.setBold(true);
    // With the default right edge of 0 the value prints whole; otherwise it is shortened to the
    // room between x and the edge.
    p.print(rightEdge > 0 ? PrintGrid::fitted(p, value, rightEdge - x) : value);
}

QStringList wrapped(const QString &text, const std::function<double(const QString &)> &width,
                    double room)
{
    // A line holds at most wrapAt characters and fits the room; LineFit breaks it, never
    // between the halves of a character.
    const LineFit::Fits fits = [&](const QString &line) {
        // With no width function, only the character count decides.
        return line.size() <= wrapAt && (!width || width(line) <= room);
    };
    // A line break typed in the notes ends a printed line too.
    QString all = text;
    // CRLF is turned into LF before any lone CR is, so "a\r\nb" gives the two lines "a" and "b"
    // rather than "a", an empty line and "b".
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(u'\r', u'\n');
    QStringList lines;
    for (const QString &line : all.split(u'\n'))
        lines << LineFit::fitted(line, fits);
    return lines;
}

void PrintWrapped(PrintSurface &p, const QString &text)
{
    // The left scale is restored at the end, so the layout after the notes is not shifted by the
    // indent.
    const double origin = p.scaleLeft();
    p.setScaleLeft(-indent);
    p.print();
    p.setBold(false);
    p.setFontSize(9);
    p.setItalic(true);
    // Lines also break before the edge of the paper, where the installed face is wider
    // than the one the 120 characters were meant for.
    const auto width = [&](const QString &line) { return p.textWidth(line); };
    // The room is the printable width less the indent on both sides.
    for (const QString &line : wrapped(text, width, p.printableWidth() - 2.0 * indent)) {
        p.setX(indent);
        p.print(line);
    }
    p.setItalic(false);
    p.setScaleLeft(origin);
    p.print();
}

namespace {

QVector<Field> mainLinesOf(const Card &card)
{
    // Lines given by the window win; otherwise each of the 24 labels is paired with the value at
    // its index.
    if (!card.mainLines.isEmpty())
        return card.mainLines;
    QVector<Field> lines;
    const QStringList &labels = mainLabels();
    for (qsizetype i = 0; i < labels.size(); ++i)
        lines.append({labels.at(i), card.mainValues.value(i)});
    return lines;
}

} // namespace

void print(PrintSurface &p, const QString &heading, const Card &card)
{
    const int W = p.pageWidth();
    // Each margin is 2.5% of the page width, so 300 on a page 12000 wide.
    const int M = PrintGrid::whole((W - 0.95 * W) / 2);

    const auto printHeading = [&](const QString &title) {
        // With an empty heading, neither the first page nor the notes page gets a letterhead or
        // title.
        if (heading.isEmpty())
            return;
        PrintGrid::printLetterhead(p, M);
        printTitle(p, title);
    };

    printHeading(heading);
    printSection(p, M, QStringLiteral("Βασικά Στοιχεία"));
    // Taken after the section caption: the photo's top, and where the lines beside it begin.
    const int Y0 = PrintGrid::whole(p.y());
    // The photo's side, half the page less 1000; a page 12000 wide gives 5000.
    const double side = W / 2.0 - 1000;
    // A line beside the photo ends a little before it rather than running under it.
    const auto line = [&](const Field &f) {
        // While y is above the photo's bottom, a value ends at W/2 - 100, 100 before the photo's
        // left edge at W/2; lines below the photo use the full width.
        const bool beside = card.hasPhoto && p.y() < Y0 + side;
        gPrintLine(p, M, f.label, f.value, beside ? W / 2.0 - 100 : 0);
    };
    const QVector<Field> lines = mainLinesOf(card);
    for (const Field &f : lines)
        line(f);

    if (!card.customFields.isEmpty()) {
        p.print();
        printSection(p, M, QStringLiteral("Ειδικά Στοιχεία"));
        for (const Field &f : card.customFields)
            line(f);
    }

    // Drawn at Y0 after the lines, so where it lands does not depend on how far y has moved.
    if (card.hasPhoto)
        p.picture(card.photo, W / 2.0, Y0, side, side);

    // Notes that start with "&&&" get no notes page.
    if (!card.notes.isEmpty() && !card.notes.startsWith(QStringLiteral("&&&"))) {
        p.newPage();
        printHeading(QStringLiteral("ΣΧΟΛΙΑ ΚΑΡΤΕΛΑΣ"));
        printRule(p, M);
        p.setX(M);
        p.setUnderline(false);
        // The first main line (the surname) heads the notes.
        if (!lines.isEmpty())
            gPrintLine(p, M, lines.first().label, lines.first().value);
        PrintWrapped(p, card.notes);
    }
}

bool gPrintKartela(const QString &heading, const Card &card)
{
    // The result is runJob's, and print() draws the card for it.
    return PrintGrid::runJob(heading, [&](PrintSurface &p) { print(p, heading, card); });
}

} // namespace CardPrintout
