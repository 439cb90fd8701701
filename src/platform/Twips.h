#pragma once

#include <QRect>

// Layout lengths are kept in twips: 1440 per inch, 15 per screen pixel.
namespace Twips {

constexpr int perInch = 1440;
constexpr int perPixel = 15;

// Lengths come from the settings file too, so any int must convert without overflow.
[[nodiscard]] constexpr int toPx(int twips)
{
    return static_cast<int>((static_cast<long long>(twips) + (twips >= 0 ? 7 : -7)) / perPixel);
}
[[nodiscard]] constexpr int fromPx(int px)
{
    constexpr long long most = 2147483647LL;
    const long long twips = static_cast<long long>(px) * perPixel;
    return static_cast<int>(twips > most ? most : (twips < -most ? -most : twips));
}
[[nodiscard]] inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPx(left), toPx(top), toPx(width), toPx(height));
}

} // namespace Twips
