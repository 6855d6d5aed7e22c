/*
 * Builds a flattened image of several stacked pieces over a fixed area, so that a drag step only
 * has to move it and paint it over a background layer. Begin sizes one colour and one state per
 * area pixel. Add, called bottom to top, settles every pixel it can at once and queues blends that
 * depend on what lies below. Finish turns the queue into per-row arrays and frees the build-only
 * state. Paint copies the layer, blends the stored pixels over it row by row, then replays the
 * queued blends; Valid is true only after Finish.
 */
#include "gui/HeldComposite.h"

#include "graphics/Blend.h"
#include "graphics/RowBands.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace gui {

using graphics::TColor32;
using graphics::TRect;

void THeldComposite::Begin(const TRect& area)
{
    // An empty area becomes a default rect, so the pixel count below is not taken from an inverted
    // rect.
    area_ = area.IsEmpty() ? TRect{} : area;
    const size_t count = static_cast<size_t>(area_.Width()) * static_cast<size_t>(area_.Height());
    // Every pixel starts at 0 in state sEmpty, and blends from an earlier build are dropped.
    pixels_.assign(count, 0);
    state_.assign(count, sEmpty);
    blends_.clear();
    rowBlends_.clear();
    valid_ = false;
}

void THeldComposite::Add(int x, int y, const TColor32* pixels, int width, int height)
{
    // Only the part of the image inside the area is used; if they do not overlap, r is empty and
    // neither loop runs.
    const TRect r = TRect::FromSize(x, y, width, height).Intersect(area_);
    const size_t areaWidth = static_cast<size_t>(area_.Width());
    for (int ty = r.Top; ty < r.Bottom; ++ty) {
        // Points at the image pixel for (r.Left, ty). For example, with the image at x = 10, y =
        // 5, width 20, and the area starting at column 15, row ty = 5 starts at index 0 * 20 + 5 =
        // 5.
        const TColor32* src = pixels + static_cast<size_t>(ty - y) * static_cast<size_t>(width) + (r.Left - x);
        const size_t row = static_cast<size_t>(ty - area_.Top) * areaWidth;
        for (int tx = r.Left; tx < r.Right; ++tx, ++src) {
            const uint32_t weight = graphics::BlendWeight(*src, 255);
            // A fully transparent pixel changes nothing.
            if (weight == 0)
                continue;
            const size_t at = row + static_cast<size_t>(tx - area_.Left);
            uint8_t& state = state_[at];
            // An opaque pixel hides everything under it, so it replaces the colour and marks the
            // pixel finished; blends already queued for it are dropped in Finish.
            if (weight == 255) {
                pixels_[at] = *src;
                state = sFinished;
            } else if (state == sFinished) {
                // Over a finished pixel the result no longer depends on the background, so it is
                // blended now.
                pixels_[at] = graphics::BlendPixel(*src, pixels_[at], weight);
            } else if (state == sEmpty) {
                // The first translucent blend over an empty pixel keeps its source as is; Paint
                // blends it over the background.
                pixels_[at] = *src;
                state = sBlendedOnce;
            } else {
                // A second or later translucent blend depends on the background, so it is queued
                // with its area index, in Add order.
                state = sBlendedMore;
                blends_.push_back({static_cast<uint32_t>(at), *src, weight});
            }
        }
    }
}

void THeldComposite::Finish()
{
    // Further blends under a pixel that became finished later are covered; the others are
    // kept per pixel, in their order.
    std::erase_if(blends_, [this](const TBlend& b) { return state_[b.at] != sBlendedMore; });
    // A stable sort by index keeps each pixel's blends in the order they were added.
    std::stable_sort(blends_.begin(), blends_.end(), [](const TBlend& a, const TBlend& b) { return a.at < b.at; });
    // A row replays every pixel's first further blend, then every second one, and so on, each
    // pass in column order: eight blends side by side then rarely fall on one pixel twice.
    for (size_t b = 1; b < blends_.size(); ++b)
        if (blends_[b].at == blends_[b - 1].at)
            blends_[b].pass = blends_[b - 1].pass + 1;
    // A negative height counts as zero rows.
    const size_t width = static_cast<size_t>(area_.Width()), height = static_cast<size_t>(std::max(area_.Height(), 0));
    // Orders by row, then pass; equal keys keep column order. For example, with pixel A (column 2)
    // holding two further blends and pixel B (column 5) one, the row replays A, B, then A's
    // second.
    std::stable_sort(blends_.begin(), blends_.end(), [width](const TBlend& a, const TBlend& b) {
        return std::pair(a.at / width, a.pass) < std::pair(b.at / width, b.pass);
    });
    // Holds height + 1 offsets, so the last row's range also has an end.
    rowBlends_.assign(height + 1, 0);
    further_.Columns.resize(blends_.size());
    further_.Sources.resize(blends_.size());
    further_.Weights.resize(blends_.size());
    size_t blend = 0;
    for (size_t y = 0; y < height; ++y) {
        rowBlends_[y] = static_cast<uint32_t>(blend);
        // The blends are sorted by row, so this takes exactly row y's blends, and each column is
        // the index minus y * width.
        for (; blend < blends_.size() && blends_[blend].at < (y + 1) * width; ++blend) {
            further_.Columns[blend] = static_cast<uint32_t>(blends_[blend].at - y * width);
            further_.Sources[blend] = blends_[blend].source;
            further_.Weights[blend] = blends_[blend].weight;
        }
    }
    rowBlends_[height] = static_cast<uint32_t>(blend);
    // Swapping with empty vectors releases their memory; painting needs neither.
    std::vector<uint8_t>().swap(state_);
    std::vector<TBlend>().swap(blends_);
    valid_ = true;
}

void THeldComposite::Paint(graphics::TBitmap32& target, const TRect& clip, const graphics::TBitmap32& layer,
                           const TRect& layerArea, int dx, int dy) const
{
    // Painting stays inside the layer's area, so every row read from the layer is in range.
    const TRect paint = clip.Intersect(target.ClipRect()).Intersect(layerArea);
    if (paint.IsEmpty())
        return;
    const TRect moved = area_.Offset(dx, dy);
    // [from, to) are the painted columns the moved composite covers; from >= to when they miss
    // each other.
    const int from = std::max(moved.Left, paint.Left), to = std::min(moved.Right, paint.Right);
    const size_t areaWidth = static_cast<size_t>(area_.Width());
    // The layer's pixels of target columns [left, right) of a row.
    const auto copyBelow = [&](TColor32* out, const TColor32* below, int left, int right) {
        if (left < right)
            std::memcpy(out + left, below + (left - layerArea.Left), static_cast<size_t>(right - left) * sizeof(TColor32));
    };
    // A selection of hundreds of pieces covers most of the frame: its rows go in bands.
    graphics::TRowBands::Run(paint.Top, paint.Bottom, paint.Width(), [&](int bandTop, int bandBottom) {
        for (int y = bandTop; y < bandBottom; ++y) {
            // What lies below with the finished and once-blended pixels over it in one pass, then
            // further blends.
            TColor32* out = target.ScanLine(y);
            const TColor32* below = layer.ScanLine(y - layerArea.Top);
            // Rows outside the composite, or a composite beside the painted part, only show the
            // layer.
            if (y < moved.Top || y >= moved.Bottom || from >= to) {
                copyBelow(out, below, paint.Left, paint.Right);
                continue;
            }
            // The layer's pixels left and right of the composite.
            copyBelow(out, below, paint.Left, from);
            copyBelow(out, below, to, paint.Right);
            const size_t ay = static_cast<size_t>(y - moved.Top), row = ay * areaWidth;
            // The stored pixels of columns [from, to) go over the layer's pixels into the target
            // row.
            graphics::BlendOverRow(out + from, pixels_.data() + row + static_cast<size_t>(from - moved.Left),
                                   below + (from - layerArea.Left), to - from);
            const uint32_t first = rowBlends_[ay], last = rowBlends_[ay + 1];
            // Columns are relative to the composite, so the base is out + moved.Left, and only
            // columns in [from - moved.Left, to - moved.Left) are replayed.
            graphics::BlendPixelsAt(out + moved.Left, further_.Columns.data() + first, further_.Sources.data() + first,
                                    further_.Weights.data() + first, static_cast<int>(last - first),
                                    static_cast<uint32_t>(from - moved.Left), static_cast<uint32_t>(to - moved.Left));
        }
    });
    // Reports the painted area as changed.
    target.Changed(paint);
}

} // namespace gui
