#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextFormat>
#include <QUrl>

#include <functional>
#include <utility>

class QTextDocument;

// Reads rich text (RTF) into a text document: paragraphs with their alignment, the character
// formats the editor and common word processors use (font, size, colour, bold, italic,
// underline, strike), text in the code page of the document and of each font, and PNG and JPEG
// pictures. Whatever it does not know it skips; the pictures and objects it cannot keep it
// names in dropped(), as it does headers, footers and page backgrounds. Input is bounded in size,
// nesting and paragraphs, so a damaged, hostile or overlong file fails cleanly before it is
// held whole. The letters read their bodies with it too. It may run on a thread of its own,
// into a document that thread made.
class RtfReader
{
public:
    static constexpr qsizetype MaxInput = 32 * 1024 * 1024;
    // Mail programs nest their groups thousands deep; a group costs a few dozen bytes.
    static constexpr int MaxDepth = 10000;
    // Past this the editor's layout alone would hold the window for seconds and take
    // gigabytes; the file is refused as soon as the count passes it.
    static constexpr int MaxParagraphs = 100000;
    // What the editor's layout costs on the window's thread, each refused as soon as the
    // count passes it: a paragraph is laid out whole, in one go, some 2 ms for each thousand
    // characters (so about a frame at this many); its lines cost more again, so a paragraph
    // longer than SliceCharacters is cut at its next line break into paragraphs of its look,
    // each laid out apart; lines (paragraphs and line breaks) and characters bound the whole.
    static constexpr int MaxParagraphCharacters = 10000;
    static constexpr int SliceCharacters = 2000;
    static constexpr int MaxLines = 200000;
    static constexpr qint64 MaxCharacters = 10000000;
    // The Windows code page a run of text was read in, kept on its character format so that a
    // save writes it back in the same character set.
    static constexpr int CodePageProperty = QTextFormat::UserProperty + 1;
    // A font's character set that no code page stands for (Symbol, 2), kept so that a save
    // writes the font in it again.
    static constexpr int CharsetProperty = QTextFormat::UserProperty + 2;

    // Told how far the reading has come (bytes of the input); false stops it: read() then
    // fails with stopped() set and the document emptied.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    [[nodiscard]] bool stopped() const { return m_stopped; }

    // Replaces the document's content; false (document emptied) when the bytes are not rich
    // text or break its limits; error() says why, in Greek.
    bool read(const QByteArray &rtf, QTextDocument &document);
    [[nodiscard]] const QString &error() const { return m_error; }
    // What the file held that the document does not, one line a kind with its count ("εικόνες
    // WMF (2)"); empty when nothing was left out.
    [[nodiscard]] const QStringList &dropped() const { return m_dropped; }
    // The pictures read, by the name their image format gives; the document holds them as its
    // image resources, another document that takes its text needs them too.
    [[nodiscard]] const QList<std::pair<QUrl, QByteArray>> &pictures() const { return m_pictures; }

    // Why a document past MaxParagraphs is refused, in Greek.
    [[nodiscard]] static QString tooManyParagraphs();
    // The same past MaxParagraphCharacters, MaxLines and MaxCharacters.
    [[nodiscard]] static QString tooLongAParagraph();
    [[nodiscard]] static QString tooManyLines();
    [[nodiscard]] static QString tooManyCharacters();
    // Whether the bytes start as rich text does.
    [[nodiscard]] static bool looksLikeRtf(const QByteArray &bytes);
    // The text alone, paragraphs separated by "\n"; empty when it cannot be read.
    [[nodiscard]] static QString plainText(const QByteArray &rtf);

    // The Windows code page of a font character set (\fcharset); 0 when the set names none, so
    // the document's holds.
    [[nodiscard]] static int codePageOfCharset(int charset);
    // The font character set of a code page; -1 when no set stands for it.
    [[nodiscard]] static int charsetOfCodePage(int codePage);

private:
    Progress m_progress;
    bool m_stopped = false;
    QString m_error;
    QStringList m_dropped;
    QList<std::pair<QUrl, QByteArray>> m_pictures;
};
