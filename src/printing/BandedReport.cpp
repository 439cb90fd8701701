#include "printing/BandedReport.h"

#include "platform/Settings.h"
#include "printing/PrintGrid.h"

#include <QStringList>
#include <algorithm>

namespace BandedReport {

Item text(const QString &words, int left, int top, int width, int height, const PrintFont &font,
          Align align)
{
    Item i;
    i.kind = Item::Text;
    i.text = words;
    i.left = left;
    i.top = top;
    i.width = width;
    i.height = height;
    i.font = font;
    i.align = align;
    return i;
}

Item field(const QString &name, int left, int top, int width, int height, const PrintFont &font,
           Align align, bool grows)
{
    Item i = text(name, left, top, width, height, font, align);
    i.kind = Item::Field;
    i.grows = grows;
    return i;
}

Item line(int left, int top, int width)
{
    Item i;
    i.kind = Item::Line;
    i.left = left;
    i.top = top;
    i.width = width;
    i.height = 0;
    return i;
}

PrintFont tahoma(double size, bool bold, bool italic)
{
    PrintFont f;
    f.name = QStringLiteral("Tahoma");
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    return f;
}

QVector<Item> letterhead(int left, int top, int dateLeft, int dateTop)
{
    const auto owner = [](const char *key) {
        return Settings::get(QStringLiteral("Settings"), QString::fromLatin1(key), QString());
    };
    QVector<Item> items{
        text(owner("Name"), left, top, 6300, 270, tahoma(11.25, true)),
        text(owner("Address"), left, top + 300, 6240, 270, tahoma(9, true)),
        text(owner("Phone"), left, top + 570, 6225, 270, tahoma(9, true)),
        text(owner("Email"), left, top + 810, 5325, 270, tahoma(9, true)),
    };
    for (Item &i : items)
        i.kind = Item::Field;
    items << text(QStringLiteral("%D"), dateLeft, dateTop, 3000, 240, tahoma(9, true, true),
                  Align::Right);
    return items;
}

namespace {

// One band placed on a page.
struct Placed
{
    const Band *band = nullptr;
    int record = -1; // the record it shows, or -1
    double y = 0;
    double height = 0;
};

struct Layout
{
    QVector<QVector<Placed>> pages;
};

// The words of a text, broken into lines that fit the width in the surface's current font.
QStringList wrapped(const PrintSurface &p, const QString &text, double width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        QString current;
        for (const QString &word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString tried = current.isEmpty() ? word : current + u' ' + word;
            if (current.isEmpty() || p.textWidth(tried) <= width) {
                current = tried;
            } else {
                lines << current;
                current = word;
            }
        }
        lines << current;
    }
    return lines;
}

QString valueOf(const Item &item, const Report &report, int record)
{
    if (item.kind != Item::Field || record < 0 || record >= report.records.size())
        return item.text;
    return report.records.at(record).value(item.text);
}

// How far each item of the band moves down with the record's texts: a growing item that wraps
// to more lines than its height holds pushes down by the difference every item that starts at
// or below its foot (the rule under the notes, the next line of fields).
QVector<double> shifts(PrintSurface &p, const Band &band, const Report &report, int record)
{
    QVector<double> shift(band.items.size(), 0.0);
    for (const Item &grower : band.items) {
        if (grower.kind != Item::Field || !grower.grows)
            continue;
        p.setFont(grower.font);
        const int lines = wrapped(p, valueOf(grower, report, record), grower.width).size();
        const double growth = lines * p.textHeight() - grower.height;
        if (growth <= 0)
            continue;
        for (qsizetype i = 0; i < band.items.size(); ++i)
            if (band.items.at(i).top >= grower.top + grower.height)
                shift[i] = std::max(shift[i], growth);
    }
    return shift;
}

// The band's height with the record's texts: a growing item that wraps to more lines than
// its height holds makes the band taller by the difference.
double heightOf(PrintSurface &p, const Band &band, const Report &report, int record)
{
    double height = band.height;
    for (const Item &item : band.items) {
        if (item.kind != Item::Field || !item.grows)
            continue;
        p.setFont(item.font);
        const int lines = wrapped(p, valueOf(item, report, record), item.width).size();
        const double needed = item.top + lines * p.textHeight();
        height = std::max(height, needed + (band.height - item.top - item.height));
    }
    return height;
}

Layout layOut(PrintSurface &p, const Report &report)
{
    const double top = std::max(0, report.margin - (p.pageHeight() - p.printableHeight()) / 2);
    const double bottom = p.printableHeight() - top - report.pageFooter.height;
    Layout layout;
    double y = 0;
    qsizetype headers = 0; // bands every page starts with, before its own
    const auto newPage = [&] {
        layout.pages.append(QVector<Placed>());
        y = top;
        if (report.pageHeader.height > 0) {
            layout.pages.last().append(
                {&report.pageHeader, -1, y, double(report.pageHeader.height)});
            y += report.pageHeader.height;
        }
        headers = layout.pages.last().size();
    };
    const auto put = [&](const Band &band, int record) {
        const double h = heightOf(p, band, report, record);
        if (h <= 0)
            return;
        // A band that does not fit goes to the next page, unless the page holds nothing of
        // its own yet (a band taller than a page is cut at the foot).
        if (y + h > bottom && layout.pages.last().size() > headers)
            newPage();
        layout.pages.last().append({&band, record, y, h});
        y += h;
    };

    layout.pages.append(QVector<Placed>());
    y = top;
    if (report.reportHeader.height > 0) {
        layout.pages.last().append(
            {&report.reportHeader, -1, y, double(report.reportHeader.height)});
        y += report.reportHeader.height;
    }
    if (report.pageHeader.height > 0) {
        layout.pages.last().append({&report.pageHeader, -1, y, double(report.pageHeader.height)});
        y += report.pageHeader.height;
    }
    headers = layout.pages.last().size();
    const bool grouped = !report.groupField.isEmpty();
    for (int r = 0; r < report.records.size(); ++r) {
        const QString group = report.records.at(r).value(report.groupField);
        if (grouped && (r == 0 || report.records.at(r - 1).value(report.groupField) != group))
            put(report.groupHeader, r);
        put(report.detail, r);
        if (grouped && (r + 1 == report.records.size() ||
                        report.records.at(r + 1).value(report.groupField) != group))
            put(report.groupFooter, r);
    }
    put(report.reportFooter, -1);
    return layout;
}

QString expanded(QString text, int page, int pages)
{
    text.replace(QStringLiteral("%p"), QString::number(page));
    text.replace(QStringLiteral("%P"), QString::number(pages));
    text.replace(QStringLiteral("%D"), PrintGrid::longDate());
    return text;
}

void drawItem(PrintSurface &p, const Item &item, const QString &value, double bandY, int left,
              double limit)
{
    if (item.kind == Item::Line) {
        const double y = bandY + item.top;
        p.line(left + item.left, y, left + item.left + item.width, y, Qt::black);
        return;
    }
    p.setFont(item.font);
    // A caption prints whole (the substitute faces run wider than the designer's); a value
    // keeps to its box.
    const QStringList lines = item.grows ? wrapped(p, value, item.width)
                              : item.kind == Item::Text
                                  ? QStringList{value}
                                  : QStringList{PrintGrid::fitted(p, value, item.width)};
    double y = bandY + item.top;
    for (const QString &wrappedLine : lines) {
        if (y + p.textHeight() > limit)
            break;
        // A word longer than the box never runs into the next column.
        const QString l = item.grows && p.textWidth(wrappedLine) > item.width
                              ? PrintGrid::fitted(p, wrappedLine, item.width)
                              : wrappedLine;
        const double w = p.textWidth(l);
        double x = left + item.left;
        if (item.align == Align::Right)
            x += item.width - w;
        else if (item.align == Align::Centre)
            x += (item.width - w) / 2;
        p.setX(x);
        p.setY(y);
        p.printKeep(l);
        y += p.textHeight();
    }
}

} // namespace

int pageCount(PrintSurface &surface, const Report &report)
{
    return int(layOut(surface, report).pages.size());
}

void draw(PrintSurface &p, const Report &report)
{
    const Layout layout = layOut(p, report);
    const int pages = int(layout.pages.size());
    const int left = std::max(0, report.margin - (p.pageWidth() - p.printableWidth()) / 2);
    const double top = std::max(0, report.margin - (p.pageHeight() - p.printableHeight()) / 2);
    const double footerY = p.printableHeight() - top - report.pageFooter.height;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            p.newPage();
        for (const Placed &placed : layout.pages.at(page)) {
            const QVector<double> shift = shifts(p, *placed.band, report, placed.record);
            for (qsizetype i = 0; i < placed.band->items.size(); ++i) {
                const Item &item = placed.band->items.at(i);
                const QString value = item.kind == Item::Text
                                          ? expanded(item.text, page + 1, pages)
                                          : valueOf(item, report, placed.record);
                drawItem(p, item, value, placed.y + shift.at(i), left, footerY);
            }
        }
        for (const Item &item : report.pageFooter.items)
            drawItem(p, item, expanded(valueOf(item, report, -1), page + 1, pages), footerY, left,
                     p.printableHeight());
    }
}

bool toPdf(const Report &report, const QString &fileName)
{
    try {
        const auto surface = PrintJobs::openPdf(fileName);
        try {
            draw(*surface, report);
            surface->endDocument();
        } catch (...) {
            surface->abort();
            throw;
        }
    } catch (const PrintError &e) {
        PrintGrid::showFailure(e.number(), e.description());
        return false;
    }
    return true;
}

} // namespace BandedReport
