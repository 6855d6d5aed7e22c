// The blend kernels for AVX2, eight pixels at a time. This file alone is compiled with AVX2
// enabled, and it is only called after the processor was found to have it.
#include "graphics/Blend.h"
#include "graphics/BlendKernel.h"

#include <immintrin.h>

namespace graphics {

namespace {

struct Avx2 {
    using Reg = __m256i;
    static constexpr int kPixels = 8;

    static Reg Load(const TColor32* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(TColor32* p, Reg r) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), r); }
    static Reg Set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
    static Reg Set16(uint16_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
    static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
    static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
    static Reg Mullo16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
    static Reg Mulhi16(Reg a, Reg b) { return _mm256_mulhi_epu16(a, b); }
    template <int N>
    static Reg Srli16(Reg a) { return _mm256_srli_epi16(a, N); }
    template <int N>
    static Reg Slli16(Reg a) { return _mm256_slli_epi16(a, N); }
    // (green, alpha) per word to (alpha, alpha).
    static Reg AlphaToBothLanes(Reg ga) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(ga, 0xF5), 0xF5); }
    static bool AllEqual32(Reg a, Reg b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1; }
};

} // namespace

int BlendRowAvx2(TColor32* dst, const TColor32* src, int n, uint32_t masterAlpha)
{
    return BlendRowKernel<Avx2>(dst, src, n, masterAlpha);
}

int BlendOverRowAvx2(TColor32* dst, const TColor32* src, const TColor32* below, int n)
{
    return BlendOverKernel<Avx2>(dst, src, below, n);
}

int BlendColorRowAvx2(TColor32* dst, int n, TColor32 color, uint32_t weight)
{
    return BlendColorKernel<Avx2>(dst, n, color, weight);
}

void BlendPixelsAtAvx2(TColor32* dst, const uint32_t* at, const TColor32* src, const uint32_t* weight, int n,
                       uint32_t from, uint32_t to)
{
    const auto one = [&](int k) { BlendPixelAt(dst, at[k], src[k], weight[k], from, to); };
    // Each lane against the lanes one to four places on, round the register: every pair.
    const __m256i turns[] = {_mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 0), _mm256_setr_epi32(2, 3, 4, 5, 6, 7, 0, 1),
                             _mm256_setr_epi32(3, 4, 5, 6, 7, 0, 1, 2), _mm256_setr_epi32(4, 5, 6, 7, 0, 1, 2, 3)};
    const __m256i belowFrom = Avx2::Set32(from - 1), upTo = Avx2::Set32(to); // positions stay below 2^31
    int i = 0;
    for (; i + Avx2::kPixels <= n; i += Avx2::kPixels) {
        // Eight different pixels are gathered, blended and put back at once; a group in which
        // a pixel repeats goes one by one, in order.
        const __m256i positions = Avx2::Load(at + i);
        __m256i repeats = _mm256_setzero_si256();
        for (const __m256i& turn : turns)
            repeats = Avx2::Or(repeats, _mm256_cmpeq_epi32(positions, _mm256_permutevar8x32_epi32(positions, turn)));
        if (!_mm256_testz_si256(repeats, repeats)) {
            for (int k = i; k < i + Avx2::kPixels; ++k)
                one(k);
            continue;
        }
        const __m256i inside = Avx2::And(_mm256_cmpgt_epi32(positions, belowFrom), _mm256_cmpgt_epi32(upTo, positions));
        const int lanes = _mm256_movemask_ps(_mm256_castsi256_ps(inside));
        if (lanes == 0)
            continue;
        const __m256i below =
            _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(dst), positions, inside, 4);
        const __m256i w = Avx2::Load(weight + i);
        alignas(32) TColor32 blended[Avx2::kPixels];
        _mm256_store_si256(reinterpret_cast<__m256i*>(blended),
                           BlendPixels<Avx2>(Avx2::Load(src + i), below, Avx2::Or(w, _mm256_slli_epi32(w, 16))));
        for (int k = 0; k < Avx2::kPixels; ++k)
            if (lanes >> k & 1)
                dst[at[i + k]] = blended[k];
    }
    for (; i < n; ++i)
        one(i);
}

} // namespace graphics
