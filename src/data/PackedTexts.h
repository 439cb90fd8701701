#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

// A long list's row texts in one place: a hundred thousand rows stay a few tens of megabytes
// and are read without a value or an allocation a column. It holds where each text ends (two
// bytes each, or four once the texts come to 64 KiB), then the texts end to end as the file holds
// them (UTF-8); a text is made only when its cell shows. The rows of one read are packed one
// after another into shared chunks (Arena), so a row costs no allocation of its own, a long read's
// in large pages of memory; each row keeps its chunk while it lives, and a copy shares it.
// Texts that repeat down a read are packed once and shared by the rows that hold them (Recent,
// ByKey). Examples: ContactsStore::Contact, JournalStore::Movement.
class PackedTexts
{
public:
    struct Chunk;

    // Where the rows of one read are packed; the rows outlive it.
    class Arena
    {
    public:
        Arena() = default;
        ~Arena();
        Arena(const Arena &) = delete;
        Arena &operator=(const Arena &) = delete;

        // Every chunk taken from now on keeps `owner` alive while a row packed in it lives.
        void keep(std::shared_ptr<const void> owner) { m_keeps = std::move(owner); }

    private:
        friend class PackedTexts;
        [[nodiscard]] char *take(size_t size);
        [[nodiscard]] Chunk *own(Chunk *chunk) const;

        std::shared_ptr<const void> m_keeps;
        Chunk *m_chunk = nullptr;
        // The bytes of the chunk taken, and its room.
        size_t m_used = 0;
        size_t m_size = 0;
        // The chunks taken so far: a long read's later ones are large.
        int m_chunks = 0;
    };

    class Recent;
    class ByKey;

    PackedTexts() = default;
    // A row packed after the arena's last (a long one in a chunk of its own).
    PackedTexts(std::span<const QByteArrayView> texts, Arena &arena);
    PackedTexts(const PackedTexts &other);
    PackedTexts(PackedTexts &&other) noexcept
        : m_packed(std::exchange(other.m_packed, nullptr))
    {
    }
    PackedTexts &operator=(PackedTexts other) noexcept
    {
        std::swap(m_packed, other.m_packed);
        return *this;
    }
    ~PackedTexts();

    // The text at that place; empty past those held.
    [[nodiscard]] QString text(int at) const;
    // Its bytes as packed; empty past those held.
    [[nodiscard]] QByteArrayView bytes(int at) const;
    [[nodiscard]] int count() const;

    // A number kept among a row's texts as its own bytes, and read back (0 from bytes of another
    // size).
    template<typename Number> [[nodiscard]] static QByteArrayView asBytes(const Number &number)
    {
        return {reinterpret_cast<const char *>(&number), qsizetype(sizeof number)};
    }
    template<typename Number> [[nodiscard]] static Number numberIn(QByteArrayView bytes)
    {
        Number number{};
        if (bytes.size() == qsizetype(sizeof number))
            std::memcpy(&number, bytes.data(), sizeof number);
        return number;
    }

private:
    // The same of a packed row, read in place, and whether its texts are these, byte for byte.
    [[nodiscard]] static QString textIn(const char *packed, int at);
    [[nodiscard]] static int countIn(const char *packed);
    [[nodiscard]] static bool holdsIn(const char *packed, std::span<const QByteArrayView> texts);
    [[nodiscard]] static QByteArrayView bytesIn(const char *packed, int at);
    [[nodiscard]] static quint32 endIn(const char *packed, int at);

    void pack(std::span<const QByteArrayView> texts, char *to, Chunk *chunk, size_t width);
    [[nodiscard]] Chunk *chunk() const;

    // The row: its chunk, a byte for the ends' width and one for their count, the ends, the
    // texts.
    char *m_packed = nullptr;
};

// Moved as bytes within a block of rows.
Q_DECLARE_TYPEINFO(PackedTexts, Q_RELOCATABLE_TYPE);

// The texts that rows read one after another repeat (a date with a reason), packed once for
// them: the last texts met at each of a thousand places, by their hash. Texts that never
// repeat are packed for each row, as without it, and it holds no more. One thread's.
class PackedTexts::Recent
{
public:
    [[nodiscard]] PackedTexts take(std::span<const QByteArrayView> texts, Arena &arena);

private:
    std::array<PackedTexts, 1024> m_slots{};
};

// Texts that belong to a key (a card's names, by its code), packed once with the key for all the
// rows of it that the threads of one read meet, whatever their order, and kept by it: a row holds
// the place of its key and texts, and keeps the ByKey alive through its own arena's chunk
// (Arena::keep). Keys are looked up without a lock, by place, 0 up to the highest given (a
// file's card codes, up to a million); one past it is packed apart. The texts are compared too: a
// part read from a later state of the file may find them changed, and its rows get their own.
class PackedTexts::ByKey
{
public:
    // One thread's room in the ByKey's chunks: threads packing keys new to the read take a lock
    // only when their room is full.
    class Room
    {
        friend class ByKey;
        char *m_at = nullptr;
        size_t m_left = 0;
        Chunk *m_chunk = nullptr;
    };

    explicit ByKey(qint64 highest);
    ~ByKey();
    ByKey(const ByKey &) = delete;
    ByKey &operator=(const ByKey &) = delete;

    static constexpr size_t MaxTexts = 7;
    // The key's texts (up to MaxTexts), packed in the room when new; valid while the ByKey
    // lives.
    [[nodiscard]] const char *take(qint64 key, std::span<const QByteArrayView> texts, Room &room);
    // The key of a packed row taken so, and its text at that place.
    [[nodiscard]] static qint64 keyOf(const char *packed);
    [[nodiscard]] static QString textOf(const char *packed, int at);

private:
    [[nodiscard]] char *pack(std::span<const QByteArrayView> texts, Room &room);

    qint64 m_keys;
    // Each key's packed row, set once (through std::atomic_ref).
    struct Free
    {
        void operator()(char **places) const { std::free(places); }
    };
    std::unique_ptr<char *, Free> m_packed;
    // Where the rows are packed: the rooms, each holding its chunk until the ByKey goes, and a
    // row too long for a room in a chunk of its own.
    std::mutex m_taking;
    Arena m_arena;
    std::vector<Chunk *> m_rooms;
    std::vector<PackedTexts> m_long;
};
