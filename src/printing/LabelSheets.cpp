#include "printing/LabelSheets.h"

#include "printing/PrintGrid.h"

namespace LabelSheets {

QStringList lines(const LabelsStore::LabelCard &c, const Options &o)
{
    QStringList out{c.surname + u' ' + c.firstName};
    if (o.company)
        out << c.company;
    if (o.profession)
        out << c.profession;
    out << c.address << c.area << (c.hasPostCode ? QStringLiteral("Τ.Κ. ") + c.postCode : QString())
        << c.city;
    if (o.phone)
        out << c.phone;
    return out;
}

QString fitTextToWidth(const PrintSurface &surface, const QString &text, double width)
{
    QString t = text;
    while (!t.isEmpty() && surface.textWidth(t) > width)
        t.chop(1);
    return t;
}

int drawSheet(PrintSurface &surface, const LabelLayout::Layout &layout, const Options &options,
              const QList<LabelsStore::LabelCard> &cards, qsizetype first)
{
    surface.setFont(options.font);
    const int width = LabelLayout::textWidth(layout);
    int drawn = 0;
    for (qsizetype n = first; n <= cards.size(); ++n) {
        const LabelLayout::Place p = LabelLayout::place(layout, n);
        double y = p.y;
        for (const QString &line : lines(cards.at(n - 1), options)) {
            surface.setX(p.x);
            surface.setY(y);
            surface.print(fitTextToWidth(surface, line, width));
            y += surface.textHeight();
        }
        ++drawn;
        if (p.endsSheet)
            break;
    }
    return drawn;
}

bool print(const LabelLayout::Layout &layout, const Options &options,
           const QList<LabelsStore::LabelCard> &cards)
{
    qsizetype next = 1;
    while (next <= cards.size()) {
        int drawn = 0;
        if (!PrintGrid::runJob(QStringLiteral("Ετικέτες"), [&](PrintSurface &s) {
                drawn = drawSheet(s, layout, options, cards, next);
            }))
            return false;
        next += drawn;
    }
    return true;
}

} // namespace LabelSheets
