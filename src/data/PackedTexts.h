#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <span>
#include <utility>

// A long list's row texts in one place: a hundred thousand rows stay a few tens of megabytes
// and are read without a value or an allocation a column. It holds where each text ends (two
// bytes each, or four once the texts come to 64 KiB), then the texts end to end as the file holds
// them (UTF-8); a text is made only when its cell shows. The rows of one read are packed one
// after another into shared chunks (Arena), so a row costs no allocation of its own, a long read's
// in large pages of memory; each row keeps its chunk while it lives, and a copy shares it.
// Examples: ContactsStore::Contact, DatesListStore::Listed.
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

    private:
        friend class PackedTexts;
        [[nodiscard]] char *take(size_t size);

        Chunk *m_chunk = nullptr;
        // The bytes of the chunk taken, and its room.
        size_t m_used = 0;
        size_t m_size = 0;
        // The chunks taken so far: a long read's later ones are large.
        int m_chunks = 0;
    };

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
    [[nodiscard]] int count() const;

private:
    void pack(std::span<const QByteArrayView> texts, char *to, Chunk *chunk, size_t width);
    [[nodiscard]] quint32 endOf(int at) const;
    [[nodiscard]] Chunk *chunk() const;

    // The row: its chunk, a byte for the ends' width and one for their count, the ends, the
    // texts.
    char *m_packed = nullptr;
};

// Moved as bytes within a block of rows.
Q_DECLARE_TYPEINFO(PackedTexts, Q_RELOCATABLE_TYPE);
