#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

class QPrinter;

// A print operation that failed; number and description are what the error box shows.
class PrintError : public std::runtime_error
{
public:
    PrintError(int number, const QString &description);
    [[nodiscard]] int number() const { return m_number; }
    [[nodiscard]] QString description() const { return m_description; }

    // The numbers the old printing code reported, kept so messages read the same.
    static constexpr int Overflow = 6;
    static constexpr int DivisionByZero = 11;
    static constexpr int PrinterFailure = 482;
    // The printer engine failed and says no more than that.
    [[nodiscard]] static PrintError printerFailed();

private:
    int m_number;
    QString m_description;
};

// The user stopped a job: it is dropped without a word.
class PrintCancelled : public std::exception
{
public:
    [[nodiscard]] const char *what() const noexcept override { return "cancelled"; }
};

struct PrintFont
{
    QString name = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The printer as the program draws on it. Lengths are twips, measured from the top-left
// corner of the printable area; the page size is the whole sheet. Text is placed at a
// current position whose y is the top of the text. Every failure throws PrintError.
class PrintSurface
{
public:
    virtual ~PrintSurface() = default;
    PrintSurface(const PrintSurface &) = delete;
    PrintSurface &operator=(const PrintSurface &) = delete;

    // Whole sheet, in twips.
    [[nodiscard]] virtual int pageWidth() const = 0;
    [[nodiscard]] virtual int pageHeight() const = 0;
    // Size of the printable area. Text that would run past its bottom goes on a new page.
    [[nodiscard]] virtual int printableWidth() const = 0;
    [[nodiscard]] virtual int printableHeight() const = 0;

    [[nodiscard]] double x() const { return m_x; }
    [[nodiscard]] double y() const { return m_y; }
    void setX(double x) { m_x = x; }
    void setY(double y) { m_y = y; }
    // Moves the horizontal origin: the left edge of the printable area gets this x.
    void setScaleLeft(double left) { m_scaleLeft = left; }
    [[nodiscard]] double scaleLeft() const { return m_scaleLeft; }

    [[nodiscard]] const PrintFont &font() const { return m_font; }
    void setFont(const PrintFont &font) { m_font = font; }
    void setFontName(const QString &name) { m_font.name = name; }
    void setFontSize(double points) { m_font.size = points; }
    void setBold(bool on) { m_font.bold = on; }
    void setItalic(bool on) { m_font.italic = on; }
    void setUnderline(bool on) { m_font.underline = on; }

    // In the current font, in twips. The height is one line, whatever the text.
    [[nodiscard]] double textWidth(const QString &text) const;
    [[nodiscard]] double textHeight(const QString &text = QString()) const;

    // Prints at the current position and ends the line: x goes back to the left edge and y
    // moves down one line. An empty text only moves down.
    void print(const QString &text = QString());
    // Prints at the current position and stays on the line: x moves past the text.
    void printKeep(const QString &text);

    void line(double x1, double y1, double x2, double y2, const QColor &colour);
    // The rectangle between two corners, outlined or filled.
    void box(double x1, double y1, double x2, double y2, const QColor &colour, bool filled);
    void picture(const QImage &image, double x, double y, double width, double height);

    // Starts a new sheet; the position goes back to the top-left corner.
    void newPage();
    // Hands the document to the printer. After it the surface takes no more drawing.
    void endDocument();
    // Drops the document (nothing reaches the printer); safe to call at any time.
    void abort();
    [[nodiscard]] bool finished() const { return m_finished; }
    // The PDF file the job becomes when the machine has no printer, or when the user chose it
    // with the print system not answering; empty on a printer.
    [[nodiscard]] const QString &pdfInstead() const { return m_pdfInstead; }
    [[nodiscard]] bool pdfChosen() const { return m_pdfChosen; }
    void setPdfInstead(const QString &file, bool chosen = false)
    {
        m_pdfInstead = file;
        m_pdfChosen = chosen;
    }
    // The ended document waits at the queue of a stopped printer: what the user is told in
    // place of "printed" (the printer and the administrator's reason); empty otherwise.
    [[nodiscard]] const QString &waiting() const { return m_waiting; }

    // Text that would run past the bottom goes on a new page, unless this is off (labels place
    // every line themselves, and a sheet is never split).
    void setAutoPageBreak(bool on) { m_autoPageBreak = on; }
    // Told of each page (from 1) as the ended document goes to the printer; false stops the
    // job, which is dropped (PrintCancelled).
    using PageProgress = std::function<bool(int page, int pages)>;
    void setPageProgress(PageProgress progress) { m_pageProgress = std::move(progress); }

protected:
    PrintSurface() = default;

    // Coordinates below are already taken to the printable area's own origin.
    [[nodiscard]] virtual double measureWidth(const PrintFont &font, const QString &text) const = 0;
    [[nodiscard]] virtual double lineHeight(const PrintFont &font) const = 0;
    virtual void drawText(double x, double y, const PrintFont &font, const QString &text) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, const QColor &colour) = 0;
    virtual void drawBox(double x1, double y1, double x2, double y2, const QColor &colour,
                         bool filled) = 0;
    virtual void drawPicture(const QImage &image, double x, double y, double width,
                             double height) = 0;
    virtual void startPage() = 0;
    virtual void finish() = 0;
    virtual void discard() = 0;
    // Throws PrintCancelled when the progress asks to stop.
    void reportPage(int page, int pages) const;
    void setWaiting(const QString &said) { m_waiting = said; }

private:
    void checkOpen() const;
    void breakPageIfFull();
    // Draws one line of text at the current position; gives the text as drawn.
    QString put(const QString &text);

    double m_x = 0;
    double m_y = 0;
    double m_scaleLeft = 0;
    PrintFont m_font;
    bool m_finished = false;
    bool m_autoPageBreak = true;
    QString m_pdfInstead;
    bool m_pdfChosen = false;
    QString m_waiting;
    PageProgress m_pageProgress;
};

// The one way a printed text is fitted to its room, for every printout: by width in the font
// it prints in, never between the two halves of a character.
namespace LineFit {

// Whether a line of text fits the room it is printed in.
using Fits = std::function<bool(const QString &)>;
// Fits the room from the surface's current font (measured when asked, so set the font first).
[[nodiscard]] Fits within(const PrintSurface &surface, double room);
// One line as printed in that room: broken at its last blank that lets the start fit, or, in a
// word wider than the room, where the room ends; nothing is left out.
[[nodiscard]] QStringList fitted(const QString &line, const Fits &fits);
// The text, or as much of its start as fits with the ending after it ("…"); the ending alone
// where nothing fits.
[[nodiscard]] QString cut(const QString &text, const Fits &fits,
                          const QString &ending = QStringLiteral("…"));

} // namespace LineFit

namespace PrintJobs {

// Opens a job on the default printer, without a dialog. When the machine has no printer the
// job becomes a PDF in the user's documents folder, opened with the desktop once it is ended.
// When its print system does not answer, the user is told so and asked whether to have the
// PDF; no is PrintCancelled. Throws PrintError when nothing can be opened. On the window's
// thread.
[[nodiscard]] std::unique_ptr<PrintSurface> openDefault(const QString &jobName);
// What the user is told when a job went to a PDF file in place of a printer: because the
// machine has none, or (chosen) because its print system did not answer, which was said.
[[nodiscard]] QString pdfInsteadNote(const QString &file, bool chosen = false);
// The same for the job of a surface; empty when it went to a printer.
[[nodiscard]] QString pdfInsteadNote(const PrintSurface &surface);
// The file a print dialog offers for printing the document to PDF: its name in the user's
// documents folder, never the document's own path joined to another folder.
void suggestPdf(QPrinter &printer, const QString &document);
// Opens a job that writes the given PDF file.
[[nodiscard]] std::unique_ptr<PrintSurface> openPdf(const QString &fileName);

// Lays out as openPdf() does, but each page becomes a picture of the whole sheet at `dpi`,
// handed to `page` as it ends (at the next page and at the end of the document); nothing is
// printed or written. For a preview that draws the pages it shows.
[[nodiscard]] std::unique_ptr<PrintSurface> openPictures(double dpi,
                                                         std::function<void(const QImage &)> page);

// Draws on a printer the caller keeps (a print preview's); ending the document paints it.
[[nodiscard]] std::unique_ptr<PrintSurface> openOn(QPrinter *printer);

// Hands pages to a printer the caller keeps, as every printout does: a queue that refuses jobs
// is said before anything is drawn; a PDF is drawn into a temporary file beside its name and
// moved into place only once whole (a full disk leaves the old file and names the reason); a
// queue is asked afterwards whether it took the job. `draw` paints every page on `printer` and
// throws PrintError when it fails; `beforeCommit` runs once the PDF is whole, before it takes
// its name (a stop asked meanwhile still leaves no file). Gives what the queue says of a job
// that waits (PrintQueue::Handed::waiting), else empty; throws PrintError.
[[nodiscard]] QString deliver(QPrinter &printer, const std::function<void()> &draw,
                              const std::function<void()> &beforeCommit = {});

// Replaces what openDefault() gives (tests); an empty function restores the printer.
using Factory = std::function<std::unique_ptr<PrintSurface>(const QString &jobName)>;
void setFactory(Factory factory);

} // namespace PrintJobs
