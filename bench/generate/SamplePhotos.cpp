/*
 * Draws count small head-and-shoulders pictures from one Mersenne Twister seeded with seed, so the
 * same seed always draws the same pictures. Each picture continues the same random stream, so the
 * pictures differ from one another. Each picture is encoded into a byte array, as JPEG when a JPEG
 * writer is available and as PNG otherwise.
 */
#include "SamplePhotos.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <random>

namespace SamplePhotos {

namespace {

constexpr int kWidth = 72;
constexpr int kHeight = 90;

// The colours are drawn in a fixed order, so reordering these draws changes every picture made
// from a given seed.
QImage portrait(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> channel(40, 230);
    const QColor background(channel(rng), channel(rng), channel(rng));
    const QColor skin = QColor::fromHsv(std::uniform_int_distribution<int>(18, 32)(rng),
                                        std::uniform_int_distribution<int>(60, 140)(rng),
                                        std::uniform_int_distribution<int>(150, 240)(rng));
    const QColor hair = QColor::fromHsv(std::uniform_int_distribution<int>(15, 40)(rng), 120,
                                        std::uniform_int_distribution<int>(20, 140)(rng));
    const QColor clothes(channel(rng), channel(rng), channel(rng));

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const double cx = kWidth / 2.0;
    // The head is centred at 40% of the height (y 36) with a radius of 22% of the width (about
    // 15.8 px).
    const double headY = kHeight * 0.40;
    const double headR = kWidth * 0.22;
    for (int y = 0; y < kHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const double dx = x - cx;
            // Dividing by 1.2 stretches the head into an ellipse 1.2 times taller than it is wide.
            const double hy = (y - headY) / 1.2;
            // This ellipse is centred on the bottom edge, with half-axes of about 30.5 px across
            // and 31.2 px up.
            const double shoulders = (dx * dx) / (kWidth * kWidth * 0.18) +
                                     ((y - kHeight) * (y - kHeight)) / (kHeight * kHeight * 0.12);
            // The background darkens towards the bottom, from factor 100 at the top to 129 at y
            // 89.
            QColor c = background.darker(100 + y / 3);
            if (shoulders < 1.0)
                c = clothes;
            if (dx * dx + hy * hy < headR * headR)
                c = (y < headY - headR * 0.55) ? hair : skin;
            line[x] = c.rgb();
        }
    }
    return image;
}

} // namespace

QList<QByteArray> make(int count, quint32 seed)
{
    std::mt19937 rng(seed);
    const QByteArray format = QImageWriter::supportedImageFormats().contains("jpeg")
                                  ? QByteArrayLiteral("JPEG")
                                  : QByteArrayLiteral("PNG");
    QList<QByteArray> photos;
    for (int i = 0; i < count; ++i) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        portrait(rng).save(&buffer, format.constData(), 85);
        photos << bytes;
    }
    return photos;
}

} // namespace SamplePhotos
