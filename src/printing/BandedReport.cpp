#include "printing/BandedReport.h"

#include "platform/Settings.h"
#include "printing/PrintGrid.h"

#include <QPrinter>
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
        text(PrintGrid::longDate(), dateLeft, dateTop, 3000, 240, tahoma(9, true, true),
             Align::Right),
    };
    for (Item &i : items)
        i.kind = Item::Field;
    return items;
}

Records::Records(QStringList fields)
    : m_fields(std::move(fields))
{
}

void Records::reserve(qsizetype records)
{
    m_values.reserve(records * m_fields.size());
}

void Records::append(const QStringList &values)
{
    for (qsizetype f = 0; f < m_fields.size(); ++f)
        m_values.append(values.value(f));
}

QString Records::value(qsizetype record, const QString &field) const
{
    const qsizetype f = m_fields.indexOf(field);
    if (f < 0 || record < 0 || record >= size())
        return {};
    return m_values.at(record * m_fields.size() + f);
}

namespace {

// One band placed on a page.
struct Placed
{
    const Band *band = nullptr;
    qsizetype record = -1; // the record it shows, or -1
    double y = 0;
    double height = 0;
};

// The bands of a record, in the order they come; past the last record the report's footer.
enum Slot { GroupHeader = 0, Detail = 1, GroupFooter = 2, Done = 3 };

// The words of a text, broken into lines that fit the width in the surface's current font.
QStringList wrapped(const PrintSurface &p, const QString &text, double width)
{
    QStringList lines;
    QString all = text;
    all.remove(u'\r');
    for (const QString &paragraph : all.split(u'\n'))
        lines << LineFit::fitted(paragraph, LineFit::within(p, width));
    return lines;
}

QString valueOf(const Item &item, const Report &report, qsizetype record)
{
    if (item.kind != Item::Field || record < 0)
        return item.text;
    return report.records.value(record, item.text);
}

// How far each item of the band moves down with the record's texts: a growing item that wraps
// to more lines than its height holds pushes down by the difference every item that starts at
// or below its foot (the rule under the notes, the next line of fields).
QVector<double> shifts(PrintSurface &p, const Band &band, const Report &report, qsizetype record)
{
    QVector<double> shift(band.items.size(), 0.0);
    for (const Item &grower : band.items) {
        if (grower.kind != Item::Field || !grower.grows)
            continue;
        p.setFont(grower.font);
        const int lines = int(wrapped(p, valueOf(grower, report, record), grower.width).size());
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
double heightOf(PrintSurface &p, const Band &band, const Report &report, qsizetype record)
{
    double height = band.height;
    for (const Item &item : band.items) {
        if (item.kind != Item::Field || !item.grows)
            continue;
        p.setFont(item.font);
        const int lines = int(wrapped(p, valueOf(item, report, record), item.width).size());
        const double needed = item.top + lines * p.textHeight();
        height = std::max(height, needed + (band.height - item.top - item.height));
    }
    return height;
}

double topOf(const PrintSurface &p, const Report &report)
{
    return std::max(0, report.margin - (p.pageHeight() - p.printableHeight()) / 2);
}

bool isDone(const Report &report, const PageStart &at)
{
    return at.record >= report.records.size() && at.band >= Done;
}

// The band at that place, or nullptr where the place holds none (no group starts or ends).
const Band *bandAt(const Report &report, const PageStart &at)
{
    const qsizetype n = report.records.size();
    if (at.record >= n)
        return &report.reportFooter;
    const bool grouped = !report.groupField.isEmpty();
    const auto group = [&](qsizetype r) { return report.records.value(r, report.groupField); };
    switch (at.band) {
    case GroupHeader:
        return grouped && (at.record == 0 || group(at.record - 1) != group(at.record))
                   ? &report.groupHeader
                   : nullptr;
    case Detail:
        return &report.detail;
    default:
        return grouped && (at.record + 1 == n || group(at.record + 1) != group(at.record))
                   ? &report.groupFooter
                   : nullptr;
    }
}

void advance(const Report &report, PageStart &at)
{
    if (at.record >= report.records.size()) {
        at.band = Done;
    } else if (++at.band > GroupFooter) {
        ++at.record;
        at.band = GroupHeader;
    }
}

// Lays out one page from `at` and moves `at` to where the next page starts. A band that does
// not fit goes to the next page, unless the page holds nothing of its own yet (a band taller
// than a page is cut at the foot); a group's heading goes only where its first record fits
// under it, so no page ends with a heading.
QVector<Placed> layOutPage(PrintSurface &p, const Report &report, PageStart &at, bool first)
{
    const double bottom = p.printableHeight() - topOf(p, report) - report.pageFooter.height;
    QVector<Placed> page;
    double y = topOf(p, report);
    const auto fixed = [&](const Band &band) {
        if (band.height > 0) {
            page.append({&band, -1, y, double(band.height)});
            y += band.height;
        }
    };
    if (first)
        fixed(report.reportHeader);
    fixed(report.pageHeader);
    const qsizetype headers = page.size();
    while (!isDone(report, at)) {
        const Band *band = bandAt(report, at);
        const qsizetype record = at.record < report.records.size() ? at.record : -1;
        const double h = band ? heightOf(p, *band, report, record) : 0;
        if (h > 0) {
            double needed = h;
            if (band == &report.groupHeader && record >= 0)
                needed += heightOf(p, report.detail, report, record);
            if (y + needed > bottom && page.size() > headers)
                break;
            page.append({band, record, y, h});
            y += h;
        }
        advance(report, at);
    }
    return page;
}

QString expanded(QString text, int page, int pages)
{
    text.replace(QStringLiteral("%p"), QString::number(page));
    text.replace(QStringLiteral("%P"), pages > 0 ? QString::number(pages) : QStringLiteral("…"));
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
    // keeps to its box: wrapped where it grows, else cut with "…".
    const QStringList lines =
        item.grows ? wrapped(p, value, item.width)
        : item.kind == Item::Text
            ? QStringList{value}
            : QStringList{LineFit::cut(value, LineFit::within(p, item.width))};
    double y = bandY + item.top;
    for (const QString &l : lines) {
        if (y + p.textHeight() > limit)
            break;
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

struct Pages::Layout
{
    PageStart next; // where the page after the known ones starts
};

Pages::Pages(PrintSurface &surface, const Report &report)
    : m_surface(surface)
    , m_report(report)
    , m_layout(std::make_unique<Layout>())
{
}

Pages::~Pages() = default;

bool Pages::complete() const
{
    return !m_starts.isEmpty() && isDone(m_report, m_layout->next);
}

bool Pages::more(int count)
{
    for (int i = 0; i < count && !complete(); ++i) {
        m_starts.append(m_layout->next);
        layOutPage(m_surface, m_report, m_layout->next, m_starts.size() == 1);
    }
    return !complete();
}

void Pages::drawPage(PrintSurface &p, int page, int pages) const
{
    drawPage(p, m_report, start(page), page, pages);
}

void Pages::drawPage(PrintSurface &p, const Report &report, PageStart at, int page, int pages)
{
    const QVector<Placed> placed = layOutPage(p, report, at, page == 0);
    const int left = std::max(0, report.margin - (p.pageWidth() - p.printableWidth()) / 2);
    const double footerY = p.printableHeight() - topOf(p, report) - report.pageFooter.height;
    for (const Placed &band : placed) {
        const QVector<double> shift = shifts(p, *band.band, report, band.record);
        for (qsizetype i = 0; i < band.band->items.size(); ++i) {
            const Item &item = band.band->items.at(i);
            const QString value = item.kind == Item::Text ? expanded(item.text, page + 1, pages)
                                                          : valueOf(item, report, band.record);
            drawItem(p, item, value, band.y + shift.at(i), left, footerY);
        }
    }
    for (const Item &item : report.pageFooter.items)
        drawItem(p, item, expanded(valueOf(item, report, -1), page + 1, pages), footerY, left,
                 p.printableHeight());
}

int pageCount(PrintSurface &surface, const Report &report)
{
    Pages pages(surface, report);
    while (pages.more(64)) {
    }
    return pages.known();
}

void draw(PrintSurface &p, const Report &report, const Progress &progress)
{
    const auto told = [&](int page, int pages) {
        if (progress && !progress(page, pages))
            throw PrintCancelled();
    };
    Pages pages(p, report);
    while (pages.more(1))
        told(pages.known(), 0);
    const int count = pages.known();
    for (int page = 0; page < count; ++page) {
        told(page + 1, count);
        if (page > 0)
            p.newPage();
        pages.drawPage(p, page, count);
    }
}

void toPdf(QObject *owner, const Report &report, const QString &fileName,
           std::function<void(bool done)> then)
{
    PrintGrid::runPaged(
        owner, [&] { return PrintJobs::openPdf(fileName); },
        [&report](PrintSurface &s, const PrintGrid::PageProgress &progress) {
            draw(s, report, progress);
        },
        PrintGrid::FailureBox::Processing, std::move(then));
}

void toPrinter(QObject *owner, const Report &report, std::shared_ptr<QPrinter> printer,
               std::function<void(bool done)> then)
{
    PrintGrid::runPaged(
        owner, [&] { return PrintJobs::openOn(printer.get()); },
        [&report](PrintSurface &s, const PrintGrid::PageProgress &progress) {
            draw(s, report, progress);
        },
        PrintGrid::FailureBox::Processing,
        [printer, then = std::move(then)](bool done) { then(done); });
}

} // namespace BandedReport
