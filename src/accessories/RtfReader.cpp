/*
 * Reads RTF bytes into a QTextDocument in a single forward pass. RtfReader::read checks the size,
 * the "{\rtf" start and a quick count of paragraph ends, then runs a Parser over the trimmed
 * bytes. Parser keeps a stack of GroupState, copied on "{" and popped on "}", so formatting and
 * destinations set inside a group end with it. Control words change the top state, text bytes are
 * gathered per code page and decoded in runs, and characters collect in m_text under one format
 * until flush() writes them whenever the format may change. Limits set m_failure, which stops the
 * pass, and what cannot be kept is counted by name into the dropped list.
 */
#include "accessories/RtfReader.h"

#include "platform/CodePage.h"
#include "platform/Twips.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImageReader>
#include <QList>
#include <QLocale>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace {

// Aside: a header or footer, read only to know whether it holds anything a save would lose.
enum class Dest { Text, Skip, FontTable, ColourTable, Picture, Aside };

// The formatting and destination of one group; a child group starts with a copy, so its changes
// vanish when it closes.
struct GroupState
{
    Dest dest = Dest::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int font = -1;
    // Half points as "\fs" gives them: 24 is 12 point, since format() halves it.
    int halfPoints = 24;
    int colour = 0;
    Qt::Alignment align = Qt::AlignLeft;
    int ucSkip = 1;
    int aside = 0; // which kind of part, while dest is Aside
    // A nested table's row properties, whose "\nestrow" ends the row the text around holds.
    bool nestedRow = false;
};

// A font-table entry, kept under its "\f" number.
struct Font
{
    QString name;
    int codePage = 0; // 0: the document's
    int charset = -1; // a \fcharset no code page stands for (Symbol), kept for a save
};

// A picture as its group gives it: the kind, the size shown and the data.
struct Picture
{
    enum class Kind { Unknown, Png, Jpeg, Emf, Wmf, Bitmap, Mac, Os2 };
    Kind kind = Kind::Unknown;
    int goalWidth = 0; // twips
    int goalHeight = 0;
    int scaleX = 100; // per cent
    int scaleY = 100;
    QByteArray data;
    // A hex digit of the data waiting for its pair; -1 when none waits.
    int highNibble = -1;
};

// The names of what the editor cannot keep, as the question before a save lists them.
QString droppedName(Picture::Kind kind)
{
    switch (kind) {
    case Picture::Kind::Png:
        return QStringLiteral("εικόνες PNG που δεν διαβάζονται");
    case Picture::Kind::Jpeg:
        return QStringLiteral("εικόνες JPEG που δεν διαβάζονται");
    case Picture::Kind::Emf:
        return QStringLiteral("εικόνες EMF");
    case Picture::Kind::Wmf:
        return QStringLiteral("εικόνες WMF");
    case Picture::Kind::Bitmap:
        return QStringLiteral("εικόνες BMP");
    case Picture::Kind::Mac:
        return QStringLiteral("εικόνες PICT");
    case Picture::Kind::Os2:
        return QStringLiteral("εικόνες OS/2");
    case Picture::Kind::Unknown:
        break;
    }
    return QStringLiteral("εικόνες άγνωστης μορφής");
}

// Font character sets and their Windows code pages.
constexpr std::pair<int, int> charsets[] = {
    {0, 1252},   {77, 10000}, {78, 10001}, {79, 10003}, {80, 10008}, {81, 10002}, {128, 932},
    {129, 949},  {130, 1361}, {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258},
    {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {255, 437}};

// Character sets of fonts that draw their own symbols in place of letters.
constexpr int symbolCharset = 2;

// Picture names are unique in the process, so pictures of several files never meet under one.
std::atomic<quint64> pictureCount{0};

// Groups whose text is not part of the document even without "\*".
bool skippedDestination(const QByteArray &word)
{
    static const QList<QByteArray> names = {
        "stylesheet",   "info",      "footnote",   "filetbl",
        "revtbl",       "objdata",   "nonshppict", "shpinst",
        "annotation",   "atnauthor", "ftnsep",     "ftnsepc",
        "ftncn",        "aftnsep",   "aftnsepc",   "aftncn",
        "xe",           "tc",        "txe",        "fldinst",
        "bkmkstart",    "bkmkend",   "listtable",  "listoverridetable",
        "rsidtbl",      "generator", "themedata",  "colorschememapping",
        "latentstyles", "datastore", "xmlnstbl",   "mmathPr",
        "pgdsctbl",     "private",   "userprops",  "nonesttables",
        "pn",           "pnseclvl",  "listpicture"};
    // Exact comparison: a word merely starting with one of these names does not match.
    return names.contains(word);
}

// The group words of what the editor cannot keep, with the names the question gives them.
std::optional<QString> droppedDestination(const QByteArray &word)
{
    if (word == "object")
        return QStringLiteral("αντικείμενα");
    if (word == "shp" || word == "shpgrp")
        return QStringLiteral("σχήματα");
    if (word == "background")
        return QStringLiteral("φόντο σελίδας");
    return std::nullopt;
}

// Headers and footers, by the words that open them: the kind (from 1) the question names.
int asideKind(const QByteArray &word)
{
    static const QList<QByteArray> headers = {"header", "headerl", "headerr", "headerf"};
    static const QList<QByteArray> footers = {"footer", "footerl", "footerr", "footerf"};
    // 1 for any header word, 2 for any footer word, 0 otherwise: "footerl" gives 2.
    return headers.contains(word) ? 1 : footers.contains(word) ? 2 : 0;
}

QString asideName(int kind)
{
    // Every kind other than 1 is named as footers.
    return kind == 1 ? QStringLiteral("κεφαλίδες") : QStringLiteral("υποσέλιδα");
}

// Words of the text that change nothing the editor keeps, known so that "\*" before them does
// not hide their group (StarWriter marks its character styles so).
bool ignoredTextWord(const QByteArray &word)
{
    // apply() returns true for these words, so a "\*" before one counts as known and does not skip
    // its group.
    static const QList<QByteArray> names = {
        "cs",          "s",      "ds",      "ts",        "intbl", "itap",   "lang",   "langfe",
        "langnp",      "loch",   "hich",    "dbch",      "rtlch", "ltrch",  "trowd",  "cellx",
        "nowidctlpar", "rtf",    "deflang", "viewkind",  "fi",    "li",     "ri",     "sb",
        "sa",          "sl",     "slmult",  "widctlpar", "fnil",  "froman", "fswiss", "fmodern",
        "fscript",     "fdecor", "ftech",   "fbidi",     "fprq"};
    return names.contains(word);
}

// One pass over the bytes, writing into the document through a cursor and appending names of lost
// parts and inserted pictures to the caller's lists.
class Parser
{
public:
    Parser(const QByteArray &in, QTextDocument &doc, QStringList &dropped,
           QList<std::pair<QUrl, QByteArray>> &pictures, const RtfReader::Progress &progress)
        : m_in(in)
        , m_cursor(&doc)
        , m_dropped(dropped)
        , m_pictures(pictures)
        , m_progress(progress)
    {
        // The 1252 converter exists from the start, because page() falls back to it.
        m_pages.emplace(1252, std::make_unique<CodePage::Page>(1252));
    }

    [[nodiscard]] bool stopped() const { return m_stopped; }

    std::optional<QString> run()
    {
        // The base state, under the document's own group; the "{" of "{\rtf" pushes a copy of it.
        m_stack.append(GroupState());
        qsizetype i = 0;
        const qsizetype n = m_in.size();
        qsizetype nextReport = 0;
        while (i < n) {
            // Progress is reported every 64 KiB; a false answer stops the pass with an empty text
            // and m_stopped set.
            if (i >= nextReport) {
                nextReport = i + 64 * 1024;
                if (m_progress && !m_progress(i, n)) {
                    m_stopped = true;
                    return QString();
                }
            }
            // Checked at every byte, so a limit reached anywhere ends the pass at the next byte.
            if (m_failure)
                return m_failure;
            const char c = m_in.at(i);
            if (c == '{') {
                if (m_stack.size() >= RtfReader::MaxDepth)
                    return QStringLiteral("Οι ομάδες του εγγράφου φτάνουν σε βάθος πάνω από %1.")
                        .arg(QLocale().toString(RtfReader::MaxDepth));
                // Held blanks and pending text belong to the outer group and keep its format, so
                // both are settled before the copy is pushed.
                spaces();
                flush();
                m_stack.append(m_stack.last());
                m_groupStart = true;
                m_ignorable = false;
                ++i;
                continue;
            }
            if (c == '}') {
                spaces();
                flush();
                m_ignorable = false;
                // The base state is never popped: a "}" that would pop it ends the reading.
                if (m_stack.size() <= 1)
                    break; // the document's own group ends; what follows is not read
                endGroup();
                ++i;
                continue;
            }
            if (c == '\\') {
                // controlWord returns the index after the word, its parameter and one delimiting
                // space.
                i = controlWord(i + 1);
                m_groupStart = false;
                continue;
            }
            if (c == ' ' && m_groupStart) {
                // Blanks before a group's first word ("{ \fonttbl") belong to what the
                // word makes of the group.
                ++m_pendingSpaces;
                ++i;
                continue;
            }
            m_groupStart = false;
            // Raw line ends in RTF are not text; only "\par" and the like end a paragraph.
            if (c != '\r' && c != '\n')
                textByte(static_cast<unsigned char>(c));
            ++i;
        }
        if (m_failure)
            return m_failure;
        // Text still pending is written and the last paragraph gets its alignment.
        flush();
        finishParagraph();
        // Each lost kind is listed once with its count, such as a name followed by "(3)".
        for (const auto &[name, count] : m_droppedCounts)
            m_dropped << QStringLiteral("%1 (%2)").arg(name).arg(count);
        return std::nullopt;
    }

private:
    GroupState &st() { return m_stack.last(); }

    void endGroup()
    {
        // After the pop, st() is the enclosing group again.
        const GroupState closing = m_stack.takeLast();
        // A nested table's row ended in its properties: a row of its own, as the outer's are.
        if (m_nestedRowEnded && st().dest == Dest::Text) {
            m_nestedRowEnded = false;
            paragraph();
        }
        // A font's name also ends when its group closes, not only at ';'.
        if (closing.dest == Dest::FontTable)
            endFontName();
        // The picture ends only when its outermost picture group closes, so groups nested inside
        // "\pict" do not cut it short.
        if (closing.dest == Dest::Picture && st().dest != Dest::Picture)
            endPicture();
        // A header or footer is named only once its outermost group closes, and only if it held
        // something.
        if (closing.dest == Dest::Aside && st().dest != Dest::Aside) {
            if (m_asideHolds)
                drop(asideName(closing.aside));
            m_asideHolds = false;
        }
    }

    // The group becomes something other than text: blanks before its first word go with it.
    void setDest(Dest dest)
    {
        st().dest = dest;
        m_pendingSpaces = 0;
    }

    // Blanks held at a group's start are text after all.
    void spaces()
    {
        // The count is cleared before the blanks are written, so the spaces() call inside textByte
        // finds none and does not repeat them.
        for (int n = std::exchange(m_pendingSpaces, 0); n > 0; --n)
            textByte(' ');
    }

    qsizetype controlWord(qsizetype i)
    {
        const qsizetype n = m_in.size();
        // A backslash at the very end of the input reads as nothing.
        if (i >= n)
            return i;
        const char c = m_in.at(i);
        if (!isLetter(c)) {
            return controlSymbol(c, i + 1);
        }
        qsizetype j = i;
        // Words are cut at 32 letters, and the letters past that are skipped below.
        while (j < n && j - i < 32 && isLetter(m_in.at(j)))
            ++j;
        const QByteArray word = m_in.mid(i, j - i);
        // "\*" applies to this one word only.
        const bool ignorable = std::exchange(m_ignorable, false);
        m_atGroupStart = ignorable || m_groupStart;
        while (j < n && isLetter(m_in.at(j)))
            ++j; // an overlong word is cut, not read on as text
        bool hasParam = false;
        bool negative = false;
        qint64 param = 0;
        // A '-' is part of the parameter only when a digit follows it.
        if (j < n && m_in.at(j) == '-' && j + 1 < n && isDigit(m_in.at(j + 1))) {
            negative = true;
            ++j;
        }
        int digits = 0;
        while (j < n && isDigit(m_in.at(j))) {
            // Only the first ten digits count and the value is then clamped: "\fs" with eleven 9s
            // reads ten 9s and becomes 2147483647.
            if (digits < 10)
                param = param * 10 + (m_in.at(j) - '0');
            ++digits;
            hasParam = true;
            ++j;
        }
        // One space ends the word and is consumed; a second space is text.
        if (j < n && m_in.at(j) == ' ')
            ++j;
        if (negative)
            param = -param;
        const int p = static_cast<int>(std::clamp<qint64>(param, -2147483647, 2147483647));
        // "\binN" makes the next N bytes raw data, kept for a picture and passed over elsewhere;
        // the end is cut at the input's size, and a negative N takes nothing.
        if (word == "bin" && hasParam) {
            spaces();
            flush();
            const qsizetype end = qMin(n, j + qMax(0, p));
            if (st().dest == Dest::Picture)
                m_picture.data += m_in.mid(j, end - j);
            return end;
        }
        if (!apply(word, hasParam, p) && ignorable) {
            // "\*" before a word the reader does not know: the group is skipped, and only it.
            flush();
            setDest(Dest::Skip);
        }
        return j;
    }

    qsizetype controlSymbol(char c, qsizetype next)
    {
        // Blanks before "\*" stay held, since the word after it may still make the group a
        // destination.
        if (c != '*')
            spaces();
        switch (c) {
        case '\\':
        // Escaped backslashes and braces are literal text bytes.
        case '{':
        case '}':
            textByte(static_cast<unsigned char>(c));
            break;
        case '~':
            // "\~" is a no-break space and "\_" a non-breaking hyphen.
            textChar(QChar(0x00A0));
            break;
        case '_':
            textChar(QChar(0x2011));
            break;
        case '*':
            // The group may be skipped when the reader does not know the word that follows;
            // only a group that starts so, never the text around it.
            m_ignorable = m_groupStart;
            break;
        case '\'': {
            // "\'hh" is one byte in hex, decoded with the text's code page; bad digits leave the
            // quote skipped and the digits read as text.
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
        // A backslash before a line end acts as "\par".
        case '\r':
        case '\n':
            paragraph();
            break;
        default:
            break; // "\-", "\:", "\|" and the like show nothing
        }
        return next;
    }

    // Acts on a control word; false when the reader does not know it.
    bool apply(const QByteArray &w, bool hasParam, int p)
    {
        GroupState &s = st();
        // "\b" and "\b1" turn a property on, "\b0" turns it off.
        const bool on = !hasParam || p != 0;
        // The font and colour tables are recognised only as the first word of their group.
        if (m_groupStart) {
            if (w == "fonttbl") {
                setDest(Dest::FontTable);
                return true;
            }
            if (w == "colortbl") {
                setDest(Dest::ColourTable);
                m_colourStarted = false;
                return true;
            }
        }
        // "\shppict" takes its parent's destination, so its "\pict" is read where the text is.
        if (w == "shppict" && m_stack.size() >= 2) {
            // The picture as newer word processors give it (beside an older form, skipped).
            s.dest = m_stack.at(m_stack.size() - 2).dest;
            return true;
        }
        if (w == "pict") {
            flush();
            if (s.dest == Dest::Aside)
                m_asideHolds = true;
            // A picture is read only within text; elsewhere it is skipped, though in a header or
            // footer it marks that part as holding something.
            setDest(s.dest == Dest::Text ? Dest::Picture : Dest::Skip);
            m_picture = Picture();
            return true;
        }
        // A lost object or shape counts only when its word opens the group.
        if (const std::optional<QString> name =
                m_atGroupStart ? droppedDestination(w) : std::nullopt) {
            flush();
            if (s.dest == Dest::Text)
                drop(*name);
            else if (s.dest == Dest::Aside)
                m_asideHolds = true;
            setDest(Dest::Skip);
            return true;
        }
        // A header or footer within text opens an aside, one nested inside an aside stays in it,
        // and in any other destination it is skipped.
        if (const int kind = asideKind(w)) {
            flush();
            if (s.dest == Dest::Text) {
                setDest(Dest::Aside);
                s.aside = kind;
                m_asideHolds = false;
            } else if (s.dest != Dest::Aside) {
                setDest(Dest::Skip);
            }
            return true;
        }
        // A destination opens its group; the same word further in is none.
        if (m_atGroupStart && skippedDestination(w)) {
            flush();
            setDest(Dest::Skip);
            return true;
        }
        // The nested table's properties are skipped, but marked so that a "\nestrow" inside them
        // ends a row once the group closes.
        if (m_atGroupStart && w == "nesttableprops") {
            flush();
            setDest(Dest::Skip);
            s.nestedRow = true;
            return true;
        }
        if (w == "nestrow" && s.nestedRow) {
            m_nestedRowEnded = true;
            return true;
        }
        // Inside a skipped group every word counts as known, so no "\*" skip is started there.
        if (s.dest == Dest::Skip)
            return true;
        if (s.dest == Dest::Picture)
            return pictureWord(w, hasParam, p);
        if (s.dest == Dest::FontTable) {
            // "\fN" in the font table starts a new entry and first ends the previous entry's name.
            if (w == "f" && hasParam) {
                endFontName();
                m_fontIndex = p;
                m_fontName.clear();
                m_fonts.insert(p, Font());
            } else if (w == "fcharset" && hasParam && m_fontIndex >= 0) {
                m_fonts[m_fontIndex].codePage = RtfReader::codePageOfCharset(p);
                m_fonts[m_fontIndex].charset = p == symbolCharset ? p : -1;
            } else if (w == "cpg" && hasParam && p > 0 && m_fontIndex >= 0) {
                m_fonts[m_fontIndex].codePage = p;
            } else {
                return ignoredTextWord(w);
            }
            return true;
        }
        if (s.dest == Dest::ColourTable) {
            // Each part is bounded to 0..255; textByte closes the entry at its ';'.
            if (w == "red")
                m_colour.setRed(qBound(0, p, 255));
            else if (w == "green")
                m_colour.setGreen(qBound(0, p, 255));
            else if (w == "blue")
                m_colour.setBlue(qBound(0, p, 255));
            else
                return false;
            m_colourStarted = true;
            return true;
        }
        if (w == "u" && hasParam) {
            textChar(QChar(static_cast<char16_t>(p < 0 ? p + 65536 : p)));
            m_skip = s.ucSkip;
            return true;
        }
        // Any other word clears what is left of the fallback skip.
        m_skip = 0;
        // Table rows and section or page breaks each end a paragraph, as "\par" does.
        if (w == "par" || w == "page" || w == "sect" || w == "row" || w == "nestrow") {
            paragraph();
        } else if (w == "line") {
            lineBreak();
        } else if (w == "tab" || w == "cell" || w == "nestcell") {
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
        } else if (w == "ansicpg" && hasParam && p > 0) {
            flush();
            m_codePage = p;
        } else if (w == "ansi" || w == "mac" || w == "pc" || w == "pca") {
            flush();
            // The character-set words pick the code page: "mac" 10000, "pc" 437, "pca" 850.
            m_codePage = w == "ansi" ? 1252 : w == "mac" ? 10000 : w == "pc" ? 437 : 850;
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
            // "\plain" resets character formatting to the default font, 12 point and colour 0;
            // alignment stays.
            s.font = m_defaultFont;
            s.halfPoints = 24;
            s.colour = 0;
        } else if (w == "deff" && hasParam) {
            // "\deff" also sets the font of the document's group, so groups opened later take it
            // as theirs.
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
        } else {
            return ignoredTextWord(w);
        }
        return true;
    }

    // The name of the font being defined ends; an empty one leaves the font without a name.
    void endFontName()
    {
        // Bytes still pending are decoded first, so the name holds every character.
        decodeBytes();
        // The index is -1 before any "\f"; blank names are left unset.
        if (m_fontIndex < 0 || m_fontName.trimmed().isEmpty())
            return;
        m_fonts[m_fontIndex].name = m_fontName.trimmed();
        m_fontName.clear();
    }

    void drop(const QString &name)
    {
        // Counts by name, kept in the order first seen.
        const auto known = std::find_if(m_droppedCounts.begin(), m_droppedCounts.end(),
                                        [&name](const auto &d) { return d.first == name; });
        if (known == m_droppedCounts.end())
            m_droppedCounts.append({name, 1});
        else
            ++known->second;
    }

    bool pictureWord(const QByteArray &w, bool hasParam, int p)
    {
        using Kind = Picture::Kind;
        static const QHash<QByteArray, Kind> kinds = {
            {"pngblip", Kind::Png},   {"jpegblip", Kind::Jpeg},   {"emfblip", Kind::Emf},
            {"wmetafile", Kind::Wmf}, {"dibitmap", Kind::Bitmap}, {"wbitmap", Kind::Bitmap},
            {"macpict", Kind::Mac},   {"pmmetafile", Kind::Os2}};
        // The kind word sets the format; "\picw", "\pich" and "\bliptag" are accepted and not
        // used.
        if (const auto kind = kinds.constFind(w); kind != kinds.cend())
            m_picture.kind = *kind;
        else if (w == "picwgoal" && hasParam)
            m_picture.goalWidth = qBound(0, p, 31680);
        else if (w == "pichgoal" && hasParam)
            m_picture.goalHeight = qBound(0, p, 31680);
        else if (w == "picscalex" && hasParam)
            m_picture.scaleX = qBound(1, p, 1000);
        else if (w == "picscaley" && hasParam)
            m_picture.scaleY = qBound(1, p, 1000);
        else
            return w == "picw" || w == "pich" || w == "bliptag";
        return true;
    }

    void pictureByte(unsigned char b)
    {
        // Hex digits in either case; blanks and line ends between them are ignored.
        const int nibble = b >= '0' && b <= '9'   ? b - '0'
                           : b >= 'a' && b <= 'f' ? b - 'a' + 10
                           : b >= 'A' && b <= 'F' ? b - 'A' + 10
                                                  : -1;
        if (nibble < 0)
            return;
        if (m_picture.highNibble < 0) {
            m_picture.highNibble = nibble;
            return;
        }
        // Two digits make one byte: '8' then '9' gives 0x89.
        m_picture.data += char(m_picture.highNibble << 4 | nibble);
        m_picture.highNibble = -1;
    }

    // A PNG or JPEG picture the image reader knows goes into the text; any other is named.
    void endPicture()
    {
        // Taken out and reset, so the next picture starts clean.
        const Picture picture = std::exchange(m_picture, Picture());
        using Kind = Picture::Kind;
        if (picture.kind == Kind::Png || picture.kind == Kind::Jpeg) {
            QByteArray data = picture.data;
            QBuffer buffer(&data);
            QImageReader image(&buffer, picture.kind == Kind::Png ? "png" : "jpeg");
            // Reading the size decodes only the header; a valid, non-empty size lets the picture
            // in.
            const QSize size = image.size();
            if (size.isValid() && !size.isEmpty()) {
                insertPicture(picture);
                return;
            }
        }
        drop(droppedName(picture.kind));
    }

    void insertPicture(const Picture &picture)
    {
        // A process-wide counter keeps each name unique, even across documents read on several
        // threads.
        const QUrl name(QStringLiteral("rtfpict:%1").arg(++pictureCount));
        m_cursor.document()->addResource(QTextDocument::ImageResource, name, picture.data);
        m_pictures.append({name, picture.data});
        QTextImageFormat f;
        f.setName(name.toString());
        // The size is set only when both goal sizes are known, scaled: a goal width of 1440 at 50
        // per cent gives 720 twips, then pixels.
        if (picture.goalWidth > 0 && picture.goalHeight > 0) {
            f.setWidth(qMax(1, Twips::toPx(picture.goalWidth * picture.scaleX / 100)));
            f.setHeight(qMax(1, Twips::toPx(picture.goalHeight * picture.scaleY / 100)));
        }
        // Pending text is written first, and a pending paragraph opened, so the picture lands in
        // order.
        flush();
        if (m_pendingBlock) {
            m_cursor.insertBlock();
            m_pendingBlock = false;
        }
        m_cursor.insertImage(f);
        m_align = st().align;
        m_hasText = true;
    }

    CodePage::Page &page(int number)
    {
        // A file naming many pages gets a converter for the first few; a page unknown or past
        // those reads as 1252.
        constexpr std::size_t mostPages = 16;
        // Up to 16 converters are made; an unknown page, one past those or one that is not valid
        // falls back to 1252.
        auto known = m_pages.find(number);
        if (known == m_pages.end() && m_pages.size() < mostPages)
            known = m_pages.emplace(number, std::make_unique<CodePage::Page>(number)).first;
        if (known == m_pages.end() || !known->second->isValid())
            known = m_pages.find(1252);
        return *known->second;
    }

    // The code page of the text now: the font's, or the document's when its set names none.
    int codePageNow()
    {
        // Inside the font table the font being defined decides how its own name is decoded.
        const int font = st().dest == Dest::FontTable ? m_fontIndex : st().font;
        const auto f = m_fonts.constFind(font);
        // number() gives the page actually used, so an unknown page reports 1252.
        return page(f != m_fonts.cend() && f->codePage != 0 ? f->codePage : m_codePage).number();
    }

    void textByte(unsigned char b)
    {
        spaces();
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        const Dest d = st().dest;
        if (d == Dest::Skip)
            return;
        if (d == Dest::Aside) {
            // Any byte above a blank means the header or footer holds something.
            m_asideHolds = m_asideHolds || b > ' ';
            return;
        }
        if (d == Dest::Picture) {
            pictureByte(b);
            return;
        }
        if (d == Dest::ColourTable) {
            // Each ';' ends a colour; an entry with no parts is stored as an invalid QColor, which
            // format() does not apply.
            if (b == ';') {
                m_colours.append(m_colourStarted ? m_colour : QColor());
                m_colour = QColor(0, 0, 0);
                m_colourStarted = false;
            }
            return;
        }
        if (d == Dest::FontTable && b == ';') {
            endFontName();
            return;
        }
        // Bytes wait until the run ends: a character of a double-byte page takes two.
        const int codePage = codePageNow();
        // A change of code page decodes the bytes gathered so far with the page they came in.
        if (!m_bytes.isEmpty() && codePage != m_bytesPage)
            decodeBytes();
        m_bytesPage = codePage;
        m_bytes += char(b);
        // A run this long holds more characters than a paragraph may: read it now, so the
        // paragraph's limit refuses it at once rather than after the whole run.
        if (d == Dest::Text && m_bytes.size() > 4 * RtfReader::MaxParagraphCharacters)
            decodeBytes();
    }

    void decodeBytes()
    {
        if (m_bytes.isEmpty())
            return;
        const QString text = page(m_bytesPage).decode(m_bytes);
        m_bytes.clear();
        // Each decoded character is routed by the destination in force at decoding time.
        for (const QChar ch : text)
            route(ch);
    }

    void textChar(QChar ch)
    {
        spaces();
        decodeBytes();
        route(ch);
    }

    void route(QChar ch)
    {
        const Dest d = st().dest;
        if (d == Dest::Text)
            put(ch);
        else if (d == Dest::Aside)
            m_asideHolds = m_asideHolds || !ch.isSpace();
        else if (d == Dest::FontTable && m_fontIndex >= 0 && m_fontName.size() < 200)
            m_fontName.append(ch);
    }

    // A line break within the paragraph; one that a long paragraph reaches cuts it there.
    void lineBreak()
    {
        spaces();
        if (st().dest != Dest::Text)
            return;
        // "\line" counts toward the line limit as "\par" does.
        if (++m_lines > RtfReader::MaxLines && !m_failure)
            m_failure = RtfReader::tooManyLines();
        if (m_failure)
            return;
        // In a short paragraph a line break is a separator within the block; past SliceCharacters
        // it starts a new block with the same alignment, keeping blocks bounded.
        if (m_pendingBlock || m_blockCharacters < RtfReader::SliceCharacters) {
            textChar(QChar::LineSeparator);
            return;
        }
        flush();
        QTextBlockFormat bf = m_cursor.blockFormat();
        bf.setAlignment(m_align);
        m_cursor.setBlockFormat(bf);
        m_cursor.insertBlock();
        m_blockCharacters = 0;
    }

    void put(QChar ch)
    {
        // Control characters are dropped except the tab; the line separator is above 0x20 and
        // kept.
        if (ch.unicode() < 0x20 && ch != QLatin1Char('\t'))
            return;
        if (m_failure)
            return;
        // The block's count is checked first; the document's total grows only while the block is
        // within its limit.
        if (++m_blockCharacters > RtfReader::MaxParagraphCharacters)
            m_failure = RtfReader::tooLongAParagraph();
        else if (++m_characters > RtfReader::MaxCharacters)
            m_failure = RtfReader::tooManyCharacters();
        if (m_failure)
            return;
        // A paragraph end only marks a block as pending; it is inserted by the first character
        // after it, so a closing "\par" leaves no empty block at the end.
        if (m_pendingBlock) {
            m_cursor.insertBlock();
            m_pendingBlock = false;
        }
        // The format is taken at a run's first character; flush() runs before every format change,
        // so the whole run shares it.
        if (m_text.isEmpty())
            m_textFormat = format();
        m_text.append(ch);
        m_align = st().align;
        m_hasText = true;
    }

    QTextCharFormat format()
    {
        const GroupState &s = m_stack.last();
        QTextCharFormat f;
        const auto font = m_fonts.constFind(s.font);
        if (font != m_fonts.cend() && !font->name.isEmpty())
            f.setFontFamilies(QStringList{font->name});
        if (font != m_fonts.cend() && font->charset >= 0)
            f.setProperty(RtfReader::CharsetProperty, font->charset);
        f.setFontPointSize(s.halfPoints / 2.0);
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        f.setFontStrikeOut(s.strike);
        // Colour 0 is the default colour and is not set; indexes outside the table are ignored.
        if (s.colour > 0 && s.colour < m_colours.size() && m_colours.at(s.colour).isValid())
            f.setForeground(m_colours.at(s.colour));
        // The code page goes with the text, so a save can write it back.
        f.setProperty(RtfReader::CodePageProperty, codePageNow());
        return f;
    }

    void flush()
    {
        decodeBytes();
        if (m_text.isEmpty())
            return;
        // The whole run goes in as one insertion with one format.
        m_cursor.insertText(m_text, m_textFormat);
        m_text.clear();
    }

    void paragraph()
    {
        spaces();
        if (st().dest != Dest::Text)
            return;
        // Paragraph ends count toward both the paragraph and the line limits.
        if (++m_paragraphs > RtfReader::MaxParagraphs && !m_failure)
            m_failure = RtfReader::tooManyParagraphs();
        if (++m_lines > RtfReader::MaxLines && !m_failure)
            m_failure = RtfReader::tooManyLines();
        if (m_failure)
            return;
        m_blockCharacters = 0;
        flush();
        // A block still pending from the previous end is inserted first, so consecutive ends give
        // empty paragraphs.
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
        // Nothing is done when no text has come since the last alignment was set.
        if (m_pendingBlock || !m_hasText)
            return;
        QTextBlockFormat bf = m_cursor.blockFormat();
        bf.setAlignment(m_align);
        m_cursor.setBlockFormat(bf);
        m_hasText = false;
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // A reference: the parser must not outlive the bytes it reads.
    const QByteArray &m_in;
    QTextCursor m_cursor;
    QStringList &m_dropped;
    QList<std::pair<QUrl, QByteArray>> &m_pictures;
    const RtfReader::Progress &m_progress;
    bool m_stopped = false;
    std::optional<QString> m_failure;
    int m_paragraphs = 0;
    int m_lines = 0;
    int m_blockCharacters = 0;
    qint64 m_characters = 0;
    int m_pendingSpaces = 0;
    bool m_ignorable = false;
    bool m_asideHolds = false;
    QList<GroupState> m_stack;
    QHash<int, Font> m_fonts;
    QList<std::pair<QString, int>> m_droppedCounts;
    // Converters by page number, made as the text needs them.
    std::map<int, std::unique_ptr<CodePage::Page>> m_pages;
    QByteArray m_bytes;
    int m_bytesPage = 1252;
    Picture m_picture;
    QList<QColor> m_colours;
    QColor m_colour = QColor(0, 0, 0);
    bool m_colourStarted = false;
    int m_fontIndex = -1;
    QString m_fontName;
    int m_defaultFont = -1;
    int m_codePage = 1252;
    int m_skip = 0;
    bool m_groupStart = false;
    // The word read is its group's first (after "\*" too): only there is it a destination.
    bool m_atGroupStart = false;
    bool m_nestedRowEnded = false;
    // A paragraph has ended but its new block is not yet inserted.
    bool m_pendingBlock = false;
    bool m_hasText = false;
    // The alignment of the latest text, given to the block when it is finished.
    Qt::Alignment m_align = Qt::AlignLeft;
    QString m_text;
    QTextCharFormat m_textFormat;
};

// The paragraph ends ("\\par", "\\row") the bytes hold, counted up to `most` + 1 without
// reading them: a file past the limit is refused at once, before anything is built.
int paragraphEnds(const QByteArray &rtf, int most)
{
    // Only "\par" or "\row" followed by no letter counts: "\pard" does not, "\par}" does. The scan
    // stops once the count passes `most`.
    int count = 0;
    const char *const end = rtf.constData() + rtf.size();
    for (const char *at = rtf.constData(); at < end && count <= most; ++at) {
        at = static_cast<const char *>(std::memchr(at, '\\', end - at));
        if (!at)
            break;
        const QByteArrayView rest(at + 1, end);
        const bool word = rest.startsWith("par") || rest.startsWith("row");
        if (word && (rest.size() == 3 || !std::isalpha(static_cast<unsigned char>(rest[3]))))
            ++count;
        // After "\\" the next backslash is skipped, so "\\par" counts nothing.
        if (rest.startsWith('\\'))
            ++at; // an escaped backslash starts no word
    }
    return count;
}

} // namespace

namespace {

// A document past a limit of the whole, counted: "%1 παραγράφους".
QString pastLimit(const QString &counted, qint64 limit)
{
    return QStringLiteral("Το έγγραφο έχει πάνω από ") + counted.arg(QLocale().toString(limit)) +
           QStringLiteral("· ο Κειμενογράφος δεν ανοίγει τόσο μεγάλα έγγραφα.");
}

} // namespace

QString RtfReader::tooManyParagraphs()
{
    return pastLimit(QStringLiteral("%1 παραγράφους"), MaxParagraphs);
}

QString RtfReader::tooLongAParagraph()
{
    return QStringLiteral("Το έγγραφο έχει παράγραφο με πάνω από %1 χαρακτήρες χωρίς αλλαγή "
                          "γραμμής· ο Κειμενογράφος δεν ανοίγει τόσο μεγάλες παραγράφους.")
        .arg(QLocale().toString(MaxParagraphCharacters));
}

QString RtfReader::tooManyLines()
{
    return pastLimit(QStringLiteral("%1 γραμμές"), MaxLines);
}

QString RtfReader::tooManyCharacters()
{
    return pastLimit(QStringLiteral("%1 χαρακτήρες"), MaxCharacters);
}

bool RtfReader::looksLikeRtf(const QByteArray &bytes)
{
    // Blanks before "{\rtf" are allowed.
    return bytes.trimmed().startsWith("{\\rtf");
}

bool RtfReader::read(const QByteArray &rtf, QTextDocument &document)
{
    // Every result of a previous read is cleared, the document included.
    m_stopped = false;
    m_error.clear();
    m_dropped.clear();
    m_pictures.clear();
    document.clear();
    if (rtf.size() > MaxInput) {
        m_error = QStringLiteral("Το αρχείο είναι πολύ μεγάλο.");
        return false;
    }
    if (!looksLikeRtf(rtf)) {
        m_error = QStringLiteral("Δεν είναι έγγραφο RTF που διαβάζεται.");
        return false;
    }
    // Trimmed, so the parser's first byte is the opening brace.
    const QByteArray body = rtf.trimmed();
    if (paragraphEnds(body, MaxParagraphs) > MaxParagraphs) {
        m_error = tooManyParagraphs();
        return false;
    }
    Parser parser(body, document, m_dropped, m_pictures, m_progress);
    // run() gives a text on failure and an empty one on a stop; either way the partial document,
    // lost names and pictures are thrown away.
    if (const auto failed = parser.run()) {
        document.clear();
        m_stopped = parser.stopped();
        m_error = *failed;
        m_dropped.clear();
        m_pictures.clear();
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
    // Line breaks inside paragraphs become newlines as well.
    return doc.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
}

int RtfReader::codePageOfCharset(int charset)
{
    // The first pair with that character set; an unknown set gives 0, the document's own page.
    const auto *known = std::find_if(std::begin(charsets), std::end(charsets),
                                     [charset](const auto &c) { return c.first == charset; });
    return known == std::end(charsets) ? 0 : known->second;
}

int RtfReader::charsetOfCodePage(int codePage)
{
    const auto *known = std::find_if(std::begin(charsets), std::end(charsets),
                                     [codePage](const auto &c) { return c.second == codePage; });
    // The reverse lookup: 1253 gives 161, and a page with no set gives -1.
    return known == std::end(charsets) ? -1 : known->first;
}
