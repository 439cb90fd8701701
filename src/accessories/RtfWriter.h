#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a text document as rich text (RTF) that the reader and common word processors read
// back: paragraphs with their alignment, fonts, sizes, colours, bold, italic, underline and
// strike. Greek and every other character go as "\uN" with a Windows-1253 fallback.
class RtfWriter
{
public:
    [[nodiscard]] static QByteArray write(const QTextDocument &document);
};
