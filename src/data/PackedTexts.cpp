#include "data/PackedTexts.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>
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
    // What its rows point into besides (Arena::keep).
    std::shared_ptr<const void> keeps{};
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
// A ByKey's room for one thread's rows: a large chunk holds a hundred and twenty-eight.
constexpr size_t RoomBytes = ChunkBytes / 4;
// A ByKey's places, at most (8 MB while a read runs): a million cards' codes.
constexpr qint64 MaxKeys = qint64(1) << 20;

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

PackedTexts::Chunk *PackedTexts::Arena::own(Chunk *chunk) const
{
    chunk->keeps = m_keeps;
    return chunk;
}

char *PackedTexts::Arena::take(size_t size)
{
    if (size > ChunkBytes / 4)
        return nullptr;
    if (!m_chunk || m_used + size > m_size) {
        const bool large = m_chunks >= SmallChunks;
        letGo(std::exchange(m_chunk, own(large ? newLargeChunk() : newChunk(ChunkBytes))));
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
    Chunk *own = arena.own(newChunk(size));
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

int PackedTexts::countIn(const char *packed)
{
    return packed ? int(quint8(packed[sizeof(Chunk *) + 1])) : 0;
}

quint32 PackedTexts::endIn(const char *packed, int at)
{
    const char *ends = packed + Head;
    if (packed[sizeof(Chunk *)] == 2) {
        quint16 end = 0;
        std::memcpy(&end, ends + 2 * at, 2);
        return end;
    }
    quint32 end = 0;
    std::memcpy(&end, ends + 4 * at, 4);
    return end;
}

QByteArrayView PackedTexts::bytesIn(const char *packed, int at)
{
    const quint32 from = at == 0 ? 0 : endIn(packed, at - 1);
    const char *texts = packed + Head + size_t(packed[sizeof(Chunk *)]) * size_t(countIn(packed));
    return {texts + from, qsizetype(endIn(packed, at) - from)};
}

QString PackedTexts::textIn(const char *packed, int at)
{
    if (at < 0 || at >= countIn(packed))
        return {};
    const QByteArrayView b = bytesIn(packed, at);
    return QString::fromUtf8(b.data(), b.size());
}

bool PackedTexts::holdsIn(const char *packed, std::span<const QByteArrayView> texts)
{
    if (!packed || countIn(packed) != qsizetype(texts.size()))
        return false;
    for (size_t at = 0; at < texts.size(); ++at) {
        if (bytesIn(packed, int(at)) != texts[at])
            return false;
    }
    return true;
}

int PackedTexts::count() const
{
    return countIn(m_packed);
}

QString PackedTexts::text(int at) const
{
    return textIn(m_packed, at);
}

QByteArrayView PackedTexts::bytes(int at) const
{
    return at >= 0 && at < count() ? bytesIn(m_packed, at) : QByteArrayView();
}

PackedTexts PackedTexts::Recent::take(std::span<const QByteArrayView> texts, Arena &arena)
{
    size_t hash = texts.size();
    for (const QByteArrayView t : texts)
        hash = qHashBits(t.data(), size_t(t.size()), hash);
    PackedTexts &slot = m_slots[hash % m_slots.size()];
    if (!holdsIn(slot.m_packed, texts))
        slot = PackedTexts(texts, arena);
    return slot;
}

PackedTexts::ByKey::ByKey(qint64 highest)
    : m_keys(std::clamp<qint64>(highest, -1, MaxKeys - 1) + 1)
    // Zeroed by the system as the readers first touch each page, not here before the read.
    , m_packed(static_cast<char **>(std::calloc(size_t(m_keys) + 1, sizeof(char *))))
{
    if (!m_packed)
        throw std::bad_alloc();
}

PackedTexts::ByKey::~ByKey()
{
    for (Chunk *chunk : m_rooms)
        letGo(chunk);
}

char *PackedTexts::ByKey::pack(std::span<const QByteArrayView> texts, Room &room)
{
    size_t width = 0;
    const size_t size = sizeOf(texts, &width);
    if (size > room.m_left) {
        const std::lock_guard lock(m_taking);
        if (size > RoomBytes) {
            m_long.push_back(PackedTexts(texts, m_arena));
            return m_long.back().m_packed;
        }
        room.m_at = m_arena.take(RoomBytes);
        room.m_left = RoomBytes;
        room.m_chunk = m_arena.m_chunk;
        m_rooms.push_back(room.m_chunk);
    }
    PackedTexts packed;
    packed.pack(texts, room.m_at, room.m_chunk, width);
    room.m_at += size;
    room.m_left -= size;
    // The room's hold keeps the row.
    return std::exchange(packed.m_packed, nullptr);
}

const char *PackedTexts::ByKey::take(qint64 key, std::span<const QByteArrayView> texts, Room &room)
{
    std::array<QByteArrayView, MaxTexts + 1> keyed;
    Q_ASSERT(texts.size() <= MaxTexts);
    keyed[0] = asBytes(key);
    std::copy(texts.begin(), texts.end(), keyed.begin() + 1);
    const std::span<const QByteArrayView> row(keyed.data(), texts.size() + 1);

    if (key < 0 || key >= m_keys)
        return pack(row, room);
    const std::atomic_ref<char *> slot(m_packed.get()[key]);
    // A row once set stays while the read runs: other threads may be reading it.
    char *found = slot.load(std::memory_order_acquire);
    if (!found) {
        char *made = pack(row, room);
        if (slot.compare_exchange_strong(found, made, std::memory_order_acq_rel))
            return made;
    }
    return holdsIn(found, row) ? found : pack(row, room);
}

qint64 PackedTexts::ByKey::keyOf(const char *packed)
{
    return numberIn<qint64>(countIn(packed) > 0 ? bytesIn(packed, 0) : QByteArrayView());
}

QString PackedTexts::ByKey::textOf(const char *packed, int at)
{
    return textIn(packed, at + 1);
}
