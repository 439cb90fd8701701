#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class PrintSurface;
class QObject;
class QTableView;
class QTreeView;

// Printing of lists as paged tables, and the job handling every printout shares.
namespace PrintGrid {

enum class Align { Left = 0, Right = 1, Centre = 2 };

struct Column
{
    QString text;
    double width = 0; // twips, as on screen
    Align alignment = Align::Left;
};

struct Row
{
    QStringList texts; // one a column; missing ones print empty
    QImage icon;       // shown before the first column's text
};

struct List
{
    QVector<Column> columns;
    QVector<Row> rows;
};

// The rows of a list as a printout reads them, one at a time: from a List, or straight from
// a view's model, so a long list on screen is never copied whole to be printed. A job's own
// thread gets a view's rows from the window's thread, a block at a time.
struct Rows
{
    qsizetype count = 0;
    std::function<Row(qsizetype)> at;
};
[[nodiscard]] Rows rowsOf(const List &list);
// The same holding the list, for a job that outlives its caller.
[[nodiscard]] Rows rowsOf(std::shared_ptr<const List> list);

// The list as a view shows it: columns in model order with their on-screen widths and
// captions; the visible top-level rows, the first column's icon, read from the model as they
// are needed (Rows). A column's alignment is the header's, or else that of the column's first
// cell.
[[nodiscard]] QVector<Column> columnsOf(const QTreeView &view);
[[nodiscard]] QVector<Column> columnsOf(const QTableView &view);
[[nodiscard]] Rows rowsOf(const QTreeView &view);
[[nodiscard]] Rows rowsOf(const QTableView &view);

// A view's list printed on the default printer as a paged job (runPaged's job form: the
// progress window counts the pages, its "Ακύρωση" drops the job): the view's window waits
// greyed until it ends; `printed` runs on the window's thread once the printer has the
// document. On a failure the job is dropped and the failure box shows.
// With the owner's letterhead, the date, the title and the card's contact block.
void gPrintListView(QTreeView &view, const QString &title, const QString &surname,
                    const QString &firstName, const QString &phone, const QString &mobile,
                    std::function<void()> printed);
// With the owner's letterhead, the date and the title.
void gPrintListViewWithLetterhead(QTreeView &view, const QString &title,
                                  std::function<void()> printed);
// With the date and the title only.
void gPrintListViewPlain(QTreeView &view, const QString &title, std::function<void()> printed);

enum class Heading { Contact, Letterhead, Plain };
struct Contact
{
    QString surname;
    QString firstName;
    QString phone;
    QString mobile;
};

// What a heading prints of the owner: the name, address, telephone and e-mail of the
// settings, and today's date in its long form. Read on the window's thread before a job
// starts, as a job's thread reads neither the settings nor the clock.
struct Letterhead
{
    QString name;
    QString address;
    QString phone;
    QString email;
    QString date;
};
[[nodiscard]] Letterhead ownerLetterhead();

// Draws the whole document on the surface, page after page; ending it is the caller's
// business. progress(page, pages) is told as each page starts; false stops the job
// (PrintCancelled). Throws PrintError. This form reads the owner's letterhead itself, so it
// runs on the window's thread.
void printList(PrintSurface &p, const List &list, const QString &title, Heading heading,
               const Contact &contact = {},
               const std::function<bool(int page, int pages)> &progress = {});
// The same with the letterhead read beforehand, on any thread.
void printList(PrintSurface &p, const QVector<Column> &columns, const Rows &rows,
               const QString &title, Heading heading, const Contact &contact,
               const Letterhead &owner, const std::function<bool(int page, int pages)> &progress);

// One print job on the default printer, with the wait cursor: draw, then end the document.
// Any failure drops the job (nothing is printed), shows the failure box and gives false.
bool runJob(const QString &jobName, const std::function<void(PrintSurface &)> &draw);
// Told of each page as it starts (page, pages); false stops the job.
using PageProgress = std::function<bool(int page, int pages)>;
// A long job on a surface the caller opens (on the window's thread): `draw` and the document's
// end run on a thread of their own (OffThread::start), so the window never waits on a page or
// on the file's finishing; the progress window counts the pages as they are drawn (a count of
// 0: not yet known) and as they go to the printer, and its Cancel drops the job without a word
// (nothing printed, no file). `draw` reads only what was made before it (texts, rows, the
// letterhead), never a widget, the settings or ui(); a view's rows reach it through Rows.
// Failures as runJob, said alone (`FailureBox::Said`) where the window's box has no heading, or
// in the data error box (`FailureBox::Processing`) where the printout's window catches its
// failures as a processing of the data (the reports).
// Returns at once and tells `then` on the window's thread whether the printer has the document
// (after the failure box), unless `owner` has gone; `draw` holds what it draws (the caller's
// stack has gone by then). The owner waits greyed meanwhile. False when it did not start
// (`then` told at once). The second form prints on the default printer (a PDF where there is
// none).
enum class FailureBox { Numbered, Said, Processing };
bool runPaged(QObject *owner, const std::function<std::unique_ptr<PrintSurface>()> &open,
              std::function<void(PrintSurface &, const PageProgress &)> draw, FailureBox box,
              std::function<void(bool done)> then);
bool runPaged(QObject *owner, const QString &jobName,
              std::function<void(PrintSurface &, const PageProgress &)> draw, FailureBox box,
              std::function<void(bool done)> then);
// The completion message of the last job: the text, and where the PDF went when the machine
// has no printer; in place of the text, the stopped printer the job waits at.
[[nodiscard]] QString doneMessage(const QString &text);
// Tells how the last job that reached its end went, as every printout does: waiting at a
// stopped printer (with its reason); a PDF in place of a printer (named; never "printed" when
// the print system did not answer); printed (`printed`, unless the window leaves paper to
// speak for itself).
enum class OnPaper { Said, SpeaksForItself };
void tellDone(const QString &printed, OnPaper onPaper = OnPaper::Said);
// The box every printout shows when it fails.
void showFailure(int number, const QString &description);

// Shared pieces of the headings.
// The owner's name, address and telephone lines, the e-mail with today's date on its
// right, and an empty line; in Tahoma, from the margin.
void printLetterhead(PrintSurface &p, int margin, const Letterhead &owner);
// The same with the owner's letterhead read now, on the window's thread.
void printLetterhead(PrintSurface &p, int margin);
// Today as "Σάββατο, 12/12/2026".
[[nodiscard]] QString longDate();
// The width in Tahoma 10 of "EΠΩΝΥΜΟ:     ", bold or regular; the font is left at Tahoma
// 10 in that weight.
[[nodiscard]] double labelWidth(PrintSurface &p, bool bold);
// The text, or as much of it as fits the room followed by "...".
[[nodiscard]] QString fitted(const PrintSurface &p, const QString &text, double room);
// Round half to even into 32 bits; out of range throws the overflow error.
[[nodiscard]] int whole(double value);

} // namespace PrintGrid
