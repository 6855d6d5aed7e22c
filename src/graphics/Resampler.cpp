#include "graphics/Resampler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace graphics {

namespace {

struct Kernel {
    double support;
    double (*weight)(double t);
};

double LinearWeight(double t)
{
    t = std::fabs(t);
    return t < 1 ? 1 - t : 0;
}

double Sinc(double t)
{
    if (t == 0)
        return 1;
    const double x = std::numbers::pi * t;
    return std::sin(x) / x;
}

double Lanczos3Weight(double t)
{
    return std::fabs(t) < 3 ? Sinc(t) * Sinc(t / 3) : 0;
}

// For each output position along one axis: the first source index and its weights, which
// sum to 1. Taps beyond [lo, hi) are folded onto the edge pixel.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> offset; // into weights
    std::vector<float> weights;
};

Taps MakeTaps(const Kernel& kernel, int dstStart, int dstEnd, int dstOrigin, int dstLength, int srcOrigin,
              int srcLength, int lo, int hi)
{
    Taps taps;
    const double scale = double(srcLength) / dstLength;
    const double stretch = std::max(scale, 1.0);
    const double radius = kernel.support * stretch;
    std::vector<double> w;
    for (int o = dstStart; o < dstEnd; ++o) {
        const double center = srcOrigin + (o - dstOrigin + 0.5) * scale - 0.5;
        const int jMin = static_cast<int>(std::ceil(center - radius));
        const int jMax = static_cast<int>(std::floor(center + radius));
        const int first = std::clamp(jMin, lo, hi - 1);
        const int last = std::clamp(jMax, lo, hi - 1);
        w.assign(static_cast<size_t>(last - first + 1), 0.0);
        double sum = 0;
        for (int j = jMin; j <= jMax; ++j) {
            const double k = kernel.weight((j - center) / stretch);
            w[static_cast<size_t>(std::clamp(j, lo, hi - 1) - first)] += k;
            sum += k;
        }
        if (sum == 0) { // a kernel that missed every pixel: take the nearest one
            std::fill(w.begin(), w.end(), 0.0);
            w[static_cast<size_t>(std::clamp(static_cast<int>(std::lround(center)), first, last) - first)] = 1;
            sum = 1;
        }
        taps.first.push_back(first);
        taps.count.push_back(last - first + 1);
        taps.offset.push_back(static_cast<int>(taps.weights.size()));
        for (double k : w)
            taps.weights.push_back(static_cast<float>(k / sum));
    }
    return taps;
}

void NearestTransfer(TBitmap32& target, const TRect& dst, const TRect& dstRect, const TBitmap32& source,
                     const TRect& srcRect, const TRect& valid)
{
    const int64_t sw = srcRect.Width(), sh = srcRect.Height();
    const int64_t dw = dstRect.Width(), dh = dstRect.Height();
    std::vector<int> columns(static_cast<size_t>(dst.Width()));
    for (int x = dst.Left; x < dst.Right; ++x) {
        const int sx = srcRect.Left + static_cast<int>((2 * int64_t(x - dstRect.Left) + 1) * sw / (2 * dw));
        columns[static_cast<size_t>(x - dst.Left)] = std::clamp(sx, valid.Left, valid.Right - 1);
    }
    std::vector<TColor32> row(static_cast<size_t>(dst.Width()));
    for (int y = dst.Top; y < dst.Bottom; ++y) {
        const int sy = std::clamp(srcRect.Top + static_cast<int>((2 * int64_t(y - dstRect.Top) + 1) * sh / (2 * dh)),
                                  valid.Top, valid.Bottom - 1);
        const TColor32* s = source.ScanLine(sy);
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = s[columns[i]];
        CombineRow(target.ScanLine(y) + dst.Left, row.data(), dst.Width(), source.DrawMode(), source.MasterAlpha());
    }
}

// The kernel resampler works on the four bytes of a pixel in memory order, wherever the
// machine keeps alpha, as four floats that the compiler keeps in one vector register.
constexpr int kAlphaByte = std::endian::native == std::endian::little ? 3 : 0;
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
using Byte4 = uint8_t __attribute__((vector_size(4)));

Float4 Splat(float v)
{
    return Float4{v, v, v, v};
}

// The lane of alpha set to one, the others to v.
Float4 ColourLanes(float v)
{
    Float4 lanes = Splat(v);
    lanes[kAlphaByte] = 1.0f;
    return lanes;
}

// Rounded (the caller adds 0.5) and saturated to 0..255 per lane.
TColor32 ToPixel(Float4 v)
{
#if defined(__SSE2__)
    __m128i i = _mm_cvttps_epi32(reinterpret_cast<__m128>(v));
    i = _mm_packs_epi32(i, i);
    return static_cast<TColor32>(_mm_cvtsi128_si32(_mm_packus_epi16(i, i)));
#else
    v = v < 0.0f ? Splat(0) : v;
    v = v > 255.0f ? Splat(255) : v;
    const Byte4 bytes = __builtin_convertvector(__builtin_convertvector(v, Int4), Byte4);
    TColor32 pixel;
    std::memcpy(&pixel, &bytes, 4);
    return pixel;
#endif
}

void KernelTransfer(const Kernel& kernel, TBitmap32& target, const TRect& dst, const TRect& dstRect,
                    const TBitmap32& source, const TRect& srcRect, const TRect& valid)
{
    const Taps cols = MakeTaps(kernel, dst.Left, dst.Right, dstRect.Left, dstRect.Width(), srcRect.Left,
                               srcRect.Width(), valid.Left, valid.Right);
    const Taps rows = MakeTaps(kernel, dst.Top, dst.Bottom, dstRect.Top, dstRect.Height(), srcRect.Top,
                               srcRect.Height(), valid.Top, valid.Bottom);
    // Horizontal pass into premultiplied colour (colour times alpha, and alpha), one source
    // row at a time into a ring of the rows the vertical taps of one output row can span; the
    // taps move down monotonically, so every source row is filtered once.
    const size_t width = static_cast<size_t>(dst.Width());
    const size_t sourceWidth = static_cast<size_t>(valid.Width());
    const int ringRows = *std::max_element(rows.count.begin(), rows.count.end());
    std::vector<Float4> ring(width * static_cast<size_t>(ringRows));
    std::vector<int> ringRow(static_cast<size_t>(ringRows), -1);
    std::vector<Float4> premultiplied(sourceWidth);
    auto filteredRow = [&](int sy) -> const Float4* {
        const size_t slot = static_cast<size_t>(sy % ringRows);
        Float4* out = ring.data() + width * slot;
        if (ringRow[slot] == sy)
            return out;
        ringRow[slot] = sy;
        // The source row once as premultiplied floats; the taps then only multiply and add.
        const TColor32* s = source.ScanLine(sy) + valid.Left;
        for (size_t j = 0; j < sourceWidth; ++j) {
            Byte4 bytes;
            std::memcpy(&bytes, s + j, 4);
            premultiplied[j] = __builtin_convertvector(bytes, Float4) * ColourLanes(bytes[kAlphaByte]);
        }
        for (size_t i = 0; i < width; ++i) {
            const float* w = cols.weights.data() + cols.offset[i];
            const Float4* p = premultiplied.data() + (cols.first[i] - valid.Left);
            Float4 sum = Splat(0);
            for (int t = 0; t < cols.count[i]; ++t)
                sum += p[t] * w[t];
            out[i] = sum;
        }
        return out;
    };

    // Vertical pass, back to straight colour.
    std::vector<Float4> acc(width);
    std::vector<TColor32> row(width);
    for (int y = dst.Top; y < dst.Bottom; ++y) {
        const size_t yi = static_cast<size_t>(y - dst.Top);
        std::fill(acc.begin(), acc.end(), Splat(0));
        const float* w = rows.weights.data() + rows.offset[yi];
        for (int t = 0; t < rows.count[yi]; ++t) {
            const Float4* in = filteredRow(rows.first[yi] + t);
            const float k = w[t];
            for (size_t i = 0; i < width; ++i)
                acc[i] += in[i] * k;
        }
        for (size_t i = 0; i < width; ++i) {
            const float a = acc[i][kAlphaByte];
            const Float4 v = acc[i] * ColourLanes(a >= 0.5f ? 1.0f / a : 0.0f) + 0.5f;
            row[i] = ToPixel(v);
        }
        CombineRow(target.ScanLine(y) + dst.Left, row.data(), dst.Width(), source.DrawMode(), source.MasterAlpha());
    }
}

} // namespace

void StretchTransfer(TBitmap32& target, const TRect& dstRect, const TBitmap32& source, const TRect& srcRect)
{
    const TRect valid = srcRect.Intersect(source.BoundsRect());
    const TRect dst = dstRect.Intersect(target.ClipRect());
    if (valid.IsEmpty() || dst.IsEmpty() || srcRect.IsEmpty())
        return;
    switch (source.Resampler()) {
    case TResamplerKind::Nearest:
        return NearestTransfer(target, dst, dstRect, source, srcRect, valid);
    case TResamplerKind::Linear:
        return KernelTransfer({1.0, LinearWeight}, target, dst, dstRect, source, srcRect, valid);
    case TResamplerKind::Lanczos:
        return KernelTransfer({3.0, Lanczos3Weight}, target, dst, dstRect, source, srcRect, valid);
    }
}

} // namespace graphics
