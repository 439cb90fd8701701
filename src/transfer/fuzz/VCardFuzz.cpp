#include "transfer/VCard.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto card = VCard::parse(
        QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    // What we read, we can write and read again.
    if (card)
        (void)VCard::parse(card->write());
    return 0;
}
