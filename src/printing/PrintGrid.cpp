/*
 * Prints lists onto a PrintSurface page by page: an optional heading, a header row of raised
 * cells, bordered rows whose text is shortened with "...", and a page number at the foot of each
 * page. Columns and rows come from a List or from a view's model; a view's rows are read lazily,
 * in blocks fetched on the window's thread when printing runs on a job's thread. runJob prints at
 * once under a wait cursor. runPaged opens the surface on the calling thread, draws on an
 * OffThread job with page progress, and reports the result through outcome. What the last job left
 * to say is kept in file-level variables that each run clears and that doneMessage and tellDone
 * read.
 */
#include "printing/PrintGrid.h"

#include "platform/GreekLocale.h"
#include "platform/PrintSurface.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"

#include "kit/OffThread.h"
#include "platform/WaitCursor.h"
#include "session/ErrorBox.h"
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QTableView>
#include <QThread>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <limits>

namespace PrintGrid {

namespace {

// The three greys below give the header cells their raised look; cellBorder frames every body
// cell.
const QColor buttonShadow(160, 160, 160);
const QColor buttonLight(245, 245, 245);
const QColor buttonFace(240, 240, 240);
const QColor cellBorder(1, 0, 0);

// Pixels on the screen the lists were laid out on.
constexpr int px = Twips::perPixel;
constexpr int py = Twips::perPixel;
// One row, header or body, is 17 screen pixels tall in the page's units.
constexpr int rowHeight = py * 17;

// The text shortened with "..." until it is narrower than the room.
QString fitText(const PrintSurface &p, const QString &full, double room)
{
    // The cut stops at the first text strictly narrower than the room.
    return LineFit::cut(
        full, [&p, room](const QString &t) { return p.textWidth(t) < room; },
        QStringLiteral("..."));
}

// The x where a cell's text starts. Left: left + offset + 5px. Right: the text ends 5px plus
// offset inside the column's right edge, so with left 1000, width 2000 and text 600 it starts at
// 2400 - 5px. Centre: the text is centred in the whole width and then moved right by offset.
double alignedX(Align a, double left, double columnWidth, double textWidth, double offset)
{
    switch (a) {
    case Align::Right:
        return left + columnWidth - offset - textWidth - 5 * px;
    case Align::Centre:
        return left + offset + (columnWidth - textWidth) / 2;
    case Align::Left:
        break;
    }
    return left + offset + 5 * px;
}

Align alignmentOf(const QVariant &v)
{
    // Right is tested first, so an alignment with both right and centre flags prints right; an
    // invalid variant reads as 0 and prints left.
    const auto a = Qt::Alignment(v.toInt());
    if (a & Qt::AlignRight)
        return Align::Right;
    if (a & Qt::AlignHCenter)
        return Align::Centre;
    return Align::Left;
}

// Icons are drawn at 16 by 16; pixmaps and images are taken at their own size, and any other type
// gives no icon.
QImage iconImage(const QVariant &v)
{
    const QSize size(16, 16);
    if (v.userType() == QMetaType::QIcon)
        return v.value<QIcon>().pixmap(size).toImage();
    if (v.userType() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    if (v.userType() == QMetaType::QImage)
        return v.value<QImage>();
    return {};
}

QVector<Column> columnsOfModel(const QAbstractItemModel *model, const QModelIndex &root,
                               const QHeaderView *header)
{
    QVector<Column> columns;
    if (!model)
        return columns;
    const int rows = model->rowCount(root);
    for (int c = 0; c < model->columnCount(root); ++c) {
        Column col;
        col.text = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // A hidden section, or a view with no header, gives the column width 0: it stays in the
        // list but gets no room on paper.
        col.width =
            Twips::fromPx(header && !header->isSectionHidden(c) ? header->sectionSize(c) : 0);
        QVariant align = model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
        // With no alignment on the header, the column's first cell decides, when the model has any
        // rows.
        if (!align.isValid() && rows > 0)
            align = model->index(0, c, root).data(Qt::TextAlignmentRole);
        col.alignment = alignmentOf(align);
        columns.append(col);
    }
    return columns;
}

// Rows a job's thread takes from the window's thread at a time: a few milliseconds there.
constexpr qsizetype RowsABlock = 200;

// The visible rows, read from the model as they print. A model that goes meanwhile gives
// empty rows (the progress window is modal, so the list is not refilled under the job). The
// model is read on its own thread only: a job's thread waits there for the next block.
Rows rowsOfModel(const QAbstractItemModel *model, const QModelIndex &root,
                 const std::function<bool(int)> &rowHidden)
{
    if (!model)
        return {};
    // The visible rows are fixed here, when the Rows are made; a row hidden or shown later is not
    // seen.
    auto shown = std::make_shared<QVector<int>>();
    const int rows = model->rowCount(root);
    for (int r = 0; r < rows; ++r)
        if (!rowHidden(r))
            shown->append(r);
    // The QPointer turns a deleted model into empty rows, and the persistent index keeps following
    // the parent if rows move.
    const QPointer<const QAbstractItemModel> watched(model);
    const QPersistentModelIndex parent(root);
    const auto read = [watched, parent, shown](qsizetype i) {
        Row row;
        if (!watched)
            return row;
        // An index past the shown rows gives -1, an invalid model index, so every cell reads as
        // empty.
        const int r = shown->value(i, -1);
        const int columns = watched->columnCount(parent);
        for (int c = 0; c < columns; ++c)
            row.texts.append(watched->index(r, c, parent).data(Qt::DisplayRole).toString());
        if (columns > 0)
            row.icon = iconImage(watched->index(r, 0, parent).data(Qt::DecorationRole));
        return row;
    };
    struct Block
    {
        qsizetype first = 0;
        QVector<Row> rows;
    };
    auto block = std::make_shared<Block>();
    QObject *home = QCoreApplication::instance();
    // On the window's thread a row is read directly. Elsewhere the cached block serves it, and a
    // miss refills the block from i onward. With 520 shown rows, a miss at 450 fetches rows 450 to
    // 519. The block is shared by every copy of the returned Rows.
    return {shown->size(), [read, shown, block, home](qsizetype i) {
                if (QThread::currentThread() == home->thread())
                    return read(i);
                if (i < block->first || i >= block->first + block->rows.size()) {
                    block->first = i;
                    block->rows.clear();
                    const qsizetype end = std::min<qsizetype>(shown->size(), i + RowsABlock);
                    // BlockingQueuedConnection makes the job's thread wait until the window's
                    // thread has filled the block, which is why the lambda can capture i and end
                    // by reference.
                    QMetaObject::invokeMethod(
                        home,
                        [&] {
                            for (qsizetype n = i; n < end; ++n)
                                block->rows.append(read(n));
                        },
                        Qt::BlockingQueuedConnection);
                }
                // An index outside the block gives a default Row.
                return block->rows.value(i - block->first);
            }};
}

// Prints the heading above the table. Plain prints only the owner's date; the other kinds print
// the full letterhead. Every kind then prints the centred, underlined title, and Contact adds two
// lines of the contact's details.
void printHeading(PrintSurface &p, int W, int m, const QString &title, Heading heading,
                  const Contact &c, const Letterhead &owner)
{
    if (heading == Heading::Plain) {
        p.setFontName(QStringLiteral("Tahoma"));
        p.setFontSize(14);
        p.setBold(true);
        p.setFontSize(12);
        p.print(owner.date);
        p.print();
    } else {
        printLetterhead(p, m, owner);
    }

    p.setFontSize(14);
    p.setX(W / 2.0 - p.textWidth(title) / 2);
    p.setUnderline(true);
    p.print(title);
    p.print();
    p.setUnderline(false);

    if (heading == Heading::Contact) {
        const double w = labelWidth(p, false);
        const double wb = labelWidth(p, true);
        // The stand-in face runs wider: the right-hand values never start inside their labels,
        // and both stay in one column.
        p.setBold(false);
        const double x2 =
            std::max(W / 2.0 + 2 * w, W / 2.0 + wb + p.textWidth(QStringLiteral("ΤΗΛΕΦΩΝΟ: ")));
        // Each line holds four pieces: a label and a value on the left half and the same on the
        // right half. Only the last piece is written with print.
        const auto line = [&](const QString &label, const QString &value, const QString &label2,
                              const QString &value2) {
            p.setX(m);
            p.setBold(false);
            p.printKeep(label);
            p.setX(m + w);
            p.setBold(true);
            p.printKeep(value);
            p.setX(W / 2.0 + wb);
            p.setBold(false);
            p.printKeep(label2);
            p.setX(x2);
            p.setBold(true);
            p.print(value2);
        };
        p.setBold(false);
        line(QStringLiteral("EΠΩΝΥΜΟ: "), c.surname, QStringLiteral("ΤΗΛΕΦΩΝΟ: "), c.phone);
        line(QStringLiteral("ONOMA: "), c.firstName, QStringLiteral("ΚΙΝΗΤΟ: "), c.mobile);
        p.print();
    }

    // Whatever heading was printed, the table starts in MS Sans Serif 7.8, not bold and not
    // underlined.
    p.setBold(false);
    p.setUnderline(false);
    p.setFontName(QStringLiteral("MS Sans Serif"));
    p.setFontSize(7.8);
}

void printFooter(PrintSurface &p, int W, int L, int page)
{
    // The page number is centred one row above the bottom limit L.
    const QString text = QStringLiteral("Σελίδα ") + QString::number(page);
    p.setX(W / 2.0 - p.textWidth(text) / 2);
    p.setY(L - rowHeight);
    p.print(text);
}

} // namespace

// Rounds in the current rounding mode, normally to the nearest with ties to even, so 2.5 gives 2.
// NaN, infinity or a value beyond int throws an Overflow PrintError instead of an undefined
// conversion.
int whole(double value)
{
    const double r = std::nearbyint(value);
    if (!std::isfinite(r) || r < std::numeric_limits<int>::min() ||
        r > std::numeric_limits<int>::max())
        throw PrintError(PrintError::Overflow,
                         QStringLiteral("Ένας αριθμός της σελίδας βγήκε έξω από τα όριά του."));
    return int(r);
}

QString longDate()
{
    // The weekday and date of ui().today(), written in the Greek locale.
    return GreekLocale::locale().toString(ui().today(), QStringLiteral("dddd, dd/MM/yyyy"));
}

// Leaves the surface in Tahoma 10, bold as asked; the heading code relies on that font being set.
double labelWidth(PrintSurface &p, bool bold)
{
    p.setFontName(QStringLiteral("Tahoma"));
    p.setFontSize(10);
    p.setBold(bold);
    return p.textWidth(QStringLiteral("EΠΩΝΥΜΟ:     "));
}

// Each detail is read from the "Settings" group, and a missing key gives an empty string; the date
// is today's long date.
Letterhead ownerLetterhead()
{
    const auto owner = [](const char *key) {
        return Settings::get(QStringLiteral("Settings"), QString::fromLatin1(key), QString());
    };
    return {owner("Name"), owner("Address"), owner("Phone"), owner("Email"), longDate()};
}

void printLetterhead(PrintSurface &p, int margin)
{
    printLetterhead(p, margin, ownerLetterhead());
}

void printLetterhead(PrintSurface &p, int margin, const Letterhead &owner)
{
    p.setFontName(QStringLiteral("Tahoma"));
    p.setFontSize(14);
    p.setBold(true);
    p.setX(margin);
    p.print(owner.name);
    p.setBold(false);
    p.setFontSize(12);
    p.setX(margin);
    p.print(owner.address);
    p.setX(margin);
    p.print(owner.phone);
    p.setX(margin);
    // The email line stays open so that the date is printed on the same line, starting where the
    // Contact heading's right-hand labels start.
    p.printKeep(owner.email);
    p.setX(p.pageWidth() / 2.0 + labelWidth(p, true));
    p.setFontSize(12);
    p.print(owner.date);
    p.print();
}

// The list is captured by reference, so it must outlive the returned Rows; the shared_ptr overload
// keeps its list alive instead.
Rows rowsOf(const List &list)
{
    return {list.rows.size(), [&list](qsizetype i) { return list.rows.at(i); }};
}

Rows rowsOf(std::shared_ptr<const List> list)
{
    // The count is read before the pointer is moved into the lambda, when it is still set.
    const qsizetype n = list->rows.size();
    return {n, [list = std::move(list)](qsizetype i) { return list->rows.at(i); }};
}

void printList(PrintSurface &p, const List &list, const QString &title, Heading heading,
               const Contact &contact, const std::function<bool(int, int)> &progress)
{
    printList(p, list.columns, rowsOf(list), title, heading, contact, ownerLetterhead(), progress);
}

void printList(PrintSurface &p, const QVector<Column> &columns, const Rows &rows,
               const QString &title, Heading heading, const Contact &contact,
               const Letterhead &owner, const std::function<bool(int, int)> &progress)
{
    // Each step goes through whole, so a sum beyond int throws instead of wrapping.
    int S = 0;
    for (const Column &col : columns)
        S = whole(S + col.width);
    if (S == 0)
        throw PrintError(
            PrintError::DivisionByZero,
            QStringLiteral("Διαίρεση με το μηδέν: οι στήλες της λίστας δεν έχουν πλάτος."));
    const int W = p.pageWidth();
    const int H = p.pageHeight();
    // k scales the columns to fill 90% of the page width, and m is a margin of 2.5% of it: with W
    // 12000 and S 6000, k is 1.8 and m is 300.
    const double k = W * 0.9 / S;
    const int m = whole((W - W * 0.95) / 2);
    const int r = rowHeight;
    // The footer sits one row above L, and no row's bottom goes below L - 2r.
    const int L = H - 5 * r;

    int topY = 0;
    if (!title.isEmpty()) {
        printHeading(p, W, m, title, heading, contact, owner);
        topY = whole(p.y());
    }

    // Header row: raised cells with the captions, never shortened.
    int x = m;
    int y = topY;
    int y2 = whole(topY + py * 17.0);
    p.setY(topY);
    p.setBold(true);
    for (const Column &col : columns) {
        const int x2 = whole(x + col.width * k);
        p.box(x, y, x2, y2, buttonShadow, true);
        p.box(x, y, x2 - px, y2, buttonLight, true);
        p.box(x + px, y + py, x2, y2, buttonShadow, true);
        p.box(x + px, y + py, x2 - px, y2 - py, buttonFace, true);
        p.setY(y + py + (r - p.textHeight(col.text)) / 2);
        p.setX(alignedX(col.alignment, x, col.width * k, p.textWidth(col.text), 0));
        p.print(col.text);
        x = x2;
    }
    p.setBold(false);

    // Rows the first page holds below the heading; every later page holds one more.
    const qint64 first = std::max<qint64>(0, (L - 2 * r - topY) / r);
    const qint64 count = rows.count;
    const int pages = count <= first ? 1 : int(1 + count / (first + 1));
    const auto report = [&](int page) {
        if (progress && !progress(page, pages))
            throw PrintCancelled();
    };
    // A stop asked at any report throws PrintCancelled, which the caller's finishOn catches before
    // aborting the document.
    report(1);

    int finished = 0;
    for (qsizetype n = 0; n < count; ++n) {
        const Row row = rows.at(n);
        // A row stays on the page while its bottom is no lower than the footer's top.
        if (y2 > L - 2 * r) {
            printFooter(p, W, L, finished + 1);
            ++finished;
            report(finished + 1);
            p.newPage();
            p.setY(topY);
            y = topY;
        } else {
            y = y + r;
        }
        x = m;
        y2 = y + r;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const Column &col = columns.at(i);
            const QString text = row.texts.value(i);
            int a = 0;
            // Only the first column carries the icon, and the text's room and start are moved 16
            // pixels to make space for it.
            if (i == 0 && !row.icon.isNull()) {
                p.picture(row.icon, x + px, y + py / 2.0, 16 * px, 16 * py);
                a = 16 * px;
            }
            const int c = whole(col.width * k);
            const int x2 = x + c;
            // The room keeps 5 pixels of padding plus the icon's width: a 1000-wide cell with an
            // icon leaves 1000 - 5px - 16px.
            const QString shown = fitText(p, text, c - 5 * px - a);
            p.box(x, y, x2, y2, cellBorder, false);
            p.setY(y + py + (r - p.textHeight(shown)) / 2);
            p.setX(alignedX(col.alignment, x, col.width * k, p.textWidth(shown), a));
            p.print(shown);
            x = x2;
        }
    }
    // The last page always gets its number, and a list with no rows still prints page 1.
    printFooter(p, W, L, finished + 1);
}

void showFailure(int number, const QString &description)
{
    Ui::msg(
        QStringLiteral("gPrintListView() failed with the following error:-\r\n\r\nError Number: ") +
            QString::number(number) + QStringLiteral("\r\nDescription:") + description,
        MsgButtons::Ok, MsgIcon::Exclamation);
}

namespace {
// These three are cleared at the start of every run and set only when a job reached the printer.
QString g_lastPdf;         // what is said of the last job's PDF in place of a printer
bool g_lastChosen = false; // that PDF was chosen with the print system not answering
QString g_lastWaiting;     // the last job waits at a stopped printer
} // namespace

// A waiting printer's note wins over everything. Otherwise, with no PDF note the given text is
// returned; with a PDF chosen, or no text, the PDF note alone is returned; and with both, the text
// and then the note.
QString doneMessage(const QString &text)
{
    if (!g_lastWaiting.isEmpty())
        return g_lastWaiting;
    // Nothing was printed when the print system did not answer: the PDF alone is named.
    if (g_lastPdf.isEmpty() || g_lastChosen || text.isEmpty())
        return g_lastPdf.isEmpty() ? text : g_lastPdf;
    return text + QStringLiteral("\r\n\r\n") + g_lastPdf;
}

// Nothing is shown when there is no note and the caller did not ask for the printed text to be
// told.
void tellDone(const QString &printed, OnPaper onPaper)
{
    if (!g_lastWaiting.isEmpty())
        Ui::msg(g_lastWaiting, MsgButtons::Ok, MsgIcon::Exclamation);
    else if (!g_lastPdf.isEmpty() || onPaper == OnPaper::Said)
        Ui::msg(doneMessage(printed));
}

QString fitted(const PrintSurface &p, const QString &text, double room)
{
    return fitText(p, text, room);
}

namespace {

struct Failure
{
    int number = 0;
    QString description;
};

// A stop while opening gives no surface and leaves failure at number 0, so no message follows; any
// other std::exception counts as a printer failure.
std::unique_ptr<PrintSurface> opened(const std::function<std::unique_ptr<PrintSurface>()> &open,
                                     Failure &failure)
{
    try {
        return open();
    } catch (const PrintCancelled &) {
    } catch (const PrintError &e) {
        failure = {e.number(), e.description()};
    } catch (const std::exception &e) {
        failure = {PrintError::PrinterFailure, QString::fromLocal8Bit(e.what())};
    }
    return {};
}

// Draws and ends the document; true once the printer has it. Any failure or a stop drops the
// job, and a failure is kept to be shown.
bool finishOn(PrintSurface &surface, const std::function<void(PrintSurface &)> &draw,
              Failure &failure)
{
    try {
        // The document is ended only after the whole drawing succeeds; any throw, a stop included,
        // aborts the surface.
        draw(surface);
        surface.endDocument();
        return true;
    } catch (const PrintCancelled &) {
    } catch (const PrintError &e) {
        failure = {e.number(), e.description()};
    } catch (const std::exception &e) {
        failure = {PrintError::PrinterFailure, QString::fromLocal8Bit(e.what())};
    }
    surface.abort();
    return false;
}

// On success the job's notes are kept for doneMessage and tellDone. A failure is shown in the box
// kind asked for. A stop, with number 0, shows nothing.
bool outcome(bool done, const std::unique_ptr<PrintSurface> &surface, const Failure &failure,
             FailureBox box)
{
    if (done) {
        g_lastPdf = PrintJobs::pdfInsteadNote(*surface);
        g_lastChosen = surface->pdfChosen();
        g_lastWaiting = surface->waiting();
    } else if (failure.number != 0 && box == FailureBox::Numbered) {
        showFailure(failure.number, failure.description);
    } else if (failure.number != 0 && box == FailureBox::Processing) {
        ErrorBox::show(ErrorBox::Situation::Process, failure.description);
    } else if (failure.number != 0) {
        Ui::msg(failure.description, MsgButtons::Ok, MsgIcon::Exclamation);
    }
    return done;
}

bool runOn(const std::function<std::unique_ptr<PrintSurface>()> &open,
           const std::function<void(PrintSurface &)> &draw)
{
    // The previous job's notes are cleared first, so a failed run leaves nothing from an earlier
    // one.
    g_lastPdf.clear();
    g_lastChosen = false;
    g_lastWaiting.clear();
    Failure failure;
    std::unique_ptr<PrintSurface> surface;
    bool done = false;
    {
        // The wait cursor is scoped so that it is gone before outcome shows any message.
        WaitCursor wait;
        surface = opened(open, failure);
        done = surface && finishOn(*surface, draw, failure);
    }
    return outcome(done, surface, failure, FailureBox::Numbered);
}

} // namespace

bool runJob(const QString &jobName, const std::function<void(PrintSurface &)> &draw)
{
    return runOn(
        [&] {
            // An empty job name is replaced by a fixed default name.
            return PrintJobs::openDefault(jobName.isEmpty() ? QStringLiteral("Kordalin") : jobName);
        },
        draw);
}

namespace {

// A paged job's work, on the job's thread: the pages drawn and the document ended, counted in
// the progress window; true once the printer has it.
bool drawPaged(OffThread::Job &job, PrintSurface &surface,
               const std::function<void(PrintSurface &, const PageProgress &)> &draw,
               Failure &failure)
{
    // Makes a progress function that shows the page, or the page out of pages once the count is
    // known, and returns false once the user asked to stop. The drawing and the sending to the
    // printer each get one with their own heading.
    const auto reporter = [&job](const char *heading) {
        return [&job, heading](int page, int pages) {
            // While the pages are still counted, the page alone.
            job.progress(page, pages,
                         pages > 0 ? QString::fromUtf8(heading).arg(page).arg(pages)
                                   : QStringLiteral("Σελίδα %1").arg(page));
            return !job.stopAsked();
        };
    };
    const PageProgress drawing = reporter("Σελίδα %1 από %2");
    surface.setPageProgress(reporter("Στον εκτυπωτή: σελίδα %1 από %2"));
    const bool done = finishOn(
        surface, [&](PrintSurface &s) { draw(s, drawing); }, failure);
    // The surface's page progress is cleared before the job ends, because the reporter refers to
    // the job.
    surface.setPageProgress({});
    return done;
}

void forgetLastJob()
{
    g_lastPdf.clear();
    g_lastChosen = false;
    g_lastWaiting.clear();
}

const OffThread::Shown FirstPage{QStringLiteral("Σελίδα 1"), true, {}};

} // namespace

bool runPaged(QObject *owner, const std::function<std::unique_ptr<PrintSurface>()> &open,
              std::function<void(PrintSurface &, const PageProgress &)> draw, FailureBox box,
              std::function<void(bool done)> then)
{
    // The notes are cleared before opening, so a failure to open does not leave an earlier job's
    // PDF or waiting note.
    forgetLastJob();
    struct Paged
    {
        Failure failure;
        std::unique_ptr<PrintSurface> surface;
        bool done = false;
    };
    // The shared state lives until both the work and the end callback have run, since each lambda
    // holds a copy.
    auto paged = std::make_shared<Paged>();
    paged->surface = opened(open, paged->failure);
    // A surface that cannot be opened is reported at once through outcome and then, with no job
    // started.
    if (!paged->surface) {
        then(outcome(false, paged->surface, paged->failure, box));
        return false;
    }
    const bool started = OffThread::start(
        owner, FirstPage,
        [paged, draw = std::move(draw)](OffThread::Job &job) {
            paged->done = drawPaged(job, *paged->surface, draw, paged->failure);
        },
        [paged, box, then](const OffThread::Ended &) {
            then(outcome(paged->done, paged->surface, paged->failure, box));
        });
    // When another job is already running, then gets false without outcome, so no message is
    // shown.
    if (!started) {
        // Another job runs: this one is dropped unseen.
        paged->surface->abort();
        then(false);
    }
    return started;
}

bool runPaged(QObject *owner, const QString &jobName,
              std::function<void(PrintSurface &, const PageProgress &)> draw, FailureBox box,
              std::function<void(bool done)> then)
{
    return runPaged(
        owner,
        [&] {
            return PrintJobs::openDefault(jobName.isEmpty() ? QStringLiteral("Kordalin") : jobName);
        },
        std::move(draw), box, std::move(then));
}

namespace {

// A view's list as a job: its window waits greyed meanwhile, so the rows read from its model
// are the ones on show.
void printViewPaged(QTreeView &view, const QString &title, Heading heading, const Contact &contact,
                    std::function<void()> printed)
{
    // The letterhead is read from the settings here, on the calling thread, before the job starts.
    const Letterhead owner = ownerLetterhead();
    runPaged(
        &view, title,
        [columns = columnsOf(view), rows = rowsOf(view), title, heading, contact,
         owner](PrintSurface &p, const PageProgress &progress) {
            printList(p, columns, rows, title, heading, contact, owner, progress);
        },
        FailureBox::Numbered,
        [printed = std::move(printed)](bool done) {
            // printed runs only when the printer got the document, and never after a stop or a
            // failure.
            if (done && printed)
                printed();
        });
}

} // namespace

QVector<Column> columnsOf(const QTreeView &view)
{
    return columnsOfModel(view.model(), view.rootIndex(), view.header());
}

QVector<Column> columnsOf(const QTableView &view)
{
    return columnsOfModel(view.model(), view.rootIndex(), view.horizontalHeader());
}

Rows rowsOf(const QTreeView &view)
{
    const QModelIndex root = view.rootIndex();
    // The rowHidden function refers to the view and root, but rowsOfModel uses it only while it
    // collects the visible rows, before it returns.
    return rowsOfModel(view.model(), root, [&](int r) { return view.isRowHidden(r, root); });
}

Rows rowsOf(const QTableView &view)
{
    return rowsOfModel(view.model(), view.rootIndex(), [&](int r) { return view.isRowHidden(r); });
}

void gPrintListView(QTreeView &view, const QString &title, const QString &surname,
                    const QString &firstName, const QString &phone, const QString &mobile,
                    std::function<void()> printed)
{
    // The contact heading prints surname and mobile in the labelled lines under the title, with
    // first name and phone beside them.
    printViewPaged(view, title, Heading::Contact, {surname, firstName, phone, mobile},
                   std::move(printed));
}

void gPrintListViewWithLetterhead(QTreeView &view, const QString &title,
                                  std::function<void()> printed)
{
    printViewPaged(view, title, Heading::Letterhead, {}, std::move(printed));
}

void gPrintListViewPlain(QTreeView &view, const QString &title, std::function<void()> printed)
{
    printViewPaged(view, title, Heading::Plain, {}, std::move(printed));
}

} // namespace PrintGrid
