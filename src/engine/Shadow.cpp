#include "engine/Shadow.h"

#include "graphics/Geometry.h"

#include <cmath>
#include <memory>
#include <vector>


namespace engine {

using graphics::TColor32;

namespace {

constexpr TColor32 GreyRGB(uint8_t grey)
{
    return (TColor32(grey) << 16) | (TColor32(grey) << 8) | grey;
}

} // namespace

namespace {

// i div 25 for 0 <= i <= 25 x 255, by a multiplication that is exact over that range.
constexpr uint32_t DivBy25(uint32_t i)
{
    return (i * 5243u) >> 17;
}
static_assert(DivBy25(6374) == 254 && DivBy25(6375) == 255 && DivBy25(24) == 0 && DivBy25(25) == 1);

// The copy form's work in plain loops that the compiler vectorizes: the alpha plane, then
// column sums of rows y - 2 .. y + 2 (with two zero columns on each side, so that each window
// sum is five additions).
[[gnu::always_inline]] inline void BlurCopy(const TColor32* source, TColor32* dest, int width, int height, TColor32 rgb)
{
    const size_t w = static_cast<size_t>(width), n = w * static_cast<size_t>(height);
    // Scratch kept per thread: a game makes one shadow per piece, and allocating three
    // buffers for each would cost more than the blur of a small piece.
    thread_local std::vector<uint8_t> alpha, none;
    thread_local std::vector<uint16_t> padded;
    if (alpha.size() < n)
        alpha.resize(n);
    padded.assign(w + 4, 0);
    none.assign(w, 0);
    uint8_t* const a = alpha.data();
    const uint8_t* const zero = none.data();
    for (size_t i = 0; i < n; ++i)
        a[i] = static_cast<uint8_t>(source[i] >> 24);
    uint16_t* const col = padded.data() + 2;
    const uint16_t* const c = padded.data();
    const auto row = [&](int y) { return y >= 0 && y < height ? a + static_cast<size_t>(y) * w : zero; };
    const auto move = [&](const uint8_t* add, const uint8_t* remove) {
        for (size_t x = 0; x < w; ++x)
            col[x] = static_cast<uint16_t>(col[x] + add[x] - remove[x]);
    };
    for (int y = 0; y < 3; ++y)
        move(row(y), zero);
    for (int y = 0; y < height; ++y) {
        TColor32* out = dest + static_cast<size_t>(y) * w;
        for (size_t x = 0; x < w; ++x) {
            const uint16_t sum = static_cast<uint16_t>(c[x] + c[x + 1] + c[x + 2] + c[x + 3] + c[x + 4]);
            out[x] = (DivBy25(sum) << 24) | rgb;
        }
        move(row(y + 3), row(y - 2));
    }
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The same loops with 32-byte vectors, for processors that have them.
[[gnu::target("avx2")]] void BlurCopyAvx2(const TColor32* source, TColor32* dest, int width, int height, TColor32 rgb)
{
    BlurCopy(source, dest, width, height, rgb);
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

void MakeShadow(const TColor32* source, TColor32* dest, int width, int height, uint8_t grey)
{
    if (width <= 0 || height <= 0)
        return;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (kHasAvx2) {
        BlurCopyAvx2(source, dest, width, height, GreyRGB(grey));
        return;
    }
#endif
    BlurCopy(source, dest, width, height, GreyRGB(grey));
}

void MakeShadowInPlace(TColor32* pixels, int width, int height, uint8_t grey)
{
    if (width <= 0 || height <= 0)
        return;
    const TColor32 rgb = GreyRGB(grey);
    const size_t w = static_cast<size_t>(width);
    // Same sliding sums as the copy form, except that a pixel's new alpha replaces its old one
    // in the sums at once, as the buffer itself does.
    std::vector<int32_t> col(w, 0);
    const auto alpha = [&](int y, size_t x) { return int32_t(pixels[static_cast<size_t>(y) * w + x] >> 24); };
    for (int y = 0; y < 3 && y < height; ++y)
        for (size_t x = 0; x < w; ++x)
            col[x] += alpha(y, x);
    for (int y = 0; y < height; ++y) {
        TColor32* row = pixels + static_cast<size_t>(y) * w;
        int32_t sum = col[0] + (w > 1 ? col[1] : 0) + (w > 2 ? col[2] : 0);
        for (size_t x = 0; x < w; ++x) {
            const auto blurred = static_cast<uint8_t>(DivBy25(static_cast<uint32_t>(sum)));
            const int32_t change = int32_t(blurred) - int32_t(row[x] >> 24);
            row[x] = (TColor32(blurred) << 24) | rgb;
            col[x] += change;
            sum += change;
            if (x >= 2)
                sum -= col[x - 2];
            if (x + 3 < w)
                sum += col[x + 3];
        }
        if (y - 2 >= 0)
            for (size_t x = 0; x < w; ++x)
                col[x] -= alpha(y - 2, x);
        if (y + 3 < height)
            for (size_t x = 0; x < w; ++x)
                col[x] += alpha(y + 3, x);
    }
}

void DropShadow(const graphics::TBitmap32& source, graphics::TBitmap32& target, uint8_t shapeMode,
                TColor32 backColour, uint8_t offset)
{
    const int sw = source.Width(), sh = source.Height();
    target.SetSize(sw + offset, sh + offset);
    const int tw = target.Width(), th = target.Height();
    if (shapeMode != 0) {
        target.Clear(backColour);
        target.Draw(0, 0, source);
        const TColor32 backRGB = backColour & 0x00FFFFFFu;
        for (int y = 0; y < th; ++y) {
            TColor32* row = target.ScanLine(y);
            for (int x = 0; x < tw; ++x)
                if ((row[x] & 0x00FFFFFFu) == backRGB)
                    row[x] = 0;
        }
        for (int y = 0; y + offset < th; ++y)
            for (int x = 0; x + offset < tw; ++x)
                if ((target.Pixel(x, y) >> 24) == 255 && (target.Pixel(x + offset, y + offset) >> 24) == 0)
                    target.SetPixel(x + offset, y + offset, 0x7F000000u);
    } else {
        target.Clear(0);
        target.FillRect({offset, offset, tw, th}, 0x7F000000u);
        target.Draw(0, 0, source);
    }
    target.SetDrawMode(graphics::TDrawMode::Blend);
    // Soften the shadow's edge; pixels already softened count with their new alpha.
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            if ((target.Pixel(x, y) & 0x00FFFFFFu) != 0)
                continue;
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx != 0 || dy != 0)
                        sum += target.PixelS(x + dx, y + dy) >> 24;
            const auto a = static_cast<TColor32>(std::nearbyint(sum / 9.0));
            target.SetPixel(x, y, (a << 24) | 0x606060u);
        }
}

} // namespace engine
