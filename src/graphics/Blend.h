#pragma once

#include "graphics/Color32.h"

#include <cstdint>

namespace graphics {

// x / 255 rounded to nearest, exact for 0 <= x <= 65025 + 255.
constexpr uint32_t Div255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Source over, the one blend of the program: every colour channel moves from the destination
// towards the source by weight / 255, and the alpha channel becomes
// weight + dst alpha * (255 - weight) / 255, so an opaque destination stays opaque. Works on
// two channels per 32-bit word; each 16-bit lane holds at most 65025 + 128, so lanes never
// carry into each other. The vector row routines compute exactly the same values.
constexpr TColor32 BlendPixel(TColor32 src, TColor32 dst, uint32_t weight)
{
    const uint32_t s = src | 0xFF000000u;
    const uint32_t inv = 255 - weight;
    uint32_t rb = (s & 0x00FF00FFu) * weight + (dst & 0x00FF00FFu) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((s >> 8) & 0x00FF00FFu) * weight + ((dst >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// The weight a source pixel blends with: its alpha scaled by the master alpha.
constexpr uint32_t BlendWeight(TColor32 src, uint32_t masterAlpha)
{
    return masterAlpha == 255 ? AlphaOf(src) : Div255(AlphaOf(src) * masterAlpha);
}

// dst[i] := BlendPixel(src[i], dst[i], BlendWeight(src[i], masterAlpha)) for n pixels.
void BlendRow(TColor32* dst, const TColor32* src, int n, uint32_t masterAlpha);
// dst[i] := below[i] with src[i] blended over it as BlendRow does (master alpha 255), for n
// pixels; dst may be below.
void BlendOverRow(TColor32* dst, const TColor32* src, const TColor32* below, int n);
// dst[i] := BlendPixel(color, dst[i], weight) for n pixels.
void BlendColorRow(TColor32* dst, int n, TColor32 color, uint32_t weight);
// One blend of BlendPixelsAt: dst[at] := BlendPixel(src, dst[at], weight) if from <= at < to.
inline void BlendPixelAt(TColor32* dst, uint32_t at, TColor32 src, uint32_t weight, uint32_t from, uint32_t to)
{
    if (at >= from && at < to)
        dst[at] = BlendPixel(src, dst[at], weight);
}

// dst[at[i]] := BlendPixel(src[i], dst[at[i]], weight[i]) for i = 0 to n - 1 in turn, where
// from <= at[i] < to (below 2^31): the blends of one pixel in their order, those of different
// pixels at once where they can be.
void BlendPixelsAt(TColor32* dst, const uint32_t* at, const TColor32* src, const uint32_t* weight, int n,
                   uint32_t from, uint32_t to);

} // namespace graphics
