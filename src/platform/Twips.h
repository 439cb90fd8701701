#pragma once

#include <QRect>

// Layout lengths are kept in twips: 1440 per inch, 15 per screen pixel.
namespace Twips {

constexpr int perInch = 1440;
constexpr int perPixel = 15;

[[nodiscard]] constexpr int toPx(int twips)
{
    return (twips + (twips >= 0 ? 7 : -7)) / perPixel;
}
[[nodiscard]] constexpr int fromPx(int px)
{
    return px * perPixel;
}
[[nodiscard]] inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPx(left), toPx(top), toPx(width), toPx(height));
}

} // namespace Twips
