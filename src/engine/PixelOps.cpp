#include "engine/PixelOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

using graphics::TColor32;

void CopyRotated(const TColor32* source, int width, int height, int quarterTurns, TColor32* dest)
{
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    switch (quarterTurns & 3) {
    case 0:
        std::memcpy(dest, source, w * h * sizeof(TColor32));
        return;
    case 2: {
        // Half turn: the buffer read backwards.
        const size_t n = w * h;
        for (size_t i = 0; i < n; ++i)
            dest[i] = source[n - 1 - i];
        return;
    }
    default:
        break;
    }
    // Quarter turns go in tiles so that reads and writes both stay in cache.
    constexpr int kTile = 32;
    const bool clockwise = (quarterTurns & 3) == 1;
    for (int y0 = 0; y0 < height; y0 += kTile) {
        const int y1 = std::min(height, y0 + kTile);
        for (int x0 = 0; x0 < width; x0 += kTile) {
            const int x1 = std::min(width, x0 + kTile);
            for (int y = y0; y < y1; ++y) {
                const TColor32* row = source + static_cast<size_t>(y) * w;
                if (clockwise) {
                    // (x, y) goes to (h - 1 - y, x) of a bitmap h pixels wide.
                    TColor32* column = dest + (h - 1 - static_cast<size_t>(y));
                    for (int x = x0; x < x1; ++x)
                        column[static_cast<size_t>(x) * h] = row[x];
                } else {
                    // (x, y) goes to (y, w - 1 - x).
                    TColor32* column = dest + static_cast<size_t>(y);
                    for (int x = x0; x < x1; ++x)
                        column[(w - 1 - static_cast<size_t>(x)) * h] = row[x];
                }
            }
        }
    }
}

namespace {

constexpr int kWeightBits = 14;

// For each target index, the first source index and the weights of the source pixels it
// mixes, summing to 1 << kWeightBits.
struct TContributions {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int32_t> weights; // count[i] entries per target index, from offset[i]
    std::vector<size_t> offset;
};

TContributions Contributions(int sourceSize, int targetSize)
{
    TContributions c;
    c.first.resize(static_cast<size_t>(targetSize));
    c.count.resize(static_cast<size_t>(targetSize));
    c.offset.resize(static_cast<size_t>(targetSize));
    const double scale = double(sourceSize) / targetSize;
    const double support = std::max(1.0, scale); // tent half-width in source pixels
    std::vector<double> w;
    for (int i = 0; i < targetSize; ++i) {
        const double center = (i + 0.5) * scale - 0.5;
        int lo = static_cast<int>(std::floor(center - support)) + 1;
        int hi = static_cast<int>(std::ceil(center + support)) - 1;
        lo = std::max(lo, 0);
        hi = std::min(hi, sourceSize - 1);
        if (hi < lo)
            lo = hi = std::clamp(static_cast<int>(std::lround(center)), 0, sourceSize - 1);
        w.clear();
        double sum = 0;
        for (int s = lo; s <= hi; ++s) {
            const double weight = std::max(0.0, 1.0 - std::abs(s - center) / support);
            w.push_back(weight);
            sum += weight;
        }
        if (sum <= 0) {
            w.assign(w.size(), 0.0);
            w[0] = sum = 1.0;
        }
        c.first[i] = lo;
        c.count[i] = hi - lo + 1;
        c.offset[i] = c.weights.size();
        int32_t total = 0;
        for (double weight : w) {
            const auto q = static_cast<int32_t>(std::lround(weight / sum * (1 << kWeightBits)));
            c.weights.push_back(q);
            total += q;
        }
        // Rounding leftovers go to the largest weight so a flat area stays exactly flat.
        auto largest = std::max_element(c.weights.begin() + static_cast<std::ptrdiff_t>(c.offset[i]), c.weights.end());
        *largest += (1 << kWeightBits) - total;
    }
    return c;
}

inline uint32_t Channel(int32_t acc)
{
    const int32_t v = (acc + (1 << (kWeightBits - 1))) >> kWeightBits;
    return static_cast<uint32_t>(std::clamp(v, 0, 255));
}

} // namespace

void StretchLinear(const graphics::TBitmap32& source, graphics::TBitmap32& target)
{
    const int sw = source.Width(), sh = source.Height();
    const int tw = target.Width(), th = target.Height();
    if (tw == 0 || th == 0)
        return;
    if (sw == 0 || sh == 0) {
        target.Clear();
        return;
    }
    const TContributions cx = Contributions(sw, tw);
    const TContributions cy = Contributions(sh, th);
    // Horizontal pass into rows of tw pixels, then the vertical pass.
    std::vector<TColor32> across(static_cast<size_t>(tw) * sh);
    for (int y = 0; y < sh; ++y) {
        const TColor32* in = source.ScanLine(y);
        TColor32* out = across.data() + static_cast<size_t>(y) * tw;
        for (int x = 0; x < tw; ++x) {
            const int32_t* w = cx.weights.data() + cx.offset[x];
            const TColor32* p = in + cx.first[x];
            int32_t a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < cx.count[x]; ++k) {
                const TColor32 c = p[k];
                a += int32_t(c >> 24) * w[k];
                r += int32_t((c >> 16) & 0xFF) * w[k];
                g += int32_t((c >> 8) & 0xFF) * w[k];
                b += int32_t(c & 0xFF) * w[k];
            }
            out[x] = (Channel(a) << 24) | (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
        }
    }
    std::vector<int32_t> acc(static_cast<size_t>(tw) * 4);
    for (int y = 0; y < th; ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        const int32_t* w = cy.weights.data() + cy.offset[y];
        for (int k = 0; k < cy.count[y]; ++k) {
            const TColor32* in = across.data() + static_cast<size_t>(cy.first[y] + k) * tw;
            const int32_t weight = w[k];
            int32_t* a = acc.data();
            for (int x = 0; x < tw; ++x, a += 4) {
                const TColor32 c = in[x];
                a[0] += int32_t(c >> 24) * weight;
                a[1] += int32_t((c >> 16) & 0xFF) * weight;
                a[2] += int32_t((c >> 8) & 0xFF) * weight;
                a[3] += int32_t(c & 0xFF) * weight;
            }
        }
        TColor32* out = target.ScanLine(y);
        const int32_t* a = acc.data();
        for (int x = 0; x < tw; ++x, a += 4)
            out[x] = (Channel(a[0]) << 24) | (Channel(a[1]) << 16) | (Channel(a[2]) << 8) | Channel(a[3]);
    }
}

} // namespace engine
