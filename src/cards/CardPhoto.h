#pragma once

#include <QByteArray>
#include <QImage>

// A card's photo as the database keeps it: every byte of the picture file widened to one
// 16-bit little-endian unit through the Greek 8-bit code page (Windows-1253), so the column
// holds twice as many bytes as the file. Pictures are decoded in memory, never through a
// scratch file.
namespace CardPhoto {

// The stored form of a picture file.
[[nodiscard]] QByteArray toStored(const QByteArray &file);
// The picture file back from its stored form; empty when the bytes are not in that form
// (odd length, or a unit the code page cannot give).
[[nodiscard]] QByteArray toFile(const QByteArray &stored);
// The picture of a stored photo; a null image for an empty or unreadable one. Bytes that
// are not in the widened form are tried as a picture file as they stand.
[[nodiscard]] QImage image(const QByteArray &stored);

} // namespace CardPhoto
