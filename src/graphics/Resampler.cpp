#include "graphics/Resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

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

uint32_t ToByte(float v)
{
    return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

void KernelTransfer(const Kernel& kernel, TBitmap32& target, const TRect& dst, const TRect& dstRect,
                    const TBitmap32& source, const TRect& srcRect, const TRect& valid)
{
    const Taps cols = MakeTaps(kernel, dst.Left, dst.Right, dstRect.Left, dstRect.Width(), srcRect.Left,
                               srcRect.Width(), valid.Left, valid.Right);
    const Taps rows = MakeTaps(kernel, dst.Top, dst.Bottom, dstRect.Top, dstRect.Height(), srcRect.Top,
                               srcRect.Height(), valid.Top, valid.Bottom);
    // Horizontal pass into premultiplied floats (r·a, g·a, b·a, a), one source row at a time
    // into a ring of the rows the vertical taps of one output row can span; the taps move
    // down monotonically, so every source row is filtered once.
    const size_t width = static_cast<size_t>(dst.Width());
    const int ringRows = *std::max_element(rows.count.begin(), rows.count.end());
    std::vector<float> ring(width * 4 * static_cast<size_t>(ringRows));
    std::vector<int> ringRow(static_cast<size_t>(ringRows), -1);
    auto filteredRow = [&](int sy) -> const float* {
        const size_t slot = static_cast<size_t>(sy % ringRows);
        float* out = ring.data() + width * 4 * slot;
        if (ringRow[slot] == sy)
            return out;
        ringRow[slot] = sy;
        const TColor32* s = source.ScanLine(sy);
        for (size_t i = 0; i < width; ++i) {
            const float* w = cols.weights.data() + cols.offset[i];
            const TColor32* p = s + cols.first[i];
            float r = 0, g = 0, b = 0, a = 0;
            for (int t = 0; t < cols.count[i]; ++t) {
                const float pa = static_cast<float>(AlphaOf(p[t])) * w[t];
                r += RedOf(p[t]) * pa;
                g += GreenOf(p[t]) * pa;
                b += BlueOf(p[t]) * pa;
                a += pa;
            }
            out[4 * i] = r;
            out[4 * i + 1] = g;
            out[4 * i + 2] = b;
            out[4 * i + 3] = a;
        }
        return out;
    };

    // Vertical pass, back to straight colour.
    std::vector<float> acc(width * 4);
    std::vector<TColor32> row(width);
    for (int y = dst.Top; y < dst.Bottom; ++y) {
        const size_t yi = static_cast<size_t>(y - dst.Top);
        std::fill(acc.begin(), acc.end(), 0.0f);
        const float* w = rows.weights.data() + rows.offset[yi];
        for (int t = 0; t < rows.count[yi]; ++t) {
            const float* in = filteredRow(rows.first[yi] + t);
            const float k = w[t];
            for (size_t i = 0; i < width * 4; ++i)
                acc[i] += in[i] * k;
        }
        for (size_t i = 0; i < width; ++i) {
            const float a = acc[4 * i + 3];
            if (a < 0.5f) {
                row[i] = 0;
                continue;
            }
            const float inv = 1.0f / a;
            row[i] = (ToByte(a) << 24) | (ToByte(acc[4 * i] * inv) << 16) | (ToByte(acc[4 * i + 1] * inv) << 8) |
                     ToByte(acc[4 * i + 2] * inv);
        }
        CombineRow(target.ScanLine(y) + dst.Left, row.data(), dst.Width(), source.DrawMode(), source.MasterAlpha());
    }
}

} // namespace

void StretchTransfer(TBitmap32& target, const TRect& dstRect, const TBitmap32& source, const TRect& srcRect)
{
    const TRect valid = srcRect.Intersect(source.BoundsRect());
    const TRect dst = dstRect.Intersect(target.BoundsRect());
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
