/*
 * Implements the recording print surface. Each drawing call becomes an Op, stamped with the
 * current page and appended to a Log. Text geometry comes from fixed arithmetic. A step counter
 * lets a test make a chosen drawing step or page start throw a printer error. The Log is held by
 * shared pointer, so a test can still read it after the surface is gone.
 */
#include "platform/RecordingSurface.h"

#include <QStringList>

// A printable height of zero or less means the whole sheet height.
RecordingSurface::RecordingSurface(int pageWidth, int pageHeight, int printableHeight)
    : m_width(pageWidth)
    , m_height(pageHeight)
    , m_printable(printableHeight > 0 ? printableHeight : pageHeight)
{
}

QVector<RecordingSurface::Op> RecordingSurface::Log::ofKind(Op::Kind kind) const
{
    QVector<Op> out;
    for (const Op &op : ops)
        if (op.kind == kind)
            out.append(op);
    return out;
}

// The returned pointer refers into ops and stays valid only while the log is not appended to.
const RecordingSurface::Op *RecordingSurface::Log::find(const QString &text) const
{
    for (const Op &op : ops)
        if (op.kind == Op::Text && op.text == text)
            return &op;
    return nullptr;
}

QVector<RecordingSurface::Op> RecordingSurface::Log::texts() const
{
    return ofKind(Op::Text);
}

QStringList RecordingSurface::Log::textsOnPage(int page) const
{
    QStringList out;
    for (const Op &op : ops)
        if (op.kind == Op::Text && op.page == page)
            out.append(op.text);
    return out;
}

double RecordingSurface::measureWidth(const PrintFont &font, const QString &text) const
{
    // For example "Ab" at size 12 in bold is 2 × 12 × 11 = 264 twips wide; at size 12 a line is 12
    // × 24 = 288 twips high.
    return text.size() * font.size * (font.bold ? 11 : 10);
}

double RecordingSurface::lineHeight(const PrintFont &font) const
{
    return font.size * 24;
}

void RecordingSurface::step()
{
    // The count is raised before anything is recorded, so the failing op never reaches the log. A
    // limit of 0 never matches, because the count is already 1 on the first step. finish and
    // discard are not counted, so they never fail.
    if (++m_steps == m_failAt)
        throw PrintError::printerFailed();
}

void RecordingSurface::add(Op::Kind kind, const QRectF &rect, const QString &text,
                           const PrintFont &font, const QColor &colour)
{
    step();
    m_log->ops.append({kind, m_log->pages, rect, text, font, colour});
}

void RecordingSurface::drawText(double x, double y, const PrintFont &font, const QString &text)
{
    add(Op::Text, QRectF(x, y, measureWidth(font, text), lineHeight(font)), text, font);
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, const QColor &colour)
{
    add(Op::Line, QRectF(QPointF(x1, y1), QPointF(x2, y2)), {}, {}, colour);
}

void RecordingSurface::drawBox(double x1, double y1, double x2, double y2, const QColor &colour,
                               bool filled)
{
    add(filled ? Op::FilledBox : Op::Box, QRectF(QPointF(x1, y1), QPointF(x2, y2)), {}, {}, colour);
}

void RecordingSurface::drawPicture(const QImage &, double x, double y, double width, double height)
{
    add(Op::Picture, QRectF(x, y, width, height));
}

void RecordingSurface::startPage()
{
    step();
    ++m_log->pages;
}

void RecordingSurface::finish()
{
    m_log->ended = true;
}

void RecordingSurface::discard()
{
    m_log->aborted = true;
}
