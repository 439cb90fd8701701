#include "transfer/VCard.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<VCard> cards = VCard::parseAll(
        QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    // What we read, we can write and read again, with the same values.
    for (const VCard &card : cards) {
        const auto again = VCard::parse(card.write());
        if (!again || !again->sameMapped(card))
            __builtin_trap();
    }
    return 0;
}
