#pragma once

#include "graphics/Bitmap32.h"
#include "graphics/Color32.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <vector>

namespace gui {

// The held pieces (shadows and images) blended once, for drag steps that only move them. Most
// of their pixels do not depend on what lies below: an opaque pixel decides the colour, and
// whatever is blended over it later can be blended at once. Those pixels are kept finished
// (opaque); a pixel that only has blends keeps its first blend's source in their place, so
// one blended row puts finished and once-blended pixels over the background at once, and the
// rare further blends are replayed after it in their order. Painting gives exactly the pixels
// that blending every image over that background one after another gives.
class THeldComposite {
public:
    bool Valid() const { return valid_; }
    void Clear() { valid_ = false; }
    // The target pixels the composite covers where it was made.
    const graphics::TRect& Area() const { return area_; }

    // Starts a composite over area (target pixels); Add the images bottom to top, then Finish.
    void Begin(const graphics::TRect& area);
    // width x height pixels with their top-left corner at (x, y), each blended by its alpha.
    void Add(int x, int y, const graphics::TColor32* pixels, int width, int height);
    void Finish();

    // Paints clip of target: the background (layer, holding layerArea of the target) with the
    // composite moved by (dx, dy) over it.
    void Paint(graphics::TBitmap32& target, const graphics::TRect& clip, const graphics::TBitmap32& layer,
               const graphics::TRect& layerArea, int dx, int dy) const;

private:
    enum TState : uint8_t { sEmpty, sFinished, sBlendedOnce, sBlendedMore };
    // A further blend of one source pixel over the pixel at `at` (index in the area), while
    // the composite is made.
    struct TBlend {
        uint32_t at;
        graphics::TColor32 source;
        uint32_t weight;
        uint32_t pass = 0; // how many further blends of the pixel come before it
    };
    // The further blends once it is made, row by row in the order they are replayed: the
    // column in the area, the source pixel and its weight.
    struct TFurtherBlends {
        std::vector<uint32_t> Columns;
        std::vector<graphics::TColor32> Sources;
        std::vector<uint32_t> Weights;
    };

    graphics::TRect area_;
    bool valid_ = false;
    // Per pixel of the area: the finished colour, the first blend's source, or 0.
    std::vector<graphics::TColor32> pixels_;
    std::vector<uint8_t> state_; // while being made
    std::vector<TBlend> blends_; // while being made
    TFurtherBlends further_;
    std::vector<uint32_t> rowBlends_; // further blends of row y: [rowBlends_[y], rowBlends_[y + 1])
};

} // namespace gui
