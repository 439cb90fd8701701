#include "platform/CodePage.h"

#include <QByteArrayList>

#include <array>
#include <cerrno>
#include <iconv.h>
#include <utility>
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

namespace {

// The Mac pages go by names of their own; the double-byte ones by the sets they extend.
constexpr std::pair<int, const char *> macPages[] = {
    {10000, "macintosh"},   {10001, "Shift_JIS"},      {10002, "Big5"},  {10003, "EUC-KR"},
    {10006, "x-mac-greek"}, {10007, "x-mac-cyrillic"}, {10008, "GB2312"}};

// The names Qt's converters (ICU on Debian) and iconv know a numbered page by, tried in turn.
QByteArrayList qtNames(int number)
{
    for (const auto &[page, name] : macPages)
        if (page == number)
            return {name};
    const QByteArray n = QByteArray::number(number);
    return {"windows-" + n, "IBM" + n, "cp" + n};
}

constexpr const char *utf16 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";

iconv_t handle(void *h)
{
    return static_cast<iconv_t>(h);
}

} // namespace

namespace CodePage {

Page::Page(int number)
    : m_number(number)
    , m_toUnicode(iconv_t(-1))
    , m_fromUnicode(iconv_t(-1))
{
    for (const QByteArray &name : qtNames(number)) {
        QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
        QStringEncoder encoder(name.constData(), QStringConverter::Flag::Stateless);
        if (decoder.isValid() && encoder.isValid()) {
            m_decoder = std::move(decoder);
            m_encoder = std::move(encoder);
            return;
        }
    }
    const QByteArray name = qtNames(number).size() == 1 ? qtNames(number).constFirst()
                                                        : "CP" + QByteArray::number(number);
    iconv_t to = iconv_open(utf16, name.constData());
    iconv_t from = iconv_open(name.constData(), utf16);
    if (to == iconv_t(-1) || from == iconv_t(-1)) {
        if (to != iconv_t(-1))
            iconv_close(to);
        if (from != iconv_t(-1))
            iconv_close(from);
        return;
    }
    m_toUnicode = to;
    m_fromUnicode = from;
}

Page::~Page()
{
    if (handle(m_toUnicode) != iconv_t(-1))
        iconv_close(handle(m_toUnicode));
    if (handle(m_fromUnicode) != iconv_t(-1))
        iconv_close(handle(m_fromUnicode));
}

bool Page::isValid() const
{
    return m_decoder.isValid() || handle(m_toUnicode) != iconv_t(-1);
}

QString Page::decode(QByteArrayView bytes)
{
    if (m_decoder.isValid()) {
        m_decoder.resetState();
        return m_decoder.decode(bytes);
    }
    QString out;
    if (!isValid())
        return QString(bytes.size(), QChar::ReplacementCharacter);
    iconv_t cd = handle(m_toUnicode);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        std::array<char16_t, 256> chunk;
        char *to = reinterpret_cast<char *>(chunk.data());
        size_t toLeft = sizeof chunk;
        const size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
        const int error = errno;
        out.append(QStringView(chunk.data(), qsizetype((sizeof chunk - toLeft) / 2)));
        if (done != size_t(-1) || error == E2BIG)
            continue;
        out.append(QChar::ReplacementCharacter);
        if (error != EILSEQ)
            break; // cut short at the end
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

QByteArray Page::encode(QStringView character)
{
    QByteArray out;
    if (m_encoder.isValid()) {
        m_encoder.resetState();
        out = m_encoder.encode(character);
        if (m_encoder.hasError())
            return QByteArray();
    } else if (isValid()) {
        iconv_t cd = handle(m_fromUnicode);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char *in = reinterpret_cast<char *>(const_cast<QChar *>(character.data()));
        size_t inLeft = size_t(character.size()) * 2;
        std::array<char, 16> bytes;
        char *to = bytes.data();
        size_t toLeft = bytes.size();
        if (iconv(cd, &in, &inLeft, &to, &toLeft) == size_t(-1) ||
            iconv(cd, nullptr, nullptr, &to, &toLeft) == size_t(-1))
            return QByteArray();
        out = QByteArray(bytes.data(), qsizetype(bytes.size() - toLeft));
    }
    // A page that puts a look-alike or a substitute in place of a character it lacks does not
    // hold that character.
    if (out.isEmpty() || decode(out) != character)
        return QByteArray();
    return out;
}

} // namespace CodePage
