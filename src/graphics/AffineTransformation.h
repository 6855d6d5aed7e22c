#pragma once

#include "graphics/Bitmap32.h"

#include <array>

namespace graphics {

// A 2-D affine map x' = a·x + c·y + e, y' = b·x + d·y + f. Each operation applies after the
// ones before it.
class TAffineTransformation {
public:
    void Clear();
    void Translate(double dx, double dy);
    void Scale(double sx, double sy);
    // Turns by angle degrees about (cx, cy). Positive angles turn counter-clockwise on the
    // screen (y grows downwards), negative ones clockwise.
    void Rotate(double cx, double cy, double angle);

    void Transform(double x, double y, double& outX, double& outY) const;
    // The inverse map; false when the transformation is singular.
    bool Inverse(TAffineTransformation& inverse) const;
    // The smallest pixel rectangle holding the transformed rectangle.
    TRect TransformedBounds(const TRect& rect) const;

private:
    void Multiply(const std::array<double, 6>& m);

    // a, b, c, d, e, f as above.
    std::array<double, 6> m_{1, 0, 0, 1, 0, 0};
};

// Draws source into target through the transformation, sampling bilinearly (nearest when the
// source's resampler is Nearest), combined through the source's draw mode and master alpha.
void Transform(TBitmap32& target, const TBitmap32& source, const TAffineTransformation& transformation);

} // namespace graphics
