#include "platform/CodePage.h"

#include <array>
#include <iconv.h>
#include <vector>

namespace {

// One page: the character of every byte (0 where the page has none) and the way back, the
// byte of every character of the basic plane (-1 where the page has none): a list of a hundred
// thousand rows is a read of one table a character, with no copy of the text.
struct Table
{
    std::array<char32_t, 256> toUnicode{};
    std::vector<qint16> fromUnicode = std::vector<qint16>(0x10000, -1);
};

Table build(const char *page)
{
    Table t;
    iconv_t cd = iconv_open("UTF-32LE", page);
    for (int b = 0; b < 256; ++b) {
        if (b < 0x80) {
            t.toUnicode[b] = char32_t(b);
        } else if (cd != iconv_t(-1)) {
            char in = char(b);
            char32_t out = 0;
            char *inp = &in;
            size_t inLeft = 1;
            char *outp = reinterpret_cast<char *>(&out);
            size_t outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1) && outLeft == 0)
                t.toUnicode[b] = out;
        }
        if ((t.toUnicode[b] != 0 || b == 0) && t.toUnicode[b] < 0x10000)
            t.fromUnicode[t.toUnicode[b]] = qint16(b);
    }
    if (cd != iconv_t(-1))
        iconv_close(cd);
    return t;
}

const Table &cp737()
{
    static const Table t = build("CP737");
    return t;
}

const Table &win1253()
{
    static const Table t = build("WINDOWS-1253");
    return t;
}

// Tells each(byte) every character of the text in turn, -1 where the page lacks it. A pair of
// surrogates is one character (no page has one), a lone surrogate too.
template<typename Each> void eachByte(const Table &t, const QString &text, Each each)
{
    const auto *c = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = c + text.size();
    while (c < end) {
        if (QChar::isHighSurrogate(*c) && c + 1 < end && QChar::isLowSurrogate(c[1])) {
            c += 2;
            each(qint16(-1));
            continue;
        }
        each(t.fromUnicode[*c++]);
    }
}

QByteArray encode(const Table &t, const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *to = out.data();
    eachByte(t, text, [&to](qint16 b) { *to++ = b < 0 ? '?' : char(b); });
    out.truncate(to - out.constData());
    return out;
}

qsizetype missing(const Table &t, const QString &text)
{
    qsizetype n = 0;
    eachByte(t, text, [&n](qint16 b) { n += b < 0 ? 1 : 0; });
    return n;
}

QString decode(const Table &t, const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const char32_t c = t.toUnicode[static_cast<unsigned char>(b)];
        if (c == 0 && b != 0)
            out.append(QLatin1Char('?'));
        else
            out.append(QChar(char16_t(c)));
    }
    return out;
}

} // namespace

namespace CodePage {

QByteArray toCp737(const QString &text)
{
    return encode(cp737(), text);
}
QString fromCp737(const QByteArray &bytes)
{
    return decode(cp737(), bytes);
}
QByteArray toWin1253(const QString &text)
{
    return encode(win1253(), text);
}
QString fromWin1253(const QByteArray &bytes)
{
    return decode(win1253(), bytes);
}
qsizetype missingInWin1253(const QString &text)
{
    return missing(win1253(), text);
}

} // namespace CodePage
