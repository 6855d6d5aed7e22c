/*
 * Keeps a 2-D affine transform as six coefficients and draws a bitmap through it. Translate, Scale
 * and Rotate each add a step after those already set, so the steps apply in the order of the
 * calls. Transform walks the target rectangle that the source's corners map to, clipped. It maps
 * each pixel centre back through the inverse and samples the source by nearest pixel or an
 * alpha-weighted bilinear mix, then copies or blends the result.
 */
#include "graphics/AffineTransformation.h"

#include "graphics/Blend.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace graphics {

void TAffineTransformation::Clear()
{
    // Identity, with x' = a x + c y + e and y' = b x + d y + f, as Transform computes.
    m_ = {1, 0, 0, 1, 0, 0};
}

void TAffineTransformation::Multiply(const std::array<double, 6>& n)
{
    // this := n ∘ this
    const auto& [a, b, c, d, e, f] = m_;
    // Each new step acts on points already moved by earlier ones: Translate(5, 0) then Scale(2, 2)
    // gives e = 10.
    m_ = {n[0] * a + n[2] * b, n[1] * a + n[3] * b, n[0] * c + n[2] * d,
          n[1] * c + n[3] * d, n[0] * e + n[2] * f + n[4], n[1] * e + n[3] * f + n[5]};
}

void TAffineTransformation::Translate(double dx, double dy)
{
    Multiply({1, 0, 0, 1, dx, dy});
}

void TAffineTransformation::Scale(double sx, double sy)
{
    Multiply({sx, 0, 0, sy, 0, 0});
}

void TAffineTransformation::Rotate(double cx, double cy, double angle)
{
    // Moves the centre to the origin, rotates, then moves it back; angle 90 sends the offset (1,
    // 0) from the centre to (0, -1).
    const double r = angle * std::numbers::pi / 180;
    const double s = std::sin(r), c = std::cos(r);
    Translate(-cx, -cy);
    Multiply({c, -s, s, c, 0, 0});
    Translate(cx, cy);
}

void TAffineTransformation::Transform(double x, double y, double& outX, double& outY) const
{
    outX = m_[0] * x + m_[2] * y + m_[4];
    outY = m_[1] * x + m_[3] * y + m_[5];
}

bool TAffineTransformation::Inverse(TAffineTransformation& inverse) const
{
    const auto& [a, b, c, d, e, f] = m_;
    const double det = a * d - b * c;
    // With a near-zero determinant (such as scale 0 on an axis) there is no usable inverse, and
    // inverse is left unchanged.
    if (std::fabs(det) < 1e-12)
        return false;
    inverse.m_ = {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
    return true;
}

TRect TAffineTransformation::TransformedBounds(const TRect& rect) const
{
    double xs[4], ys[4];
    Transform(rect.Left, rect.Top, xs[0], ys[0]);
    Transform(rect.Right, rect.Top, xs[1], ys[1]);
    Transform(rect.Left, rect.Bottom, xs[2], ys[2]);
    Transform(rect.Right, rect.Bottom, xs[3], ys[3]);
    // Clamping before the cast keeps huge scales or offsets from overflowing int.
    auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
    return {clampInt(std::floor(*std::min_element(xs, xs + 4))), clampInt(std::floor(*std::min_element(ys, ys + 4))),
            clampInt(std::ceil(*std::max_element(xs, xs + 4))), clampInt(std::ceil(*std::max_element(ys, ys + 4)))};
}

namespace {

// Bilinear sample at (u, v) in pixel-centre coordinates, colour weighted by alpha; pixels
// outside the source are transparent.
TColor32 SampleBilinear(const TBitmap32& src, double u, double v)
{
    const double fu = std::floor(u), fv = std::floor(v);
    const int x0 = static_cast<int>(fu), y0 = static_cast<int>(fv);
    // Fractions are rounded to 1/256, so the four weights sum to 65536; u = 2.5 gives x0 = 2 and
    // fx = 128.
    const uint32_t fx = static_cast<uint32_t>((u - fu) * 256 + 0.5), fy = static_cast<uint32_t>((v - fv) * 256 + 0.5);
    const uint32_t w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
    const TColor32 p[4] = {src.PixelS(x0, y0), src.PixelS(x0 + 1, y0), src.PixelS(x0, y0 + 1),
                           src.PixelS(x0 + 1, y0 + 1)};
    uint64_t a = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        // Transparent neighbours add nothing to the colour: halfway between an opaque red-200
        // pixel and a clear one gives red 200 and alpha (32768 * 255 + 32768) >> 16 = 128.
        const uint64_t wa = uint64_t(w[i]) * AlphaOf(p[i]);
        a += wa;
        r += wa * RedOf(p[i]);
        g += wa * GreenOf(p[i]);
        b += wa * BlueOf(p[i]);
    }
    // All weighted alphas are zero, so the sample is transparent and the division is skipped.
    if (a == 0)
        return 0;
    const uint64_t half = a / 2;
    return Color32(static_cast<uint8_t>((r + half) / a), static_cast<uint8_t>((g + half) / a),
                   static_cast<uint8_t>((b + half) / a), static_cast<uint8_t>((a + 32768) >> 16));
}

} // namespace

void Transform(TBitmap32& target, const TBitmap32& source, const TAffineTransformation& transformation)
{
    TAffineTransformation inverse;
    if (source.Empty() || !transformation.Inverse(inverse))
        return;
    const TRect area = transformation.TransformedBounds(source.BoundsRect()).Intersect(target.ClipRect());
    if (area.IsEmpty())
        return;
    const bool nearest = source.Resampler() == TResamplerKind::Nearest;
    const bool blend = source.DrawMode() == TDrawMode::Blend;
    // Blending also takes the half-covered pixels along the edges; an opaque copy takes the
    // pixels whose centre falls on the source.
    const double margin = blend && !nearest ? 0.5 : 0.0;
    const double w = source.Width(), h = source.Height();
    for (int y = area.Top; y < area.Bottom; ++y) {
        TColor32* row = target.ScanLine(y);
        for (int x = area.Left; x < area.Right; ++x) {
            double u, v;
            // Mapping target centres back to the source gives every covered target pixel one
            // sample, with no holes.
            inverse.Transform(x + 0.5, y + 0.5, u, v);
            if (u < -margin || v < -margin || u >= w + margin || v >= h + margin)
                continue;
            // The margin is zero for nearest, so u and v are non-negative here and the casts floor
            // them.
            const TColor32 c = nearest ? source.Pixel(static_cast<int>(u), static_cast<int>(v))
                                       : SampleBilinear(source, u - 0.5, v - 0.5);
            if (!blend) {
                row[x] = c;
                continue;
            }
            const uint32_t weight = BlendWeight(c, source.MasterAlpha());
            if (weight != 0)
                row[x] = BlendPixel(c, row[x], weight);
        }
    }
    target.Changed(area);
}

} // namespace graphics
