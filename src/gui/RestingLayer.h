#pragma once

#include "graphics/Bitmap32.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <vector>

namespace gui {

// The pieces that lie still, as a paint drew them over what lay below the board, kept with
// what lay below: a later paint of the same pieces over the same background copies them back
// instead of drawing every piece again, and a drag step repaints from them what the held
// pieces left. What was drawn is known by a key, one entry per piece bottom to top; the
// background is compared pixel for pixel, so a wallpaper that changed is never covered by a
// stale copy.
class TRestingLayer {
public:
    // When a whole paint keeps the layer: never, when the whole paint before drew the same
    // pieces (a paint that changes them, such as a drop, then costs no copies), or at once.
    enum class TKeep { Never, IfRepeated, Now };

    struct TEntry {
        uint32_t Index = 0; // the piece's row-major index
        int32_t X = 0, Y = 0; // where its top-left corner lands on the target
        uint32_t Look = 0; // its rotation and how it is drawn
        bool operator==(const TEntry&) const = default;
    };
    using TKey = std::vector<TEntry>;

    bool Valid() const { return valid_; }
    void Forget() { valid_ = false; }
    // The target pixels the layer holds, and their pixels.
    const graphics::TRect& Area() const { return area_; }
    const graphics::TBitmap32& Pixels() const { return pixels_; }

    // Paints part of target (inside area, the board's pixels) from the layer when the layer
    // shows key's pieces at zoom over area, and what lies below part now is what lay below it
    // then; false, with nothing painted, otherwise.
    bool Restore(graphics::TBitmap32& target, const graphics::TRect& area, const graphics::TRect& part,
                 const TKey& key, double zoom);
    // Before key's pieces are drawn into part of target: keeps what lies below part and
    // returns true when the layer is to be kept once they are; forgets the layer and returns
    // false otherwise. A whole paint (part is the area) is kept as `keep` says; a paint of one
    // area refreshes a layer that shows the same pieces.
    bool Begin(const graphics::TBitmap32& target, const graphics::TRect& area, const graphics::TRect& part,
               const TKey& key, double zoom, TKeep keep);
    // After Begin returned true and the pieces were drawn: keeps part of target.
    void Finish(const graphics::TBitmap32& target, const graphics::TRect& part);

private:
    // area, key and zoom are those of the last whole paint; and the layer holds its pixels.
    bool Recorded(const graphics::TRect& area, const TKey& key, double zoom) const;
    bool Shows(const graphics::TRect& area, const TKey& key, double zoom) const;

    graphics::TBitmap32 below_; // what lay below the pieces, area_'s pixels
    graphics::TBitmap32 pixels_; // the pieces over it
    graphics::TRect area_;
    TKey key_;
    double zoom_ = 0;
    bool valid_ = false;
};

} // namespace gui
