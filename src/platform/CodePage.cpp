#include "platform/CodePage.h"

#include <QHash>

#include <array>
#include <iconv.h>

namespace {

// One page: the character of every byte (0 where the page has none) and the way back.
struct Table
{
    std::array<char32_t, 256> toUnicode{};
    QHash<char32_t, char> fromUnicode;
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
        if (t.toUnicode[b] != 0 || b == 0)
            t.fromUnicode.insert(t.toUnicode[b], char(b));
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

QByteArray encode(const Table &t, const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const auto it = t.fromUnicode.constFind(c);
        out.append(it == t.fromUnicode.cend() ? '?' : *it);
    }
    return out;
}

qsizetype missing(const Table &t, const QString &text)
{
    qsizetype n = 0;
    for (const char32_t c : text.toUcs4())
        n += t.fromUnicode.contains(c) ? 0 : 1;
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
