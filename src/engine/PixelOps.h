#pragma once

#include "graphics/Bitmap32.h"
#include "graphics/Color32.h"

#include <cstdint>

namespace engine {

// x / 255 rounded to nearest, for 0 <= x <= 65280.
constexpr uint32_t Div255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Black of alpha a composited over the pixel; the result is opaque.
constexpr graphics::TColor32 Darken(graphics::TColor32 c, uint32_t a)
{
    const uint32_t keep = 255 - a;
    return 0xFF000000u | (Div255(((c >> 16) & 0xFF) * keep) << 16) | (Div255(((c >> 8) & 0xFF) * keep) << 8) |
           Div255((c & 0xFF) * keep);
}

// White of alpha a composited over the pixel; the result is opaque.
constexpr graphics::TColor32 Lighten(graphics::TColor32 c, uint32_t a)
{
    const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return 0xFF000000u | ((r + Div255((255 - r) * a)) << 16) | ((g + Div255((255 - g) * a)) << 8) |
           (b + Div255((255 - b) * a));
}

// Colour (its RGB) with alpha a composited over the pixel; the pixel's alpha becomes
// a + alpha x (255 - a) / 255, so an opaque pixel stays opaque.
constexpr graphics::TColor32 Over(graphics::TColor32 color, uint32_t a, graphics::TColor32 c)
{
    const uint32_t keep = 255 - a;
    const auto mix = [&](int shift) {
        return Div255(((color >> shift) & 0xFF) * a + ((c >> shift) & 0xFF) * keep) << shift;
    };
    return ((a + Div255((c >> 24) * keep)) << 24) | mix(16) | mix(8) | mix(0);
}

// Copies a width x height pixel buffer turned by quarterTurns x 90 degrees clockwise into
// dest; for odd turns dest is height pixels wide and width pixels high.
void CopyRotated(const graphics::TColor32* source, int width, int height, int quarterTurns,
                 graphics::TColor32* dest);

// Resamples the whole of source into target at target's size with a linear (tent) filter,
// widened when shrinking so that every source pixel counts.
void StretchLinear(const graphics::TBitmap32& source, graphics::TBitmap32& target);

} // namespace engine
