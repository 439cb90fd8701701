#pragma once

#include "platform/PrintSurface.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class QObject;
class QPrinter;

// A report laid out in bands, as a report designer draws it: the report header once, the page
// header and footer on every page, a group header and footer around each run of records with
// the same group value, and one detail band a record. Positions are twips within the band.
namespace BandedReport {

enum class Align { Left, Right, Centre };

struct Item
{
    enum Kind {
        Text,  // fixed text; "%p" becomes the page number, "%P" the number of pages
        Field, // the record's value under `field`
        Line,  // a horizontal line across `width`
    };
    Kind kind = Text;
    QString text; // Text: the words; Field: the field's name
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 240;
    PrintFont font;
    Align align = Align::Left;
    // The text wraps within the width, and the band grows to hold it.
    bool grows = false;
};

[[nodiscard]] Item text(const QString &words, int left, int top, int width, int height,
                        const PrintFont &font, Align align = Align::Left);
[[nodiscard]] Item field(const QString &name, int left, int top, int width, int height,
                         const PrintFont &font, Align align = Align::Left, bool grows = false);
[[nodiscard]] Item line(int left, int top, int width);

// Tahoma, the font of the program's reports.
[[nodiscard]] PrintFont tahoma(double size, bool bold = false, bool italic = false);
// The owner's letterhead: name, address, phone and e-mail from the settings, the name's line at
// left, top; then today's date in its long form at dateLeft, dateTop. Read when the report is
// made, on the window's thread, so its pages draw on any thread. An owner's text never passes
// for a page number.
[[nodiscard]] QVector<Item> letterhead(int left, int top, int dateLeft, int dateTop);

struct Band
{
    int height = 0;
    QVector<Item> items;
};

// The records of a report: each a row of texts already in the form they print, one a field,
// kept in one flat list (a report of 100,000 records is a few arrays, not a map a record).
class Records
{
public:
    Records() = default;
    explicit Records(QStringList fields);
    void reserve(qsizetype records);
    // One record, its values in the order of the fields.
    void append(const QStringList &values);
    [[nodiscard]] qsizetype size() const
    {
        return m_fields.isEmpty() ? 0 : m_values.size() / m_fields.size();
    }
    [[nodiscard]] bool isEmpty() const { return size() == 0; }
    // The record's value under the field, empty for a field it has not.
    [[nodiscard]] QString value(qsizetype record, const QString &field) const;

private:
    QStringList m_fields;
    QList<QString> m_values;
};

struct Report
{
    QString title; // the window's and the print job's name
    int margin = 700;
    Band reportHeader;
    Band pageHeader;
    Band groupHeader;
    Band detail;
    Band groupFooter;
    Band pageFooter;
    Band reportFooter;
    // The field whose change starts a new group; empty: no groups.
    QString groupField;
    Records records;
};

// Told of each page as it is laid out or drawn (page, pages; pages is 0 while the layout
// still counts); false stops the job (PrintCancelled).
using Progress = std::function<bool(int page, int pages)>;

// Where a page starts in the report: the record and the band of it that comes first.
struct PageStart
{
    qsizetype record = 0;
    int band = 0;
};

// The report's layout, made a page at a time: it keeps only where each page starts, so a
// report of any length takes the memory of its records and one page. Measures on the surface
// it is given (the one the pages are drawn on, or one laid out like it).
class Pages
{
public:
    Pages(PrintSurface &surface, const Report &report);
    ~Pages();
    Pages(const Pages &) = delete;
    Pages &operator=(const Pages &) = delete;

    // Lays out up to `count` more pages; false once the last page is known.
    bool more(int count);
    [[nodiscard]] bool complete() const;
    // The pages known so far.
    [[nodiscard]] int known() const { return int(m_starts.size()); }
    // Draws page `page` (from 0) on the surface, from its top; the number of pages prints as
    // `pages`, or "…" while it is not known (0).
    void drawPage(PrintSurface &on, int page, int pages) const;
    // Where a known page starts.
    [[nodiscard]] PageStart start(int page) const { return m_starts.value(page); }
    // The same from where the page starts: it reads the report alone, so another thread may
    // draw a page while more are laid out.
    static void drawPage(PrintSurface &on, const Report &report, PageStart start, int page,
                         int pages);

private:
    struct Layout;
    PrintSurface &m_surface;
    const Report &m_report;
    QVector<PageStart> m_starts;
    std::unique_ptr<Layout> m_layout;
};

// Draws the whole report, page after page; ending the document is the caller's. The pages are
// counted first (the page numbers name their total), then each is laid out again and drawn as
// it comes. Throws PrintError, or PrintCancelled when the progress says stop.
void draw(PrintSurface &surface, const Report &report, const Progress &progress = {});
// The number of pages the report takes on the surface.
[[nodiscard]] int pageCount(PrintSurface &surface, const Report &report);

// Writes the report to a PDF file, or prints it on that printer, as a paged job
// (PrintGrid::runPaged: pages counted and drawn on the job's thread, "Ακύρωση" leaves no file):
// `then` is told on the window's thread whether it went (false when it could not, the failure
// box said why, or was cancelled); `report` and `printer` must outlive the job (held by
// `owner`, which waits greyed meanwhile).
void toPdf(QObject *owner, const Report &report, const QString &fileName,
           std::function<void(bool done)> then);
void toPrinter(QObject *owner, const Report &report, std::shared_ptr<QPrinter> printer,
               std::function<void(bool done)> then);

} // namespace BandedReport
