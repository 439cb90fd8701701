#include "data/PackedTexts.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The texts' ends are two bytes each up to this many bytes of texts, four beyond.
constexpr size_t ShortTexts = 0xFFFF;
// Before the ends: a byte for their width and one for their count.
constexpr size_t Head = 2;

} // namespace

PackedTexts::PackedTexts(std::span<const QByteArrayView> texts)
{
    Q_ASSERT(texts.size() <= 0xFF);
    size_t size = 0;
    for (const QByteArrayView t : texts)
        size += size_t(t.size());
    const size_t width = size <= ShortTexts ? 2 : 4;
    // An empty row still has its ends, all nought.
    m_packed = static_cast<char *>(std::malloc(Head + width * texts.size() + size));
    if (!m_packed)
        throw std::bad_alloc();
    m_packed[0] = char(width);
    m_packed[1] = char(quint8(texts.size()));
    char *end = m_packed + Head;
    char *to = end + width * texts.size();
    quint32 at = 0;
    for (const QByteArrayView t : texts) {
        if (!t.isEmpty())
            std::memcpy(to, t.data(), size_t(t.size()));
        to += t.size();
        at += quint32(t.size());
        if (width == 2) {
            const auto shortAt = quint16(at);
            std::memcpy(end, &shortAt, 2);
        } else {
            std::memcpy(end, &at, 4);
        }
        end += width;
    }
}

PackedTexts::PackedTexts(const PackedTexts &other)
{
    if (!other.m_packed)
        return;
    const size_t size = other.packedSize();
    m_packed = static_cast<char *>(std::malloc(size));
    if (!m_packed)
        throw std::bad_alloc();
    std::memcpy(m_packed, other.m_packed, size);
}

PackedTexts::~PackedTexts()
{
    std::free(m_packed);
}

int PackedTexts::count() const
{
    return m_packed ? int(quint8(m_packed[1])) : 0;
}

quint32 PackedTexts::endOf(int at) const
{
    const char *ends = m_packed + Head;
    if (m_packed[0] == 2) {
        quint16 end = 0;
        std::memcpy(&end, ends + 2 * at, 2);
        return end;
    }
    quint32 end = 0;
    std::memcpy(&end, ends + 4 * at, 4);
    return end;
}

size_t PackedTexts::packedSize() const
{
    const int n = count();
    return Head + size_t(m_packed[0]) * size_t(n) + (n == 0 ? 0 : endOf(n - 1));
}

QString PackedTexts::text(int at) const
{
    if (at < 0 || at >= count())
        return {};
    const quint32 from = at == 0 ? 0 : endOf(at - 1);
    const char *texts = m_packed + Head + size_t(m_packed[0]) * size_t(count());
    return QString::fromUtf8(texts + from, qsizetype(endOf(at) - from));
}
