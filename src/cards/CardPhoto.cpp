#include "cards/CardPhoto.h"

#include <QHash>
#include <array>

namespace CardPhoto {

namespace {

// Windows-1253, 0x80..0xFF. The bytes the page leaves undefined come back as the units the
// system gives them: the C1 controls keep their value, 0xAA, 0xD2 and 0xFF go to the
// private-use units U+F8F9..U+F8FB.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x0088, 0x2030, 0x008A, 0x2039, 0x008C, 0x008D, 0x008E, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x009A, 0x203A, 0x009C, 0x009D, 0x009E, 0x009F, // 98
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0xF8F9, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F, // B8
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397, // C0
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F, // C8
    0x03A0, 0x03A1, 0xF8FA, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7, // D0
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF, // D8
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7, // E0
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF, // E8
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7, // F0
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0xF8FB, // F8
};

char16_t widen(unsigned char b)
{
    return b < 0x80 ? char16_t(b) : kHigh[b - 0x80];
}

const QHash<char16_t, unsigned char> &narrowTable()
{
    static const QHash<char16_t, unsigned char> table = [] {
        QHash<char16_t, unsigned char> t;
        for (int b = 0; b < 256; ++b)
            t.insert(widen(static_cast<unsigned char>(b)), static_cast<unsigned char>(b));
        return t;
    }();
    return table;
}

} // namespace

QByteArray toStored(const QByteArray &file)
{
    QByteArray out;
    out.resize(file.size() * 2);
    for (qsizetype i = 0; i < file.size(); ++i) {
        const char16_t u = widen(static_cast<unsigned char>(file[i]));
        out[2 * i] = static_cast<char>(u & 0xFF);
        out[2 * i + 1] = static_cast<char>(u >> 8);
    }
    return out;
}

QByteArray toFile(const QByteArray &stored)
{
    if (stored.size() % 2 != 0)
        return {};
    const auto &table = narrowTable();
    QByteArray out;
    out.resize(stored.size() / 2);
    for (qsizetype i = 0; i < out.size(); ++i) {
        const auto u = static_cast<char16_t>(static_cast<unsigned char>(stored[2 * i]) |
                                             static_cast<unsigned char>(stored[2 * i + 1]) << 8);
        const auto it = table.constFind(u);
        if (it == table.constEnd())
            return {};
        out[i] = static_cast<char>(*it);
    }
    return out;
}

QImage image(const QByteArray &stored)
{
    if (stored.isEmpty())
        return {};
    QImage img;
    const QByteArray file = toFile(stored);
    if (!file.isEmpty() && img.loadFromData(file))
        return img;
    // Rows written by other tools may hold the picture file itself.
    if (img.loadFromData(stored))
        return img;
    return {};
}

} // namespace CardPhoto
