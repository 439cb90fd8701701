#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a text document as rich text (RTF) that the reader and common word processors read
// back: paragraphs with their alignment, fonts, sizes, colours, bold, italic, underline, strike
// and PNG and JPEG pictures. Each font keeps the character set its text was read in (Greek,
// Windows-1253, for text typed here); every character beyond ASCII goes as "\uN" followed by its
// bytes in that set, or "?" where the set lacks it, for readers that know no "\u".
class RtfWriter
{
public:
    [[nodiscard]] static QByteArray write(const QTextDocument &document);
};
