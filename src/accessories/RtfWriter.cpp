/*
 * Turns a text document into RTF bytes in one pass over its blocks and fragments. The body is
 * built first, and while it is built the fonts and colours it uses are gathered. The header with
 * the font and colour tables those indexes point into is written only after that, with the body
 * following it. Each text fragment becomes a group holding its font index, its size in half
 * points, its style words and its colour index, and appendEscaped writes its text in the code page
 * of that font. Pictures go through pictureData and appendPicture as hex groups of PNG or JPEG
 * bytes. One code page converter is made for each page number and is shared by the body and the
 * font names.
 */
#include "accessories/RtfWriter.h"

#include "accessories/RtfReader.h"
#include "platform/CodePage.h"
#include "platform/Twips.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <map>
#include <memory>
#include <utility>

namespace {

// The code page of text typed here, and of this program's older files.
constexpr int ownCodePage = 1253;

void appendEscaped(QByteArray &out, QStringView text, CodePage::Page &page)
{
    int uc = 1; // "\uc" of the group: the fallback's length after each "\u"
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (text[i] == QChar::LineSeparator || u == '\n') {
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u == QChar::ObjectReplacementCharacter || u < 0x20) {
            // Pictures go as groups of their own; control characters have no place in text.
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            // A surrogate pair is written only when both halves are present; a lone high surrogate
            // is taken as one unit, like any other character.
            const bool pair = QChar::isHighSurrogate(u) && i + 1 < text.size() &&
                              QChar::isLowSurrogate(text[i + 1].unicode());
            const QStringView ch = text.mid(i, pair ? 2 : 1);
            // A pair is two "\u", each with a fallback of its own.
            const QByteArray bytes = pair ? QByteArray() : page.encode(ch);
            const int length = bytes.isEmpty() ? 1 : int(bytes.size());
            if (length != uc) {
                uc = length;
                out += "\\uc" + QByteArray::number(uc) + ' ';
            }
            for (const QChar unit : ch) {
                out += "\\u" + QByteArray::number(static_cast<qint16>(unit.unicode()));
                if (bytes.isEmpty())
                    out += '?';
            }
            // Each fallback byte is written as two lowercase hex digits with a leading zero where
            // needed, so 0x0A becomes "\'0a".
            for (const char b : bytes)
                out += "\\'" +
                       QByteArray::number(static_cast<unsigned char>(b), 16).rightJustified(2, '0');
            // Steps past the low surrogate when a pair was written.
            i += ch.size() - 1;
        }
    }
}

QByteArray alignmentWord(Qt::Alignment align)
{
    // Only the horizontal bits count, without AlignAbsolute. Any value other than centre, right or
    // justify, including none at all, is written as left.
    const Qt::Alignment h = align & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    if (h == Qt::AlignHCenter)
        return "\\qc";
    if (h == Qt::AlignRight)
        return "\\qr";
    if (h == Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

// A picture's bytes as PNG or JPEG with the word that names the kind; none when the document
// cannot give the picture.
std::pair<QByteArray, QByteArray> pictureData(const QTextDocument &document, const QString &name)
{
    // The resource may hold encoded bytes, an image or a pixmap; each is brought to a QImage
    // unless it can be passed on as it is.
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    QImage image;
    if (resource.userType() == QMetaType::QByteArray) {
        const QByteArray bytes = resource.toByteArray();
        // PNG and JPEG bytes are recognised by their signatures and kept unchanged. Bytes in any
        // other format are decoded and then encoded again as PNG.
        if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
            return {bytes, "\\pngblip"};
        if (bytes.startsWith("\xff\xd8\xff"))
            return {bytes, "\\jpegblip"};
        image = QImage::fromData(bytes);
    } else if (resource.userType() == QMetaType::QImage) {
        image = resource.value<QImage>();
    } else if (resource.userType() == QMetaType::QPixmap) {
        image = resource.value<QPixmap>().toImage();
    }
    QByteArray png;
    QBuffer buffer(&png);
    // Any failure returns an empty pair, which appendPicture takes as a picture to skip.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return {png, "\\pngblip"};
}

void appendPicture(QByteArray &out, const QTextDocument &document, const QTextImageFormat &f)
{
    auto [bytes, kind] = pictureData(document, f.name());
    if (bytes.isEmpty())
        return;
    QBuffer buffer(&bytes);
    // The pixel size is read from the encoded bytes. "\picw" and "\pich" carry it, while the goal
    // words carry the shown size in twips: the format's own width and height where they are set,
    // otherwise the pixel size.
    const QSize pixels = QImageReader(&buffer).size();
    const int width = f.width() > 0 ? qRound(f.width()) : pixels.width();
    const int height = f.height() > 0 ? qRound(f.height()) : pixels.height();
    out += "{\\pict" + kind + "\\picw" + QByteArray::number(pixels.width()) + "\\pich" +
           QByteArray::number(pixels.height()) + "\\picwgoal" +
           QByteArray::number(Twips::fromPx(width)) + "\\pichgoal" +
           QByteArray::number(Twips::fromPx(height)) + '\n';
    const QByteArray hex = bytes.toHex();
    // The hex is broken into lines of 128 characters, which is 64 bytes of picture each.
    for (qsizetype at = 0; at < hex.size(); at += 128)
        out += hex.mid(at, 128) + '\n';
    out += '}';
}

} // namespace

// Builds the body first while it fills the font and colour tables, then writes the header with
// those tables and appends the body.
QByteArray RtfWriter::write(const QTextDocument &document)
{
    const QFont base = document.defaultFont();
    // Each font with the code page of its text and its character set; a name read in two sets
    // is two fonts.
    struct Font
    {
        QString name;
        int codePage = ownCodePage;
        int charset = 0;
        bool operator==(const Font &) const = default;
    };
    // Font 0 is the document's default family in the program's own code page, which is the font
    // "\deff0" points at.
    QList<Font> fonts{{base.family(), ownCodePage, RtfReader::charsetOfCodePage(ownCodePage)}};
    QList<QColor> colours;
    // Converters are made lazily, once for each code page number, and live until the write ends.
    std::map<int, std::unique_ptr<CodePage::Page>> pages;
    const auto page = [&pages](int number) -> CodePage::Page & {
        auto &p = pages[number];
        if (!p)
            p = std::make_unique<CodePage::Page>(number);
        return *p;
    };

    const auto codePageOf = [&page](const QTextCharFormat &f) {
        const int read = f.intProperty(RtfReader::CodePageProperty);
        // A code page read from a file is kept only when some character set stands for it and its
        // converter is valid. Anything else, including no property at all, falls back to
        // ownCodePage.
        return RtfReader::charsetOfCodePage(read) >= 0 && page(read).isValid() ? read : ownCodePage;
    };
    const auto fontIndex = [&fonts, &base](const QTextCharFormat &f, int codePage) {
        const QStringList families = f.hasProperty(QTextFormat::FontFamilies)
                                         ? f.fontFamilies().toStringList()
                                         : QStringList();
        // A symbol font keeps its own set: its letters stand for other signs.
        const int charset = f.hasProperty(RtfReader::CharsetProperty)
                                ? f.intProperty(RtfReader::CharsetProperty)
                                : RtfReader::charsetOfCodePage(codePage);
        const Font font{families.isEmpty() ? base.family() : families.first(), codePage, charset};
        // Equality takes in the name, the code page and the character set, so one family used in
        // two sets gets two entries.
        qsizetype i = fonts.indexOf(font);
        if (i < 0) {
            fonts.append(font);
            i = fonts.size() - 1;
        }
        return i;
    };
    // The colour table opens with an empty entry, so index 0 means the reader's default colour. A
    // colour at list position i is therefore written as "\cf" with i+1.
    const auto colourIndex = [&colours](const QTextCharFormat &f) -> qsizetype {
        if (f.foreground().style() == Qt::NoBrush)
            return 0;
        const QColor c = f.foreground().color();
        qsizetype i = colours.indexOf(c);
        if (i < 0) {
            colours.append(c);
            i = colours.size() - 1;
        }
        return i + 1;
    };

    QByteArray body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        body += "\\pard" + alignmentWord(block.blockFormat().alignment()) + ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat f = frag.charFormat();
            if (f.isImageFormat()) {
                // Each character of an image fragment is one picture. A fragment of three object
                // characters sharing one format writes the picture three times.
                for (qsizetype n = 0; n < frag.length(); ++n)
                    appendPicture(body, document, f.toImageFormat());
                continue;
            }
            const int codePage = codePageOf(f);
            const double points =
                f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : base.pointSizeF();
            // "\fs" is in half points, so 10.5 pt becomes 21. Sizes below 1 pt are raised to 1
            // first.
            body += "{\\f" + QByteArray::number(fontIndex(f, codePage)) + "\\fs" +
                    QByteArray::number(qRound(qMax(1.0, points) * 2));
            // DemiBold or any heavier weight is written as bold.
            if (f.fontWeight() >= QFont::DemiBold)
                body += "\\b";
            if (f.fontItalic())
                body += "\\i";
            if (f.fontUnderline())
                body += "\\ul";
            if (f.fontStrikeOut())
                body += "\\strike";
            if (const qsizetype c = colourIndex(f); c > 0)
                body += "\\cf" + QByteArray::number(c);
            body += ' ';
            // The text goes out in the page of the fragment's font, so its fallback bytes agree
            // with that font's "\fcharset".
            appendEscaped(body, frag.text(), page(codePage));
            body += '}';
        }
        body += "\\par\n";
    }

    // The header is written last because the font and colour tables are complete only once the
    // whole body has been walked.
    QByteArray out =
        "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(ownCodePage) + "\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        const auto &[name, codePage, charset] = fonts.at(i);
        out +=
            "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + QByteArray::number(charset) + ' ';
        // A font's name is escaped in that font's own code page.
        appendEscaped(out, name, page(codePage));
        out += ";}";
    }
    out += "}\n{\\colortbl ;";
    for (const QColor &c : colours)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
               "\\blue" + QByteArray::number(c.blue()) + ';';
    out += "}\n\\viewkind4\n" + body + "}\n";
    return out;
}
