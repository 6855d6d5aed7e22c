#include "gui/RestingLayer.h"

#include "graphics/RowBands.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

namespace gui {

using graphics::TBitmap32;
using graphics::TColor32;
using graphics::TRect;

namespace {

// Row y of part in a layer bitmap, which holds area.
TColor32* LayerRow(TBitmap32& layer, const TRect& area, const TRect& part, int y)
{
    return layer.ScanLine(y - area.Top) + (part.Left - area.Left);
}

size_t RowBytes(const TRect& part)
{
    return static_cast<size_t>(part.Width()) * sizeof(TColor32);
}

void KeepPart(TBitmap32& layer, const TRect& area, const TBitmap32& target, const TRect& part)
{
    for (int y = part.Top; y < part.Bottom; ++y)
        std::memcpy(LayerRow(layer, area, part, y), target.ScanLine(y) + part.Left, RowBytes(part));
}

} // namespace

bool TRestingLayer::Recorded(const TRect& area, const TKey& key, double zoom) const
{
    return area == area_ && zoom == zoom_ && key == key_;
}

bool TRestingLayer::Shows(const TRect& area, const TKey& key, double zoom) const
{
    return valid_ && Recorded(area, key, zoom);
}

bool TRestingLayer::Restore(TBitmap32& target, const TRect& area, const TRect& part, const TKey& key, double zoom)
{
    if (part.IsEmpty() || !Shows(area, key, zoom))
        return false;
    // At "fit" the board covers the frame. Each row is compared and copied while it is at hand,
    // in bands of rows; when a band finds a row whose background changed, every band stops and
    // the rows already copied get their background back (they were equal to it).
    std::atomic<bool> same = true;
    std::mutex mutex;
    std::vector<std::pair<int, int>> copied; // rows [first, second) of target now from the layer
    graphics::TRowBands::Run(part.Top, part.Bottom, part.Width(), [&](int bandTop, int bandBottom) {
        int y = bandTop;
        for (; y < bandBottom && same.load(std::memory_order_relaxed); ++y) {
            TColor32* row = target.ScanLine(y) + part.Left;
            if (std::memcmp(LayerRow(below_, area_, part, y), row, RowBytes(part)) != 0) {
                same = false;
                break;
            }
            std::memcpy(row, LayerRow(pixels_, area_, part, y), RowBytes(part));
        }
        std::lock_guard lock(mutex);
        copied.emplace_back(bandTop, y);
    });
    if (!same) {
        for (const auto& [first, last] : copied)
            for (int y = first; y < last; ++y)
                std::memcpy(target.ScanLine(y) + part.Left, LayerRow(below_, area_, part, y), RowBytes(part));
        return false;
    }
    target.Changed(part);
    return true;
}

bool TRestingLayer::Begin(const TBitmap32& target, const TRect& area, const TRect& part, const TKey& key, double zoom,
                          TKeep keep)
{
    const bool refresh = part != area && Shows(area, key, zoom);
    valid_ = false; // until Finish
    if (part.IsEmpty())
        return false;
    if (part == area) {
        const bool again = Recorded(area, key, zoom);
        area_ = area;
        key_ = key;
        zoom_ = zoom;
        if (keep == TKeep::Never || (keep == TKeep::IfRepeated && !again))
            return false;
        below_.SetSize(area.Width(), area.Height());
        pixels_.SetSize(area.Width(), area.Height());
        pixels_.SetDrawMode(graphics::TDrawMode::Opaque);
    } else if (!refresh) {
        return false;
    }
    KeepPart(below_, area_, target, part);
    return true;
}

void TRestingLayer::Finish(const TBitmap32& target, const TRect& part)
{
    KeepPart(pixels_, area_, target, part);
    valid_ = true;
}

} // namespace gui
