#pragma once

// The vector blend, written once over a set of register operations (Sse2, Avx2). Included
// only by the translation units that compile it for one instruction set each; everything here
// has internal linkage, so no copy built for one set is ever used by another.

#include "graphics/Color32.h"

#include <cstdint>

namespace graphics {
namespace {

// x / 255 rounded, per 16-bit lane, for x <= 65025: floor((x + 127) / 255), the division
// done as a multiply by 0x8081 / 2^23, which is exact for every 16-bit value.
template <class V>
inline typename V::Reg Div255x16(typename V::Reg x)
{
    x = V::Add16(x, V::Set16(127));
    return V::template Srli16<7>(V::Mulhi16(x, V::Set16(0x8081)));
}

// BlendPixel for a register of pixels, in the same two-channels-per-word layout: blue and red
// in the 16-bit lanes of one register, green and alpha in another. `weight` holds each
// pixel's weight in both 16-bit lanes of its word.
template <class V>
inline typename V::Reg BlendPixels(typename V::Reg s, typename V::Reg d, typename V::Reg weight)
{
    using Reg = typename V::Reg;
    const Reg lowBytes = V::Set32(0x00FF00FF);
    const Reg inv = V::Sub16(lowBytes, weight);
    Reg rb = V::Add16(V::Mullo16(V::And(s, lowBytes), weight), V::Mullo16(V::And(d, lowBytes), inv));
    const Reg sga = V::Or(V::template Srli16<8>(s), V::Set32(0x00FF0000)); // source alpha counts as 255
    Reg ga = V::Add16(V::Mullo16(sga, weight), V::Mullo16(V::template Srli16<8>(d), inv));
    rb = Div255x16<V>(rb);
    ga = V::template Slli16<8>(Div255x16<V>(ga));
    return V::Or(rb, ga);
}

// Blends whole registers of pixels of src over dst; returns how many pixels it did.
template <class V>
inline int BlendRowKernel(TColor32* dst, const TColor32* src, int n, uint32_t masterAlpha)
{
    using Reg = typename V::Reg;
    const Reg opaque = V::Set32(0x00FF00FF);
    const Reg master = V::Set16(static_cast<uint16_t>(masterAlpha));
    int i = 0;
    for (; i + V::kPixels <= n; i += V::kPixels) {
        const Reg s = V::Load(src + i);
        Reg weight = V::AlphaToBothLanes(V::template Srli16<8>(s));
        if (masterAlpha != 255)
            weight = Div255x16<V>(V::Mullo16(weight, master));
        if (V::AllEqual32(weight, opaque)) {
            V::Store(dst + i, s);
            continue;
        }
        if (V::AllEqual32(weight, V::Set32(0)))
            continue;
        V::Store(dst + i, BlendPixels<V>(s, V::Load(dst + i), weight));
    }
    return i;
}

// dst := src blended over below (each pixel by its alpha), for whole registers of pixels;
// returns how many pixels it did. One pass instead of copying below into dst and blending src
// over it.
template <class V>
inline int BlendOverKernel(TColor32* dst, const TColor32* src, const TColor32* below, int n)
{
    using Reg = typename V::Reg;
    const Reg opaque = V::Set32(0x00FF00FF);
    int i = 0;
    for (; i + V::kPixels <= n; i += V::kPixels) {
        const Reg s = V::Load(src + i);
        const Reg weight = V::AlphaToBothLanes(V::template Srli16<8>(s));
        if (V::AllEqual32(weight, opaque))
            V::Store(dst + i, s);
        else if (V::AllEqual32(weight, V::Set32(0)))
            V::Store(dst + i, V::Load(below + i));
        else
            V::Store(dst + i, BlendPixels<V>(s, V::Load(below + i), weight));
    }
    return i;
}

// Blends one colour with a fixed weight over whole registers of dst; returns how many pixels
// it did.
template <class V>
inline int BlendColorKernel(TColor32* dst, int n, TColor32 color, uint32_t weight)
{
    using Reg = typename V::Reg;
    const Reg s = V::Set32(color);
    const Reg w = V::Set16(static_cast<uint16_t>(weight));
    int i = 0;
    for (; i + V::kPixels <= n; i += V::kPixels)
        V::Store(dst + i, BlendPixels<V>(s, V::Load(dst + i), w));
    return i;
}

} // namespace
} // namespace graphics
