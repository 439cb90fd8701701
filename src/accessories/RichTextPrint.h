#pragma once

#include <QPageSize>
#include <optional>

class QPrinter;
class QTextDocument;
class QTextEdit;

// The editor's text on the printer: lines broken as the page will break them, and the whole
// document printed page by page inside margins measured from the paper's edge. Lengths are
// twips.
namespace RichTextPrint {

// The line width used when there is no printer.
constexpr int NoPrinterWidth = 10000;

// The paper of the default printer; none when the machine has no printer.
[[nodiscard]] std::optional<QPageSize> defaultPaper();
// The page width less both margins; NoPrinterWidth without paper.
[[nodiscard]] int lineWidth(const std::optional<QPageSize> &paper, int left, int right);
// Makes the box break its lines at the default printer's line width and gives that width.
int WrapToPrinterWidth(QTextEdit &box, int left, int right);
// Prints the whole document, as many copies as the printer was asked for. Throws PrintError
// when the job cannot start or a page cannot be added; the job is then dropped. Returns what the
// user is told when the queue holds the job but its printer is stopped; empty otherwise.
[[nodiscard]] QString PrintRichText(const QTextDocument &document, QPrinter &printer, int left,
                                    int top, int right, int bottom);

} // namespace RichTextPrint
