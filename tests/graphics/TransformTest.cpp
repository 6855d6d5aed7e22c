/*
 * Checks TAffineTransformation's rotation sign and inverse, Transform drawing a bitmap through
 * one, and TPolygon32 fills under the pixel-centre and even-odd rules and with patterns. Count
 * tallies pixels of one exact colour, so coverage is checked as a number of pixels.
 */
#include "graphics/AffineTransformation.h"
#include "graphics/Blend.h"
#include "graphics/Polygon32.h"

#include <gtest/gtest.h>

using namespace graphics;

namespace {

TBitmap32 Numbered(int w, int h)
{
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, Color32(x * 10, y * 10, 7));
    return b;
}

int Count(const TBitmap32& b, TColor32 c)
{
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            n += b.Pixel(x, y) == c;
    return n;
}

} // namespace

TEST(Affine, RotationDirectionAndInverse)
{
    TAffineTransformation t;
    t.Rotate(0, 0, 90); // positive: counter-clockwise on screen, (1, 0) goes up
    double x, y;
    t.Transform(1, 0, x, y);
    EXPECT_NEAR(x, 0, 1e-12);
    // Screen y grows downward, so counter-clockwise moves (1, 0) to (0, -1).
    EXPECT_NEAR(y, -1, 1e-12);
    t.Translate(5, 7);
    TAffineTransformation inverse;
    ASSERT_TRUE(t.Inverse(inverse));
    double u, v;
    t.Transform(3, 4, x, y);
    inverse.Transform(x, y, u, v);
    EXPECT_NEAR(u, 3, 1e-9);
    EXPECT_NEAR(v, 4, 1e-9);
    TAffineTransformation flat;
    // Scaling x by zero flattens the plane onto a line, which has no inverse.
    flat.Scale(0, 1);
    EXPECT_FALSE(flat.Inverse(inverse));
}

TEST(Affine, QuarterRotationAboutTheCentreEqualsAQuarterTurn)
{
    for (TResamplerKind kind : {TResamplerKind::Nearest, TResamplerKind::Linear}) {
        TBitmap32 src = Numbered(6, 6);
        src.SetResampler(kind);
        TAffineTransformation t;
        t.Rotate(3, 3, -90); // negative: clockwise
        TBitmap32 dst(6, 6);
        // Rotating the 6x6 bitmap about its centre maps pixel centres onto pixel centres, so even
        // linear sampling must match the quarter turn exactly.
        Transform(dst, src, t);
        TBitmap32 turned;
        src.RotateQuarterTurnsTo(turned, 1);
        EXPECT_EQ(dst, turned);
    }
}

TEST(Affine, TranslatedBlendIntoALargerTarget)
{
    TBitmap32 src(2, 2);
    src.Clear(0x80FFFFFF);
    src.SetDrawMode(TDrawMode::Blend);
    src.SetResampler(TResamplerKind::Linear);
    TAffineTransformation t;
    t.Translate(3, 1);
    TBitmap32 dst(8, 5);
    dst.Clear(0xFF000000);
    Transform(dst, src, t);
    const TColor32 blended = BlendPixel(0x80FFFFFF, 0xFF000000, 0x80);
    EXPECT_EQ(Count(dst, blended), 4);
    EXPECT_EQ(dst.Pixel(3, 1), blended);
    EXPECT_EQ(dst.Pixel(4, 2), blended);
    // Whole-pixel translation puts the 2x2 source on four pixels; the other 36 of the 40 stay
    // black.
    EXPECT_EQ(Count(dst, 0xFF000000), 36);
}

TEST(Polygon, PixelCentresDecideAndEvenOddMakesHoles)
{
    TPolygon32 square;
    for (auto [x, y] : {std::pair{1, 1}, {5, 1}, {5, 5}, {1, 5}})
        square.Add(TFixedPoint::FromInt(x, y));
    TBitmap32 b(8, 8);
    square.Fill(b, 0xFFFFFFFF);
    // Centres 1.5 to 4.5 lie inside the square from 1 to 5 on each axis: 4x4 = 16 pixels, and (5,
    // 5), centred at 5.5, is out.
    EXPECT_EQ(Count(b, 0xFFFFFFFF), 16);
    EXPECT_EQ(b.Pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(b.Pixel(5, 5), 0u);

    // NewLine starts a second contour; under even-odd its 2x2 inside becomes a hole, leaving 16 -
    // 4 = 12.
    square.NewLine();
    for (auto [x, y] : {std::pair{2, 2}, {4, 2}, {4, 4}, {2, 4}})
        square.Add(TFixedPoint::FromInt(x, y));
    b.Clear();
    square.Fill(b, 0xFFFFFFFF);
    EXPECT_EQ(Count(b, 0xFFFFFFFF), 12);
    EXPECT_EQ(b.Pixel(2, 2), 0u);

    // A triangle running far outside is clipped; half pixels follow the centre rule.
    TPolygon32 big;
    // Points are 16.16 fixed point, 65536 to a pixel.
    big.Add({-100 * 65536, -100 * 65536});
    big.Add({100 * 65536, -100 * 65536});
    big.Add({100 * 65536, 100 * 65536});
    b.Clear();
    big.Fill(b, 0x80FFFFFF, TDrawMode::Blend);
    // Above the diagonal y = x; centres on the diagonal lie on the left edge and count.
    EXPECT_EQ(Count(b, BlendPixel(0x80FFFFFF, 0, 0x80)), 36);
}

TEST(Polygon, PatternIsAnchoredAtTheTargetOrigin)
{
    TBitmap32 pattern(2, 1);
    pattern.SetPixel(0, 0, 0xFFFF0000);
    pattern.SetPixel(1, 0, 0xFF0000FF);
    TPolygon32 rect;
    for (auto [x, y] : {std::pair{1, 0}, {6, 0}, {6, 2}, {1, 2}})
        rect.Add(TFixedPoint::FromInt(x, y));
    TBitmap32 b(8, 3);
    // The pattern repeats from the target's x = 0, not from the polygon's left edge at 1, so odd
    // columns take pattern pixel 1.
    rect.FillPattern(b, pattern);
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(b.Pixel(x, 1), x % 2 ? 0xFF0000FFu : 0xFFFF0000u) << x;
    EXPECT_EQ(b.Pixel(0, 0), 0u);
    EXPECT_EQ(b.Pixel(6, 0), 0u);
}
