#include "platform/PrintSurface.h"

namespace {

// A printed line is one line: breaks and tabs inside it print as blanks.
QString oneLine(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : out) {
        if (c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return out;
}

} // namespace

PrintError::PrintError(int number, const QString &description)
    : std::runtime_error(description.toStdString())
    , m_number(number)
    , m_description(description)
{
}

PrintError PrintError::printerFailed()
{
    return {PrinterFailure, QStringLiteral("Ο εκτυπωτής δεν δέχτηκε τη σελίδα ή το έγγραφο.")};
}

void PrintSurface::checkOpen() const
{
    if (m_finished)
        throw PrintError(PrintError::PrinterFailure,
                         QStringLiteral("Η εκτύπωση έχει ήδη τελειώσει: δεν παίρνει άλλη σελίδα."));
}

void PrintSurface::breakPageIfFull()
{
    if (m_autoPageBreak && m_y > 0 && m_y + lineHeight(m_font) > printableHeight()) {
        const double x = m_x;
        newPage();
        m_x = x;
    }
}

double PrintSurface::textWidth(const QString &text) const
{
    return measureWidth(m_font, oneLine(text));
}

double PrintSurface::textHeight(const QString &) const
{
    return lineHeight(m_font);
}

QString PrintSurface::put(const QString &text)
{
    checkOpen();
    const QString t = oneLine(text);
    if (!t.isEmpty()) {
        breakPageIfFull();
        drawText(m_x - m_scaleLeft, m_y, m_font, t);
    }
    return t;
}

void PrintSurface::print(const QString &text)
{
    put(text);
    m_x = m_scaleLeft;
    m_y += lineHeight(m_font);
}

void PrintSurface::printKeep(const QString &text)
{
    m_x += measureWidth(m_font, put(text));
}

void PrintSurface::line(double x1, double y1, double x2, double y2, const QColor &colour)
{
    checkOpen();
    drawLine(x1 - m_scaleLeft, y1, x2 - m_scaleLeft, y2, colour);
}

void PrintSurface::box(double x1, double y1, double x2, double y2, const QColor &colour,
                       bool filled)
{
    checkOpen();
    drawBox(x1 - m_scaleLeft, y1, x2 - m_scaleLeft, y2, colour, filled);
}

void PrintSurface::picture(const QImage &image, double x, double y, double width, double height)
{
    checkOpen();
    if (!image.isNull())
        drawPicture(image, x - m_scaleLeft, y, width, height);
}

void PrintSurface::newPage()
{
    checkOpen();
    startPage();
    m_x = m_scaleLeft;
    m_y = 0;
}

void PrintSurface::endDocument()
{
    checkOpen();
    finish();
    m_finished = true;
}

void PrintSurface::reportPage(int page, int pages) const
{
    if (m_pageProgress && !m_pageProgress(page, pages))
        throw PrintCancelled();
}

void PrintSurface::abort()
{
    if (m_finished)
        return;
    m_finished = true;
    discard();
}

namespace LineFit {

namespace {

// The length of the longest start of the text that fits, with the ending after it; a start
// never ends between the halves of a character. Widths grow with the length.
qsizetype longestStart(const QString &text, const Fits &fits, const QString &ending = {})
{
    qsizetype lo = 0;
    qsizetype hi = text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fits(text.left(mid) + ending))
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && lo < text.size() && text.at(lo).isLowSurrogate())
        --lo;
    return lo;
}

} // namespace

Fits within(const PrintSurface &surface, double room)
{
    return [&surface, room](const QString &text) { return surface.textWidth(text) <= room; };
}

QStringList fitted(const QString &line, const Fits &fits)
{
    QStringList out;
    QString rest = line;
    while (!fits(rest)) {
        const qsizetype lo = longestStart(rest, fits);
        const qsizetype blank = lo > 0 ? rest.lastIndexOf(u' ', lo) : -1;
        if (blank > 0) {
            out << rest.left(blank);
            rest.remove(0, blank + 1);
            continue;
        }
        // A word wider than the line is cut where the line ends; at least one character goes
        // on each line, so a room narrower than a character still ends.
        qsizetype cut = lo;
        if (cut == 0)
            cut = rest.size() >= 2 && rest.at(1).isLowSurrogate() ? 2 : 1;
        out << rest.left(cut);
        rest.remove(0, cut);
    }
    out << rest;
    return out;
}

QString cut(const QString &text, const Fits &fits, const QString &ending)
{
    if (fits(text))
        return text;
    // The ending shows even where nothing else fits, so a cut text never passes for a whole one.
    return text.left(longestStart(text, fits, ending)) + ending;
}

} // namespace LineFit
