/*
 * Reads the engine's run-length coded piece images in place. WalkRuns parses the records and hands
 * each run to a callback. DrawRuns follows those runs as an image row and column and blends the
 * literal pixels that fall inside the clip. RunPixel counts pixels through the runs until it
 * reaches the one it wants. DrawPixels blends plain, uncoded pixels.
 */
#include "gui/BoardSprites.h"

#include "graphics/Blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace gui {

using graphics::TBitmap32;
using graphics::TColor32;
using graphics::TRect;

namespace {

inline uint32_t WordAt(const uint8_t* base, size_t index)
{
    uint32_t v;
    // Copied byte by byte, so the coded bytes need no 4-byte alignment.
    std::memcpy(&v, base + 4 * index, 4);
    return v;
}

// Walks the records of a coded image of total pixels: transparent(n) for a transparent run,
// literal(pixels, n) for a literal run; either returns false to stop the walk.
template <class Transparent, class Literal>
void WalkRuns(std::span<const uint8_t> runs, size_t total, Transparent&& transparent, Literal&& literal)
{
    const uint8_t* base = runs.data();
    const size_t words = runs.size() / 4;
    size_t w = 0, pos = 0;
    // A record needs at least its count word and one more word.
    while (w + 1 < words && pos < total) {
        const size_t n = WordAt(base, w);
        // Written as total - pos so the check cannot overflow.
        if (n == 0 || n > total - pos)
            return;
        if (WordAt(base, w + 1) == 0) {
            if (!transparent(n))
                return;
            w += 2;
        } else {
            // A literal run of n pixels needs n words after its count. For example, a count at w =
            // 0 with n = 3 needs words 1 to 3, so words must be at least 4.
            if (n > words - (w + 1))
                return;
            if (!literal(reinterpret_cast<const TColor32*>(base + 4 * (w + 1)), n))
                return;
            // A literal record takes 1 + n words, while a transparent record takes two.
            w += 1 + n;
        }
        pos += n;
    }
}

} // namespace

void DrawRuns(TBitmap32& target, const TRect& within, int x, int y, std::span<const uint8_t> runs, int width,
              int height, uint32_t masterAlpha)
{
    if (width <= 0 || height <= 0 || runs.empty())
        return;
    const TRect clip = TRect::FromSize(x, y, width, height).Intersect(within);
    if (clip.IsEmpty())
        return;
    int row = 0, col = 0; // where the next run starts in the image
    const auto visibleRow = [&] { return y + row < clip.Bottom; };
    WalkRuns(
        runs, static_cast<size_t>(width) * static_cast<size_t>(height),
        [&](size_t n) {
            // Example: width 10, col 7 and a run of 15 give at = 22, which moves row on by 2 and
            // leaves col at 2.
            const size_t at = static_cast<size_t>(col) + n;
            row += static_cast<int>(at / static_cast<size_t>(width));
            col = static_cast<int>(at % static_cast<size_t>(width));
            return visibleRow();
        },
        [&](const TColor32* src, size_t n) {
            while (n > 0) {
                const int seg = static_cast<int>(std::min<size_t>(n, static_cast<size_t>(width - col)));
                const int ty = y + row;
                // Rows above the clip are not drawn, but their pixels still move row and col
                // forward.
                if (ty >= clip.Top) {
                    const int x0 = x + col;
                    const int a = std::max(x0, clip.Left), b = std::min(x0 + seg, clip.Right);
                    if (a < b)
                        graphics::BlendRow(target.ScanLine(ty) + a, src + (a - x0), b - a, masterAlpha);
                }
                src += seg;
                n -= static_cast<size_t>(seg);
                col += seg;
                if (col == width) {
                    col = 0;
                    ++row;
                    // Ends the walk once the next row lies below the clip.
                    if (!visibleRow())
                        return false;
                }
            }
            return true;
        });
}

TColor32 RunPixel(std::span<const uint8_t> runs, size_t index)
{
    TColor32 found = 0;
    size_t pos = 0;
    WalkRuns(
        runs, SIZE_MAX,
        [&](size_t n) {
            pos += n;
            // If index falls inside a transparent run, the walk stops there and found stays 0.
            return pos <= index;
        },
        [&](const TColor32* src, size_t n) {
            if (index < pos + n) {
                found = src[index - pos];
                return false;
            }
            pos += n;
            return true;
        });
    return found;
}

void DrawPixels(TBitmap32& target, int x, int y, const TColor32* pixels, int width, int height)
{
    if (width <= 0 || height <= 0 || !pixels)
        return;
    const TRect clip = TRect::FromSize(x, y, width, height).Intersect(target.ClipRect());
    if (clip.IsEmpty())
        return;
    for (int ty = clip.Top; ty < clip.Bottom; ++ty)
        graphics::BlendRow(target.ScanLine(ty) + clip.Left,
                           pixels + static_cast<size_t>(ty - y) * static_cast<size_t>(width) + (clip.Left - x),
                           clip.Width(), 255);
    // DrawPixels marks its own change, unlike DrawRuns.
    target.Changed(clip);
}

} // namespace gui
