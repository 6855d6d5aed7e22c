#include "engine/PixelOps.h"

#include "graphics/Resampler.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

using graphics::TColor32;

namespace {

// Source position of each target index (pixel centres aligned), split into the left neighbour
// and an 8-bit weight of the right one; edges repeat. pair holds both weights as 16-bit
// halves: 256 - weight, then weight.
struct TTaps {
    std::vector<int> first;
    std::vector<uint32_t> weight;
    std::vector<uint32_t> pair;
};

TTaps Taps(int sourceSize, int targetSize)
{
    TTaps taps;
    taps.first.resize(static_cast<size_t>(targetSize));
    taps.weight.resize(static_cast<size_t>(targetSize));
    taps.pair.resize(static_cast<size_t>(targetSize));
    const double scale = double(sourceSize) / targetSize;
    for (int i = 0; i < targetSize; ++i) {
        const double at = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(sourceSize - 1));
        const int first = std::min(static_cast<int>(at), sourceSize - 1);
        taps.first[static_cast<size_t>(i)] = first;
        const uint32_t w = first + 1 < sourceSize ? static_cast<uint32_t>((at - first) * 256 + 0.5) : 0;
        taps.weight[static_cast<size_t>(i)] = w;
        taps.pair[static_cast<size_t>(i)] = (w << 16) | (256 - w);
    }
    return taps;
}

// The four channels of a pixel in the four 16-bit lanes of a 64-bit word, and back.
inline uint64_t Spread(TColor32 c)
{
    return uint64_t(c & 0x00FF00FFu) | (uint64_t(c & 0xFF00FF00u) << 24);
}

inline TColor32 Gather(uint64_t v)
{
    return static_cast<TColor32>((v & 0x00FF00FFu) | ((v >> 24) & 0xFF00FF00u));
}

// a x (256 - w) / 256 + b x w / 256 on all four channels at once; no lane can overflow.
inline TColor32 Lerp(TColor32 a, TColor32 b, uint32_t w)
{
    return Gather(((Spread(a) * (256 - w) + Spread(b) * w) >> 8) & 0x00FF00FF00FF00FFull);
}

} // namespace

void StretchBilinear(const graphics::TBitmap32& source, graphics::TBitmap32& target)
{
    const int sw = source.Width(), sh = source.Height(), tw = target.Width(), th = target.Height();
    if (tw == 0 || th == 0)
        return;
    if (sw == 0 || sh == 0) {
        target.Clear(0);
        return;
    }
    if (2 * tw < sw || 2 * th < sh) {
        graphics::TBitmap32 filtered = source;
        filtered.SetDrawMode(graphics::TDrawMode::Opaque);
        filtered.SetResampler(graphics::TResamplerKind::Linear);
        graphics::StretchTransfer(target, target.BoundsRect(), filtered, filtered.BoundsRect());
        return;
    }
    const TTaps across = Taps(sw, tw), down = Taps(sh, th);
    // Each target row mixes two source rows that were first resampled across.
    std::vector<TColor32> upper(static_cast<size_t>(tw)), lower(static_cast<size_t>(tw));
    int upperRow = -1, lowerRow = -1;
    const auto resampleRow = [&](int y, std::vector<TColor32>& out) {
        const TColor32* in = source.ScanLine(y);
        int x = 0;
#if defined(__SSE2__)
        // Two target pixels at a time: each one's two neighbours side by side in 16-bit lanes,
        // weighed and summed by one multiply-add. The last column may have no right neighbour,
        // so it is left to the plain loop.
        const __m128i zero = _mm_setzero_si128();
        for (; x + 2 <= tw - 1; x += 2) {
            const int f0 = across.first[static_cast<size_t>(x)], f1 = across.first[static_cast<size_t>(x) + 1];
            if (f0 + 1 >= sw || f1 + 1 >= sw)
                break;
            const __m128i both = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + f0)),
                                                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + f1)));
            const __m128i p0 = _mm_unpacklo_epi8(both, zero), p1 = _mm_unpackhi_epi8(both, zero);
            const __m128i weights = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(across.pair.data() + x));
            const __m128i m0 = _mm_madd_epi16(_mm_unpacklo_epi16(p0, _mm_srli_si128(p0, 8)), _mm_shuffle_epi32(weights, 0x00));
            const __m128i m1 = _mm_madd_epi16(_mm_unpacklo_epi16(p1, _mm_srli_si128(p1, 8)), _mm_shuffle_epi32(weights, 0x55));
            const __m128i packed = _mm_packs_epi32(_mm_srli_epi32(m0, 8), _mm_srli_epi32(m1, 8));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out.data() + x), _mm_packus_epi16(packed, packed));
        }
#endif
        for (; x < tw; ++x) {
            const int f = across.first[static_cast<size_t>(x)];
            const uint32_t w = across.weight[static_cast<size_t>(x)];
            out[static_cast<size_t>(x)] = w == 0 ? in[f] : Lerp(in[f], in[f + 1], w);
        }
    };
    for (int y = 0; y < th; ++y) {
        const int f = down.first[static_cast<size_t>(y)];
        const uint32_t w = down.weight[static_cast<size_t>(y)];
        const int g = w == 0 ? f : f + 1;
        if (upperRow != f) {
            if (lowerRow == f) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                resampleRow(f, upper);
                upperRow = f;
            }
        }
        if (g != f && lowerRow != g) {
            resampleRow(g, lower);
            lowerRow = g;
        }
        TColor32* out = target.ScanLine(y);
        if (g == f) {
            std::copy(upper.begin(), upper.end(), out);
        } else {
            // Byte by byte, so that the compiler mixes whole vectors of channels.
            const auto* u = reinterpret_cast<const uint8_t*>(upper.data());
            const auto* l = reinterpret_cast<const uint8_t*>(lower.data());
            auto* o = reinterpret_cast<uint8_t*>(out);
            const auto keep = static_cast<uint16_t>(256 - w), take = static_cast<uint16_t>(w);
            for (size_t i = 0; i < static_cast<size_t>(tw) * 4; ++i)
                o[i] = static_cast<uint8_t>((uint16_t(u[i] * keep) + uint16_t(l[i] * take)) >> 8);
        }
    }
}

} // namespace engine
