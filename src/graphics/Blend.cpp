/*
 * Chooses the vector kernels for source-over blending at run time and drives them from the row
 * functions. AvailableBlendKernels builds its list once, widest first: AVX2 when it is compiled in
 * and the processor reports it, then SSE2 when the build targets it. BlendRow and BlendOverRow
 * pass the remaining pixels through each kernel in turn, each returning how many it did, and blend
 * the rest one pixel at a time. BlendColorRow and BlendPixelsAt use only the first kernel, and
 * with an empty list every pixel takes the scalar path.
 */
#include "graphics/Blend.h"

#include "graphics/BlendKernels.h"

#if defined(__SSE2__)
#include "graphics/BlendKernel.h"

#include <emmintrin.h>
#endif

namespace graphics {

#if defined(JIGSAW_BLEND_AVX2)
int BlendRowAvx2(TColor32* dst, const TColor32* src, int n, uint32_t masterAlpha);
int BlendOverRowAvx2(TColor32* dst, const TColor32* src, const TColor32* below, int n);
int BlendColorRowAvx2(TColor32* dst, int n, TColor32 color, uint32_t weight);
void BlendPixelsAtAvx2(TColor32* dst, const uint32_t* at, const TColor32* src, const uint32_t* weight, int n,
                       uint32_t from, uint32_t to);
#endif

namespace {

#if defined(__SSE2__)
// Adapts SSE2 intrinsics to the operations the shared kernel templates use, four pixels per
// register, so SSE2 and AVX2 run the same template code.
struct Sse2 {
    using Reg = __m128i;
    static constexpr int kPixels = 4;

    static Reg Load(const TColor32* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(TColor32* p, Reg r) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), r); }
    static Reg Set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
    static Reg Set16(uint16_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
    static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
    static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
    static Reg Mullo16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
    static Reg Mulhi16(Reg a, Reg b) { return _mm_mulhi_epu16(a, b); }
    template <int N>
    static Reg Srli16(Reg a) { return _mm_srli_epi16(a, N); }
    template <int N>
    static Reg Slli16(Reg a) { return _mm_slli_epi16(a, N); }
    // (green, alpha) per word to (alpha, alpha).
    static Reg AlphaToBothLanes(Reg ga) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(ga, 0xF5), 0xF5); }
    // True when all four 32-bit lanes are equal, that is, when all 16 byte mask bits are set.
    static bool AllEqual32(Reg a, Reg b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
};

int BlendRowSse2(TColor32* dst, const TColor32* src, int n, uint32_t masterAlpha)
{
    return BlendRowKernel<Sse2>(dst, src, n, masterAlpha);
}

int BlendOverRowSse2(TColor32* dst, const TColor32* src, const TColor32* below, int n)
{
    return BlendOverKernel<Sse2>(dst, src, below, n);
}

int BlendColorRowSse2(TColor32* dst, int n, TColor32 color, uint32_t weight)
{
    return BlendColorKernel<Sse2>(dst, n, color, weight);
}
#endif

std::vector<TBlendKernels> DetectKernels()
{
    std::vector<TBlendKernels> kernels;
#if defined(JIGSAW_BLEND_AVX2)
    // AVX2 is checked on the running processor. SSE2 is checked only at compile time, since a
    // build with __SSE2__ assumes it.
    if (__builtin_cpu_supports("avx2"))
        kernels.push_back({"AVX2", BlendRowAvx2, BlendOverRowAvx2, BlendColorRowAvx2, BlendPixelsAtAvx2});
#endif
#if defined(__SSE2__)
    // SSE2 has no scatter kernel, so its At entry is null and BlendPixelsAt falls back to one
    // blend per pixel.
    kernels.push_back({"SSE2", BlendRowSse2, BlendOverRowSse2, BlendColorRowSse2, nullptr});
#endif
    return kernels;
}

// The fastest kernel, or none (every pixel one by one).
const TBlendKernels* BestKernels()
{
    // Fixed on the first call: the front entry, which is the widest kernel, or null when none is
    // available.
    static const TBlendKernels* best = AvailableBlendKernels().empty() ? nullptr : &AvailableBlendKernels().front();
    return best;
}

} // namespace

const std::vector<TBlendKernels>& AvailableBlendKernels()
{
    // Detection runs once, and later calls return the same list, so the pointer BestKernels keeps
    // into it stays valid.
    static const std::vector<TBlendKernels> kernels = DetectKernels();
    return kernels;
}

void BlendRow(TColor32* dst, const TColor32* src, int n, uint32_t masterAlpha)
{
    // Each kernel, widest first, takes the whole registers of what is left: a short row of a
    // small piece still blends mostly in registers.
    int i = 0;
    for (const TBlendKernels& kernels : AvailableBlendKernels()) {
        if (i == n)
            return;
        // Each kernel returns how many pixels it handled from dst + i. With n = 13 and both
        // kernels present, AVX2 would take 8, SSE2 4, and the loop below the last one.
        i += kernels.Row(dst + i, src + i, n - i, masterAlpha);
    }
    for (; i < n; ++i) {
        const uint32_t weight = BlendWeight(src[i], masterAlpha);
        // A full weight copies the source as it is, and a zero weight leaves dst untouched.
        if (weight == 255)
            dst[i] = src[i];
        else if (weight != 0)
            dst[i] = BlendPixel(src[i], dst[i], weight);
    }
}

void BlendOverRow(TColor32* dst, const TColor32* src, const TColor32* below, int n)
{
    int i = 0;
    for (const TBlendKernels& kernels : AvailableBlendKernels()) {
        if (i == n)
            return;
        i += kernels.Over(dst + i, src + i, below + i, n - i);
    }
    for (; i < n; ++i) {
        const uint32_t weight = AlphaOf(src[i]);
        // The result is built from below rather than from dst; a zero weight copies below
        // unchanged.
        dst[i] = weight == 255 ? src[i] : weight == 0 ? below[i] : BlendPixel(src[i], below[i], weight);
    }
}

void BlendColorRow(TColor32* dst, int n, TColor32 color, uint32_t weight)
{
    if (weight == 0)
        return;
    int i = 0;
    // Only the best kernel runs, and the pixels it leaves are blended one by one.
    if (const TBlendKernels* kernels = BestKernels())
        i = kernels->Color(dst, n, color, weight);
    for (; i < n; ++i)
        dst[i] = BlendPixel(color, dst[i], weight);
}

void BlendPixelsAt(TColor32* dst, const uint32_t* at, const TColor32* src, const uint32_t* weight, int n,
                   uint32_t from, uint32_t to)
{
    // The vector path is taken only when the best kernel has an At entry, which rules it out when
    // SSE2 is the only kernel.
    if (const TBlendKernels* kernels = BestKernels(); kernels && kernels->At)
        return kernels->At(dst, at, src, weight, n, from, to);
    for (int i = 0; i < n; ++i)
        BlendPixelAt(dst, at[i], src[i], weight[i], from, to);
}

} // namespace graphics
