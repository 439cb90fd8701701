#include "accessories/RichTextPrint.h"

#include "platform/PrintSurface.h"
#include "platform/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <memory>
#include <optional>

namespace RichTextPrint {

std::optional<QPageSize> defaultPaper()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return std::nullopt;
    const QPageSize size = printer.defaultPageSize();
    return size.isValid() ? size : QPageSize(QPageSize::A4);
}

int lineWidth(const std::optional<QPageSize> &paper, int left, int right)
{
    if (!paper)
        return NoPrinterWidth;
    // Millimetres are exact for metric paper and inch paper alike.
    const int page = qRound(paper->size(QPageSize::Millimeter).width() / 25.4 * Twips::perInch);
    return page - left - right;
}

int WrapToPrinterWidth(QTextEdit &box, int left, int right)
{
    const std::optional<QPageSize> paper = defaultPaper();
    const int width = lineWidth(paper, left, right);
    if (paper && width > 0) {
        box.setLineWrapMode(QTextEdit::FixedPixelWidth);
        box.setLineWrapColumnOrWidth(Twips::toPx(width));
    } else {
        box.setLineWrapMode(QTextEdit::WidgetWidth);
    }
    return width;
}

namespace {

// Draws every page of the document on the printer; throws PrintError when a page cannot be
// added or the printer fails, the job then dropped.
void paintPages(const QTextDocument &document, QPrinter &printer, int left, int top, int right,
                int bottom)
{
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());

    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintError(PrintError::PrinterFailure,
                         QStringLiteral("Ο εκτυπωτής δεν δέχεται την εργασία."));
    const double perTwip = printer.resolution() / double(Twips::perInch);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF body(paper.left() + left * perTwip, paper.top() + top * perTwip,
                      paper.width() - (left + right) * perTwip,
                      paper.height() - (top + bottom) * perTwip);
    if (body.width() <= 0 || body.height() <= 0) {
        painter.end();
        printer.abort();
        throw PrintError(PrintError::PrinterFailure,
                         QStringLiteral("Τα περιθώρια δεν αφήνουν χώρο στη σελίδα."));
    }

    std::unique_ptr<QTextDocument> doc(document.clone());
    doc->documentLayout()->setPaintDevice(&printer);
    doc->setDocumentMargin(0);
    doc->setPageSize(body.size());
    // Every page takes some of the text, so the page count is final.
    const int pages = qMax(1, doc->pageCount());
    // Each line on the page its top falls on. The layout's own drawing takes a line above its
    // clip too, which would put a page's last line, hidden, on the next one as well.
    struct Line
    {
        QTextLayout *layout;
        int line;
    };
    QList<QList<Line>> onPage(pages);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            // Half a device pixel over rounding: a line starting a page is on that page.
            const double top = layout->position().y() + layout->lineAt(i).y() + 0.5;
            onPage[qBound(0, int(top / body.height()), pages - 1)].append({layout, i});
        }
    }

    for (int copy = 0; copy < copies; ++copy) {
        for (int page = 0; page < pages; ++page) {
            if ((copy > 0 || page > 0) && !printer.newPage()) {
                painter.end();
                printer.abort();
                throw PrintError(PrintError::PrinterFailure,
                                 QStringLiteral("Δεν προστίθεται νέα σελίδα στην εκτύπωση."));
            }
            painter.save();
            painter.translate(body.left(), body.top() - page * body.height());
            painter.setPen(Qt::black);
            for (const Line &line : onPage.at(page))
                line.layout->lineAt(line.line).draw(&painter, line.layout->position());
            painter.restore();
        }
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw PrintError(PrintError::PrinterFailure,
                         QStringLiteral("Η εκτύπωση δεν ολοκληρώθηκε."));
}

} // namespace

QString PrintRichText(const QTextDocument &document, QPrinter &printer, int left, int top,
                      int right, int bottom)
{
    // Margins from the paper's edge, whatever part of the sheet the printer cannot reach.
    printer.setFullPage(true);
    // As every printout: the queue's refusal, the PDF staged, the queue asked afterwards.
    return PrintJobs::deliver(printer,
                              [&] { paintPages(document, printer, left, top, right, bottom); });
}

} // namespace RichTextPrint
