#include "data/PackedTexts.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

struct PackedTexts::Chunk
{
    // The rows packed in it, and the arena while it packs into it.
    std::atomic<qint32> holders;
    // Mapped apart (a long list's), or from the heap.
    bool mapped = false;
};

namespace {

// The texts' ends are two bytes each up to this many bytes of texts, four beyond.
constexpr size_t ShortTexts = 0xFFFF;
// Before the ends: the row's chunk, a byte for the ends' width and one for their count.
constexpr size_t Head = sizeof(void *) + 2;
// An arena's chunk; a row larger than a quarter of it takes a chunk of its own.
constexpr size_t ChunkBytes = 64 * 1024;
// A long list's chunks after its first few: one large page each. Each new page of memory costs
// a fault, and on a virtual machine a fault can cost more than the rows written into its page
// (a hundred thousand cards' texts spent a quarter of their read in faults); a large page takes
// one fault for 512 small ones. The small first chunks keep a short list small.
constexpr size_t LargeBytes = 2 * 1024 * 1024;
constexpr int SmallChunks = 4;

char *bytesOf(PackedTexts::Chunk *chunk)
{
    return reinterpret_cast<char *>(chunk) + sizeof(PackedTexts::Chunk);
}

PackedTexts::Chunk *newChunk(size_t bytes)
{
    void *memory = std::malloc(sizeof(PackedTexts::Chunk) + bytes);
    if (!memory)
        throw std::bad_alloc();
    return new (memory) PackedTexts::Chunk{1};
}

// A chunk of LargeBytes on a boundary of its size, which the kernel may back with one large
// page; from the heap when it will not map.
PackedTexts::Chunk *newLargeChunk()
{
    const size_t reserved = 2 * LargeBytes;
    void *memory =
        mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return newChunk(LargeBytes - sizeof(PackedTexts::Chunk));
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned = (start + LargeBytes - 1) & ~std::uintptr_t(LargeBytes - 1);
    if (aligned > start)
        munmap(memory, aligned - start);
    if (const std::uintptr_t tail = start + reserved - (aligned + LargeBytes))
        munmap(reinterpret_cast<void *>(aligned + LargeBytes), tail);
    auto *chunk = reinterpret_cast<void *>(aligned);
    // Only a hint: without large pages the chunk is small pages as any other.
    madvise(chunk, LargeBytes, MADV_HUGEPAGE);
    return new (chunk) PackedTexts::Chunk{1, true};
}

void hold(PackedTexts::Chunk *chunk)
{
    chunk->holders.fetch_add(1, std::memory_order_relaxed);
}

void letGo(PackedTexts::Chunk *chunk)
{
    if (chunk && chunk->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const bool mapped = chunk->mapped;
        chunk->~Chunk();
        if (mapped)
            munmap(chunk, LargeBytes);
        else
            std::free(chunk);
    }
}

size_t sizeOf(std::span<const QByteArrayView> texts, size_t *width)
{
    Q_ASSERT(texts.size() <= 0xFF);
    size_t size = 0;
    for (const QByteArrayView t : texts)
        size += size_t(t.size());
    *width = size <= ShortTexts ? 2 : 4;
    // An empty row still has its ends, all nought.
    return Head + *width * texts.size() + size;
}

} // namespace

PackedTexts::Arena::~Arena()
{
    letGo(m_chunk);
}

char *PackedTexts::Arena::take(size_t size)
{
    if (size > ChunkBytes / 4)
        return nullptr;
    if (!m_chunk || m_used + size > m_size) {
        const bool large = m_chunks >= SmallChunks;
        letGo(std::exchange(m_chunk, large ? newLargeChunk() : newChunk(ChunkBytes)));
        m_size = large ? LargeBytes - sizeof(Chunk) : ChunkBytes;
        m_used = 0;
        ++m_chunks;
    }
    char *at = bytesOf(m_chunk) + m_used;
    m_used += size;
    hold(m_chunk);
    return at;
}

PackedTexts::PackedTexts(std::span<const QByteArrayView> texts, Arena &arena)
{
    size_t width = 0;
    const size_t size = sizeOf(texts, &width);
    if (char *at = arena.take(size)) {
        pack(texts, at, arena.m_chunk, width);
        return;
    }
    Chunk *own = newChunk(size);
    pack(texts, bytesOf(own), own, width);
}

void PackedTexts::pack(std::span<const QByteArrayView> texts, char *to, Chunk *chunk, size_t width)
{
    m_packed = to;
    std::memcpy(m_packed, &chunk, sizeof chunk);
    m_packed[sizeof chunk] = char(width);
    m_packed[sizeof chunk + 1] = char(quint8(texts.size()));
    char *end = m_packed + Head;
    char *text = end + width * texts.size();
    quint32 at = 0;
    for (const QByteArrayView t : texts) {
        if (!t.isEmpty())
            std::memcpy(text, t.data(), size_t(t.size()));
        text += t.size();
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
    : m_packed(other.m_packed)
{
    // The texts never change: a copy shares them.
    if (m_packed)
        hold(chunk());
}

PackedTexts::~PackedTexts()
{
    if (m_packed)
        letGo(chunk());
}

PackedTexts::Chunk *PackedTexts::chunk() const
{
    Chunk *c = nullptr;
    std::memcpy(&c, m_packed, sizeof c);
    return c;
}

int PackedTexts::count() const
{
    return m_packed ? int(quint8(m_packed[sizeof(Chunk *) + 1])) : 0;
}

quint32 PackedTexts::endOf(int at) const
{
    const char *ends = m_packed + Head;
    if (m_packed[sizeof(Chunk *)] == 2) {
        quint16 end = 0;
        std::memcpy(&end, ends + 2 * at, 2);
        return end;
    }
    quint32 end = 0;
    std::memcpy(&end, ends + 4 * at, 4);
    return end;
}

QString PackedTexts::text(int at) const
{
    if (at < 0 || at >= count())
        return {};
    const quint32 from = at == 0 ? 0 : endOf(at - 1);
    const char *texts = m_packed + Head + size_t(m_packed[sizeof(Chunk *)]) * size_t(count());
    return QString::fromUtf8(texts + from, qsizetype(endOf(at) - from));
}
