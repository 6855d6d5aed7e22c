#include "graphics/QuarterTurn.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace graphics {

void CopyRotated(const TColor32* source, int width, int height, int quarterTurns, TColor32* dest)
{
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    switch (quarterTurns & 3) {
    case 0:
        std::memcpy(dest, source, w * h * sizeof(TColor32));
        return;
    case 2:
        std::reverse_copy(source, source + w * h, dest);
        return;
    default:
        break;
    }
    const bool clockwise = (quarterTurns & 3) == 1;
    // Clockwise (x, y) goes to (h - 1 - y, x), counter-clockwise to (y, w - 1 - x).
    const auto at = [&](size_t x, size_t y) -> TColor32& {
        return clockwise ? dest[x * h + (h - 1 - y)] : dest[(w - 1 - x) * h + y];
    };
    size_t y = 0;
#if defined(__SSE2__)
    // Blocks of 4 x 4 pixels are transposed in registers and written as four rows of the
    // turned image.
    for (; y + 4 <= h; y += 4) {
        const TColor32* r = source + y * w;
        size_t x = 0;
        for (; x + 4 <= w; x += 4) {
            const auto load = [&](size_t k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + k * w + x)); };
            const __m128i a = load(0), b = load(1), c = load(2), d = load(3);
            const __m128i ab0 = _mm_unpacklo_epi32(a, b), ab1 = _mm_unpackhi_epi32(a, b);
            const __m128i cd0 = _mm_unpacklo_epi32(c, d), cd1 = _mm_unpackhi_epi32(c, d);
            // Column k of the block, rows y .. y + 3.
            __m128i column[4] = {_mm_unpacklo_epi64(ab0, cd0), _mm_unpackhi_epi64(ab0, cd0),
                                 _mm_unpacklo_epi64(ab1, cd1), _mm_unpackhi_epi64(ab1, cd1)};
            for (size_t k = 0; k < 4; ++k) {
                if (clockwise) {
                    // Row x + k of the turned image holds the column bottom-up.
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(&at(x + k, y + 3)),
                                     _mm_shuffle_epi32(column[k], _MM_SHUFFLE(0, 1, 2, 3)));
                } else {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(&at(x + k, y)), column[k]);
                }
            }
        }
        for (; x < w; ++x)
            for (size_t k = 0; k < 4; ++k)
                at(x, y + k) = r[k * w + x];
    }
#endif
    for (; y < h; ++y)
        for (size_t x = 0; x < w; ++x)
            at(x, y) = source[y * w + x];
}

} // namespace graphics
