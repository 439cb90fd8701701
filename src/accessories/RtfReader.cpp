#include "accessories/RtfReader.h"

#include "platform/CodePage.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace {

enum class Dest { Text, Skip, FontTable, ColourTable };

struct GroupState
{
    Dest dest = Dest::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int font = -1;
    int halfPoints = 24;
    int colour = 0;
    Qt::Alignment align = Qt::AlignLeft;
    int ucSkip = 1;
};

struct Font
{
    QString name;
    int codePage = 0; // 0: the document's
};

// Groups whose text is not part of the document even without "\*".
bool skippedDestination(const QByteArray &word)
{
    static const QList<QByteArray> names = {"stylesheet",
                                            "info",
                                            "pict",
                                            "header",
                                            "headerl",
                                            "headerr",
                                            "headerf",
                                            "footer",
                                            "footerl",
                                            "footerr",
                                            "footerf",
                                            "footnote",
                                            "filetbl",
                                            "revtbl",
                                            "object",
                                            "objdata",
                                            "nonshppict",
                                            "shp",
                                            "shpinst",
                                            "annotation",
                                            "atnauthor",
                                            "ftnsep",
                                            "ftnsepc",
                                            "ftncn",
                                            "aftnsep",
                                            "aftnsepc",
                                            "aftncn",
                                            "xe",
                                            "tc",
                                            "txe",
                                            "fldinst",
                                            "bkmkstart",
                                            "bkmkend",
                                            "listtable",
                                            "listoverridetable",
                                            "rsidtbl",
                                            "generator",
                                            "themedata",
                                            "colorschememapping",
                                            "latentstyles",
                                            "datastore",
                                            "xmlnstbl",
                                            "mmathPr",
                                            "pgdsctbl",
                                            "private",
                                            "userprops"};
    return names.contains(word);
}

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 161:
        return 1253;
    case 0:
        return 0;
    default:
        return 1252;
    }
}

class Parser
{
public:
    Parser(const QByteArray &in, QTextDocument &doc)
        : m_in(in)
        , m_cursor(&doc)
    {
    }

    std::optional<QString> run()
    {
        m_stack.append(GroupState());
        qsizetype i = 0;
        const qsizetype n = m_in.size();
        while (i < n) {
            const char c = m_in.at(i);
            if (c == '{') {
                if (m_stack.size() >= RtfReader::MaxDepth)
                    return QStringLiteral("nested too deeply");
                flush();
                m_stack.append(m_stack.last());
                m_groupStart = true;
                ++i;
                continue;
            }
            if (c == '}') {
                flush();
                if (m_stack.size() <= 1)
                    break; // the document's own group ends; what follows is not read
                endGroup();
                ++i;
                continue;
            }
            if (c == '\\') {
                i = controlWord(i + 1);
                m_groupStart = false;
                continue;
            }
            m_groupStart = false;
            if (c != '\r' && c != '\n')
                textByte(static_cast<unsigned char>(c));
            ++i;
        }
        flush();
        finishParagraph();
        return std::nullopt;
    }

private:
    GroupState &st() { return m_stack.last(); }

    void endGroup()
    {
        const GroupState closing = m_stack.takeLast();
        if (closing.dest == Dest::FontTable && m_fontIndex >= 0 && !m_fontName.isEmpty())
            storeFontName();
    }

    qsizetype controlWord(qsizetype i)
    {
        const qsizetype n = m_in.size();
        if (i >= n)
            return i;
        const char c = m_in.at(i);
        if (!isLetter(c)) {
            return controlSymbol(c, i + 1);
        }
        qsizetype j = i;
        while (j < n && j - i < 32 && isLetter(m_in.at(j)))
            ++j;
        const QByteArray word = m_in.mid(i, j - i);
        while (j < n && isLetter(m_in.at(j)))
            ++j; // an overlong word is cut, not read on as text
        bool hasParam = false;
        bool negative = false;
        qint64 param = 0;
        if (j < n && m_in.at(j) == '-' && j + 1 < n && isDigit(m_in.at(j + 1))) {
            negative = true;
            ++j;
        }
        int digits = 0;
        while (j < n && isDigit(m_in.at(j))) {
            if (digits < 10)
                param = param * 10 + (m_in.at(j) - '0');
            ++digits;
            hasParam = true;
            ++j;
        }
        if (j < n && m_in.at(j) == ' ')
            ++j;
        if (negative)
            param = -param;
        const int p = static_cast<int>(std::clamp<qint64>(param, -2147483647, 2147483647));
        if (word == "bin" && hasParam) {
            flush();
            return qMin(n, j + qMax(0, p));
        }
        apply(word, hasParam, p);
        return j;
    }

    qsizetype controlSymbol(char c, qsizetype next)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            textByte(static_cast<unsigned char>(c));
            break;
        case '~':
            textChar(QChar(0x00A0));
            break;
        case '_':
            textChar(QChar(0x2011));
            break;
        case '*':
            // A destination the reader may not know: skip it unless it is known below.
            flush();
            st().dest = Dest::Skip;
            break;
        case '\'': {
            if (next + 2 <= m_in.size()) {
                bool ok = false;
                const int v = m_in.mid(next, 2).toInt(&ok, 16);
                if (ok) {
                    textByte(static_cast<unsigned char>(v));
                    return next + 2;
                }
            }
            break;
        }
        case '\r':
        case '\n':
            paragraph();
            break;
        default:
            break; // "\-", "\:", "\|" and the like show nothing
        }
        return next;
    }

    void apply(const QByteArray &w, bool hasParam, int p)
    {
        GroupState &s = st();
        const bool on = !hasParam || p != 0;
        if (m_groupStart) {
            if (w == "fonttbl") {
                s.dest = Dest::FontTable;
                return;
            }
            if (w == "colortbl") {
                s.dest = Dest::ColourTable;
                m_colourStarted = false;
                return;
            }
        }
        if (skippedDestination(w)) {
            flush();
            s.dest = Dest::Skip;
            return;
        }
        if (s.dest == Dest::Skip)
            return;
        if (s.dest == Dest::FontTable) {
            if (w == "f" && hasParam) {
                if (m_fontIndex >= 0 && !m_fontName.isEmpty())
                    storeFontName();
                m_fontIndex = p;
                m_fontName.clear();
                m_fonts.insert(p, Font());
            } else if (w == "fcharset" && hasParam && m_fontIndex >= 0) {
                m_fonts[m_fontIndex].codePage = codePageOfCharset(p);
            }
            return;
        }
        if (s.dest == Dest::ColourTable) {
            if (w == "red")
                m_colour.setRed(qBound(0, p, 255));
            else if (w == "green")
                m_colour.setGreen(qBound(0, p, 255));
            else if (w == "blue")
                m_colour.setBlue(qBound(0, p, 255));
            else
                return;
            m_colourStarted = true;
            return;
        }
        if (w == "u" && hasParam) {
            textChar(QChar(static_cast<char16_t>(p < 0 ? p + 65536 : p)));
            m_skip = s.ucSkip;
            return;
        }
        m_skip = 0;
        if (w == "par" || w == "page" || w == "sect" || w == "row") {
            paragraph();
        } else if (w == "line") {
            textChar(QChar::LineSeparator);
        } else if (w == "tab" || w == "cell") {
            textChar(QLatin1Char('\t'));
        } else if (w == "emdash") {
            textChar(QChar(0x2014));
        } else if (w == "endash") {
            textChar(QChar(0x2013));
        } else if (w == "lquote") {
            textChar(QChar(0x2018));
        } else if (w == "rquote") {
            textChar(QChar(0x2019));
        } else if (w == "ldblquote") {
            textChar(QChar(0x201C));
        } else if (w == "rdblquote") {
            textChar(QChar(0x201D));
        } else if (w == "bullet") {
            textChar(QChar(0x2022));
        } else if (w == "uc") {
            s.ucSkip = qBound(0, p, 10);
        } else if (w == "ansicpg") {
            m_codePage = p;
        } else if (w == "b") {
            flush();
            s.bold = on;
        } else if (w == "i") {
            flush();
            s.italic = on;
        } else if (w == "ul") {
            flush();
            s.underline = on;
        } else if (w == "ulnone") {
            flush();
            s.underline = false;
        } else if (w == "strike") {
            flush();
            s.strike = on;
        } else if (w == "f" && hasParam) {
            flush();
            s.font = p;
        } else if (w == "fs" && hasParam) {
            flush();
            s.halfPoints = qBound(2, p, 3276);
        } else if (w == "cf" && hasParam) {
            flush();
            s.colour = p;
        } else if (w == "plain") {
            flush();
            s.bold = s.italic = s.underline = s.strike = false;
            s.font = m_defaultFont;
            s.halfPoints = 24;
            s.colour = 0;
        } else if (w == "deff" && hasParam) {
            m_defaultFont = p;
            if (m_stack.size() >= 2)
                m_stack[1].font = p;
            s.font = p;
        } else if (w == "pard") {
            s.align = Qt::AlignLeft;
        } else if (w == "ql") {
            s.align = Qt::AlignLeft;
        } else if (w == "qc") {
            s.align = Qt::AlignHCenter;
        } else if (w == "qr") {
            s.align = Qt::AlignRight;
        } else if (w == "qj") {
            s.align = Qt::AlignJustify;
        }
    }

    void storeFontName()
    {
        QString name = m_fontName.trimmed();
        if (name.endsWith(QLatin1Char(';')))
            name.chop(1);
        m_fonts[m_fontIndex].name = name.trimmed();
        m_fontName.clear();
    }

    int codePageNow() const
    {
        const auto f = m_fonts.constFind(m_stack.last().font);
        if (f != m_fonts.cend() && f->codePage != 0)
            return f->codePage;
        return m_codePage;
    }

    void textByte(unsigned char b)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        const Dest d = st().dest;
        if (d == Dest::Skip)
            return;
        if (d == Dest::ColourTable) {
            if (b == ';') {
                m_colours.append(m_colourStarted ? m_colour : QColor());
                m_colour = QColor(0, 0, 0);
                m_colourStarted = false;
            }
            return;
        }
        QChar ch;
        if (b < 0x80)
            ch = QLatin1Char(static_cast<char>(b));
        else if (codePageNow() == 1253)
            ch = CodePage::fromWin1253(QByteArray(1, static_cast<char>(b))).at(0);
        else
            ch = QLatin1Char(static_cast<char>(b));
        if (d == Dest::FontTable) {
            if (m_fontIndex >= 0 && m_fontName.size() < 200)
                m_fontName.append(ch);
            if (b == ';' && m_fontIndex >= 0)
                storeFontName();
            return;
        }
        put(ch);
    }

    void textChar(QChar ch)
    {
        const Dest d = st().dest;
        if (d == Dest::Text)
            put(ch);
        else if (d == Dest::FontTable && m_fontIndex >= 0 && m_fontName.size() < 200)
            m_fontName.append(ch);
    }

    void put(QChar ch)
    {
        if (ch.unicode() < 0x20 && ch != QLatin1Char('\t'))
            return;
        if (m_pendingBlock) {
            m_cursor.insertBlock();
            m_pendingBlock = false;
        }
        if (m_text.isEmpty())
            m_textFormat = format();
        m_text.append(ch);
        m_align = st().align;
        m_hasText = true;
    }

    QTextCharFormat format() const
    {
        const GroupState &s = m_stack.last();
        QTextCharFormat f;
        const auto font = m_fonts.constFind(s.font);
        if (font != m_fonts.cend() && !font->name.isEmpty())
            f.setFontFamilies(QStringList{font->name});
        f.setFontPointSize(s.halfPoints / 2.0);
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        f.setFontStrikeOut(s.strike);
        if (s.colour > 0 && s.colour < m_colours.size() && m_colours.at(s.colour).isValid())
            f.setForeground(m_colours.at(s.colour));
        return f;
    }

    void flush()
    {
        if (m_text.isEmpty())
            return;
        m_cursor.insertText(m_text, m_textFormat);
        m_text.clear();
    }

    void paragraph()
    {
        if (st().dest != Dest::Text)
            return;
        flush();
        if (m_pendingBlock) {
            m_cursor.insertBlock();
            m_pendingBlock = false;
        }
        m_align = st().align;
        m_hasText = true;
        finishParagraph();
        m_pendingBlock = true;
    }

    void finishParagraph()
    {
        if (m_pendingBlock || !m_hasText)
            return;
        QTextBlockFormat bf = m_cursor.blockFormat();
        bf.setAlignment(m_align);
        m_cursor.setBlockFormat(bf);
        m_hasText = false;
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    const QByteArray &m_in;
    QTextCursor m_cursor;
    QList<GroupState> m_stack;
    QHash<int, Font> m_fonts;
    QList<QColor> m_colours;
    QColor m_colour = QColor(0, 0, 0);
    bool m_colourStarted = false;
    int m_fontIndex = -1;
    QString m_fontName;
    int m_defaultFont = -1;
    int m_codePage = 1253;
    int m_skip = 0;
    bool m_groupStart = false;
    bool m_pendingBlock = false;
    bool m_hasText = false;
    Qt::Alignment m_align = Qt::AlignLeft;
    QString m_text;
    QTextCharFormat m_textFormat;
};

} // namespace

bool RtfReader::looksLikeRtf(const QByteArray &bytes)
{
    return bytes.trimmed().startsWith("{\\rtf");
}

bool RtfReader::read(const QByteArray &rtf, QTextDocument &document)
{
    m_error.clear();
    document.clear();
    if (rtf.size() > MaxInput) {
        m_error = QStringLiteral("file too large");
        return false;
    }
    if (!looksLikeRtf(rtf)) {
        m_error = QStringLiteral("not rich text");
        return false;
    }
    const QByteArray body = rtf.trimmed();
    Parser parser(body, document);
    if (const auto failed = parser.run()) {
        document.clear();
        m_error = *failed;
        return false;
    }
    return true;
}

QString RtfReader::plainText(const QByteArray &rtf)
{
    QTextDocument doc;
    RtfReader reader;
    if (!reader.read(rtf, doc))
        return QString();
    return doc.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
}
