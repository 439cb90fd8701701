#include "accessories/RtfWriter.h"

#include "platform/CodePage.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

namespace {

void appendEscaped(QByteArray &out, const QString &text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (ch == QChar::LineSeparator || u == '\n') {
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u == QChar::ObjectReplacementCharacter || u < 0x20) {
            // Pictures and control characters have no place in the text.
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + ' ';
            const QByteArray fallback = CodePage::toWin1253(QString(ch));
            const unsigned char b = fallback.isEmpty() ? '?' : fallback.at(0);
            if (b < 0x80) {
                out += b == '\\' || b == '{' || b == '}' ? '?' : static_cast<char>(b);
            } else {
                out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
            }
        }
    }
}

QByteArray alignmentWord(Qt::Alignment align)
{
    const Qt::Alignment h = align & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    if (h == Qt::AlignHCenter)
        return "\\qc";
    if (h == Qt::AlignRight)
        return "\\qr";
    if (h == Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

} // namespace

QByteArray RtfWriter::write(const QTextDocument &document)
{
    const QFont base = document.defaultFont();
    QStringList fonts{base.family()};
    QList<QColor> colours;

    const auto fontIndex = [&fonts, &base](const QTextCharFormat &f) {
        const QStringList families = f.hasProperty(QTextFormat::FontFamilies)
                                         ? f.fontFamilies().toStringList()
                                         : QStringList();
        const QString name = families.isEmpty() ? base.family() : families.first();
        qsizetype i = fonts.indexOf(name);
        if (i < 0) {
            fonts.append(name);
            i = fonts.size() - 1;
        }
        return i;
    };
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
            const double points =
                f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : base.pointSizeF();
            body += "{\\f" + QByteArray::number(fontIndex(f)) + "\\fs" +
                    QByteArray::number(qRound(qMax(1.0, points) * 2));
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
            appendEscaped(body, frag.text());
            body += '}';
        }
        body += "\\par\n";
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1253\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset161 ";
        appendEscaped(out, fonts.at(i));
        out += ";}";
    }
    out += "}\n{\\colortbl ;";
    for (const QColor &c : colours)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
               "\\blue" + QByteArray::number(c.blue()) + ';';
    out += "}\n\\viewkind4\n" + body + "}\n";
    return out;
}
