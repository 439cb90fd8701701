#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads rich text (RTF) into a text document: paragraphs with their alignment, and the
// character formats the editor and common word processors use (font, size, colour, bold,
// italic, underline, strike). Whatever it does not know it skips. Input is bounded in size
// and nesting, so a damaged or hostile file fails cleanly. The letters read their bodies
// with it too.
class RtfReader
{
public:
    static constexpr qsizetype MaxInput = 32 * 1024 * 1024;
    static constexpr int MaxDepth = 200;

    // Replaces the document's content; false (document emptied) when the bytes are not rich
    // text or break its limits; error() says why.
    bool read(const QByteArray &rtf, QTextDocument &document);
    [[nodiscard]] const QString &error() const { return m_error; }

    // Whether the bytes start as rich text does.
    [[nodiscard]] static bool looksLikeRtf(const QByteArray &bytes);
    // The text alone, paragraphs separated by "\n"; empty when it cannot be read.
    [[nodiscard]] static QString plainText(const QByteArray &rtf);

private:
    QString m_error;
};
