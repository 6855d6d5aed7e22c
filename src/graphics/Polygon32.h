#pragma once

#include "graphics/Bitmap32.h"

#include <cstdint>
#include <vector>

namespace graphics {

// A point in 16.16 fixed point.
struct TFixedPoint {
    int32_t X = 0;
    int32_t Y = 0;

    static constexpr TFixedPoint FromInt(int x, int y) { return {x * 65536, y * 65536}; }
    friend bool operator==(const TFixedPoint&, const TFixedPoint&) = default;
};

// A closed polygon of one or more contours, filled with the even-odd rule and without
// anti-aliasing: a pixel is inside when its centre is.
class TPolygon32 {
public:
    using TContour = std::vector<TFixedPoint>;

    void Clear() { contours_.clear(); }
    // Starts a new contour; Add appends to the last one.
    void NewLine() { contours_.emplace_back(); }
    void Add(TFixedPoint point);
    const std::vector<TContour>& Contours() const { return contours_; }
    std::vector<TContour>& Contours() { return contours_; }

    // Fills with a colour, opaque or blended by the colour's alpha.
    void Fill(TBitmap32& target, TColor32 color, TDrawMode mode = TDrawMode::Opaque) const;
    // Fills with pattern repeated from the target's origin, combined through the pattern's
    // draw mode and master alpha.
    void FillPattern(TBitmap32& target, const TBitmap32& pattern) const;

private:
    // Calls span(y, x1, x2) for every run of inside pixels [x1, x2) clipped to the target.
    template <typename SpanFn>
    void Rasterize(const TBitmap32& target, SpanFn&& span) const;

    std::vector<TContour> contours_;
};

} // namespace graphics
