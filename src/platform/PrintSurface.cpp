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

void PrintSurface::checkOpen() const
{
    if (m_finished)
        throw PrintError(PrintError::PrinterFailure, QStringLiteral("Printer error"));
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
