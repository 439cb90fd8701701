#pragma once

#include "platform/PrintSurface.h"

#include <QHash>
#include <QString>
#include <QVector>

// A report laid out in bands, as a report designer draws it: the report header once, the page
// header and footer on every page, a group header and footer around each run of records with
// the same group value, and one detail band a record. Positions are twips within the band.
namespace BandedReport {

enum class Align { Left, Right, Centre };

struct Item
{
    enum Kind {
        Text,  // fixed text; "%p" becomes the page number, "%P" the number of pages, "%D" the
               // date in its long form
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
// left, top; then the date at dateLeft, dateTop. An owner's text never passes for a page
// number or the date.
[[nodiscard]] QVector<Item> letterhead(int left, int top, int dateLeft, int dateTop);

struct Band
{
    int height = 0;
    QVector<Item> items;
};

// One record: its values already in the form they print.
using Record = QHash<QString, QString>;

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
    QVector<Record> records;
};

// Draws the whole report, page after page; ending the document is the caller's. The number of
// pages is known before the first page is drawn (the layout runs first). Throws PrintError.
void draw(PrintSurface &surface, const Report &report);
// The number of pages the report takes on the surface.
[[nodiscard]] int pageCount(PrintSurface &surface, const Report &report);

// Writes the report to a PDF file; false (and the failure box) when it could not.
bool toPdf(const Report &report, const QString &fileName);

} // namespace BandedReport
