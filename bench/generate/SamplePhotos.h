#pragma once

#include <QByteArray>
#include <QList>

// Small portrait-like JPEG pictures (a head and shoulders on a coloured background), made
// once and reused, so that some cards and movements carry a real picture file.
namespace SamplePhotos {

// count different pictures, each the bytes of a JPEG file (PNG when no JPEG writer exists).
[[nodiscard]] QList<QByteArray> make(int count, quint32 seed);

} // namespace SamplePhotos
