#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <span>
#include <utility>

// A long list's row texts in one allocation: a hundred thousand rows stay a few tens of megabytes
// and are read without a value or an allocation a column. It holds where each text ends (two
// bytes each, or four once the texts come to 64 KiB), then the texts end to end as the file holds
// them (UTF-8); a text is made only when its cell shows. Examples: ContactsStore::Contact,
// DatesListStore::Listed.
class PackedTexts
{
public:
    PackedTexts() = default;
    explicit PackedTexts(std::span<const QByteArrayView> texts);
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
    [[nodiscard]] quint32 endOf(int at) const;
    [[nodiscard]] size_t packedSize() const;

    char *m_packed = nullptr;
};

// Moved as bytes within a block of rows.
Q_DECLARE_TYPEINFO(PackedTexts, Q_RELOCATABLE_TYPE);
