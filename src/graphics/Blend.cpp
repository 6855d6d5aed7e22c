#include "graphics/Blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace graphics {

#if defined(__SSE2__)
namespace {

// x / 255 rounded, per 16-bit lane, for x <= 65025: floor((x + 127) / 255), the division
// done as a multiply by 0x8081 / 2^23, which is exact for every 16-bit value.
inline __m128i Div255x16(__m128i x)
{
    x = _mm_add_epi16(x, _mm_set1_epi16(127));
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// BlendPixel for four pixels, in the same two-channels-per-word layout: blue and red in the
// 16-bit lanes of one register, green and alpha in another. `weight` holds each pixel's
// weight in both 16-bit lanes of its word.
inline __m128i Blend4(__m128i s, __m128i d, __m128i weight)
{
    const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
    const __m128i inv = _mm_sub_epi16(lowBytes, weight);
    __m128i rb = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(s, lowBytes), weight),
                               _mm_mullo_epi16(_mm_and_si128(d, lowBytes), inv));
    const __m128i sga = _mm_or_si128(_mm_srli_epi16(s, 8), _mm_set1_epi32(0x00FF0000)); // alpha 255
    __m128i ga = _mm_add_epi16(_mm_mullo_epi16(sga, weight), _mm_mullo_epi16(_mm_srli_epi16(d, 8), inv));
    rb = Div255x16(rb);
    ga = _mm_slli_epi16(Div255x16(ga), 8);
    return _mm_or_si128(rb, ga);
}

} // namespace
#endif

void BlendRow(TColor32* dst, const TColor32* src, int n, uint32_t masterAlpha)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(0x00FF00FF);
    const __m128i master = _mm_set1_epi16(static_cast<short>(masterAlpha));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Each pixel's alpha into both 16-bit lanes of its word.
        const __m128i ga = _mm_srli_epi16(s, 8);
        __m128i weight = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ga, 0xF5), 0xF5);
        if (masterAlpha != 255)
            weight = Div255x16(_mm_mullo_epi16(weight, master));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(weight, opaque)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(weight, _mm_setzero_si128())) == 0xFFFF)
            continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Blend4(s, d, weight));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t weight = BlendWeight(src[i], masterAlpha);
        if (weight == 255)
            dst[i] = src[i];
        else if (weight != 0)
            dst[i] = BlendPixel(src[i], dst[i], weight);
    }
}

void BlendColorRow(TColor32* dst, int n, TColor32 color, uint32_t weight)
{
    if (weight == 0)
        return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i s = _mm_set1_epi32(static_cast<int>(color));
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Blend4(s, d, w));
    }
#endif
    for (; i < n; ++i)
        dst[i] = BlendPixel(color, dst[i], weight);
}

} // namespace graphics
