/*
 * Draws address labels on a print surface, sheet by sheet. lines() gives a card's text, and room()
 * measures the printer in the options' font. drawSheet() draws one sheet's cards at the cells
 * LabelLayout gives, and drawAll() puts a new page between sheets. print() runs all of it as one
 * paged job, which first refuses the layout when checkRoom() does.
 */
#include "printing/LabelSheets.h"

#include "printing/PrintGrid.h"

#include <memory>

namespace LabelSheets {

QStringList lines(const LabelsStore::LabelCard &c, const Options &o)
{
    QStringList out{c.surname + u' ' + c.firstName};
    if (o.company)
        out << c.company;
    if (o.profession)
        out << c.profession;
    // The post code line carries its prefix only when the card has a code; with none it is still
    // an empty line, so every label has the same number of lines.
    out << c.address << c.area << (c.hasPostCode ? QStringLiteral("Τ.Κ. ") + c.postCode : QString())
        << c.city;
    if (o.phone)
        out << c.phone;
    return out;
}

QString fitTextToWidth(const PrintSurface &surface, const QString &text, double width)
{
    return LineFit::cut(text, LineFit::within(surface, width), QString());
}

LabelLayout::Room room(PrintSurface &surface, const Options &options)
{
    surface.setFont(options.font);
    LabelLayout::Room r;
    r.printableWidth = surface.printableWidth();
    r.printableHeight = surface.printableHeight();
    r.lineHeight = surface.textHeight();
    // Counted on an empty card, since only the options decide how many lines there are.
    r.lines = int(lines({}, options).size());
    return r;
}

int drawSheet(PrintSurface &surface, const LabelLayout::Layout &layout, const Options &options,
              const QList<LabelsStore::LabelCard> &cards, qsizetype first)
{
    const LabelLayout::Room r = room(surface, options);
    // Each line is placed where its label wants it; none may start a page of its own.
    surface.setAutoPageBreak(false);
    int drawn = 0;
    // Cards are numbered from 1 as in place(), hence at(n - 1).
    for (qsizetype n = first; n <= cards.size(); ++n) {
        const LabelLayout::Place p = LabelLayout::place(layout, n);
        const LabelLayout::Block b = LabelLayout::block(layout, p, r);
        double y = b.y;
        for (const QString &line : lines(cards.at(n - 1), options)) {
            surface.setX(b.x);
            surface.setY(y);
            surface.print(fitTextToWidth(surface, line, b.width));
            y += r.lineHeight;
        }
        ++drawn;
        if (p.endsSheet)
            break;
    }
    surface.setAutoPageBreak(true);
    return drawn;
}

void drawAll(PrintSurface &surface, const LabelLayout::Layout &layout, const Options &options,
             const QList<LabelsStore::LabelCard> &cards, const PrintGrid::PageProgress &progress)
{
    int sheets = 0;
    // A sheet ends at each card that fills one and at the last card, counted once when both apply;
    // 30 cards on 3 by 8 sheets end sheets at 24 and 30, so there are 2.
    for (qsizetype n = 1; n <= cards.size(); ++n)
        if (n == cards.size() || LabelLayout::place(layout, n).endsSheet)
            ++sheets;
    qsizetype next = 1;
    for (int sheet = 1; next <= cards.size(); ++sheet) {
        if (progress && !progress(sheet, sheets))
            throw PrintCancelled();
        if (next > 1)
            surface.newPage();
        // drawSheet() draws at least the card at next, so next always grows and the loop ends.
        next += drawSheet(surface, layout, options, cards, next);
    }
}

void print(QObject *owner, const LabelLayout::Layout &layout, const Options &options,
           QList<LabelsStore::LabelCard> cards, std::function<void(const Outcome &)> then)
{
    auto out = std::make_shared<Outcome>();
    PrintGrid::runPaged(
        owner, QStringLiteral("Ετικέτες"),
        [out, layout, options, cards = std::move(cards)](PrintSurface &s,
                                                         const PrintGrid::PageProgress &progress) {
            // Checked on the printer that takes the job, before anything is drawn.
            if ((out->refused = LabelLayout::checkRoom(layout, room(s, options))))
                throw PrintCancelled();
            drawAll(s, layout, options, cards, progress);
        },
        PrintGrid::FailureBox::Said,
        [out, then = std::move(then)](bool printed) {
            out->printed = printed;
            then(*out);
        });
}

} // namespace LabelSheets
