/*
 * Exercises TBitmap32 drawing: one-to-one draws with clipping, draw mode and master alpha, a
 * banded large draw against the same draw row by row, CopyFrom, quarter turns, stretched draws
 * under the nearest and kernel resamplers, and a clip rectangle applied to every drawing
 * operation. Most sources come from Numbered, so an expected target pixel is computed from the
 * source position that should land there; other tests compare two routes to the same picture pixel
 * for pixel.
 */
#include "graphics/Bitmap32.h"
#include "graphics/AffineTransformation.h"
#include "graphics/Blend.h"
#include "graphics/RowBands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace graphics;

namespace {

// A bitmap whose every pixel is distinct: 0xFF, x, y, 7.
TBitmap32 Numbered(int w, int h)
{
    // With red set to the column and green to the row, a target pixel names the source pixel it
    // came from, as long as both coordinates stay below 256.
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, Color32(x, y, 7));
    return b;
}

} // namespace

TEST(Draw, OneToOneClipsBothSides)
{
    const TBitmap32 src = Numbered(4, 4);
    TBitmap32 dst(3, 3);
    dst.Draw(-1, 1, {1, 0, 4, 4}, src); // source column 1 lands left of the target
    // The source rectangle's columns 1 to 3 land at x = -1 to 1 and its rows at y = 1 onward, so
    // target (0, 1) holds source (2, 0); row 0 and column 2 receive nothing and keep the zero a
    // new bitmap starts with.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dst.Pixel(x, y), y == 0 || x == 2 ? 0u : Color32(x + 2, y - 1, 7)) << x << "," << y;
    dst.Draw(0, 0, {-10, -10, -5, -5}, src); // nothing of the source: nothing drawn
    EXPECT_EQ(dst.Pixel(0, 0), 0u);
}

TEST(Draw, DrawModeAndMasterAlphaOfTheSource)
{
    TBitmap32 src(2, 1);
    src.SetPixel(0, 0, 0x80FF0000);
    src.SetPixel(1, 0, 0xFF00FF00);
    src.SetMasterAlpha(128);
    TBitmap32 dst(2, 1);
    dst.Clear(0xFF0000FF);
    dst.Draw(0, 0, src); // opaque: a plain copy, master alpha ignored
    EXPECT_EQ(dst.Pixel(0, 0), 0x80FF0000u);
    dst.Clear(0xFF0000FF);
    src.SetDrawMode(TDrawMode::Blend);
    dst.Draw(0, 0, src);
    // In Blend mode the pixel's own alpha is scaled by the master alpha, so the half-transparent
    // red blends with weight Div255(0x80 * 128), while the opaque green pixel blends with the
    // master alpha alone: 255 * 128 / 255 = 128.
    EXPECT_EQ(dst.Pixel(0, 0), BlendPixel(0x80FF0000, 0xFF0000FF, Div255(0x80 * 128)));
    EXPECT_EQ(dst.Pixel(1, 0), BlendPixel(0xFF00FF00, 0xFF0000FF, 128));
}

TEST(Draw, ALargeDrawInBandsEqualsItsRowsDrawnOneByOne)
{
    // Large enough to be shared out in bands of rows; one row at a time is drawn on this thread.
    constexpr int w = 1000, h = 600;
    // A row of 1000 pixels is below kMinPixels while the 600000-pixel area is more than twice it,
    // so the whole draw is split into bands and each single-row draw is not.
    static_assert(static_cast<long long>(w) * h > 2 * TRowBands::kMinPixels && w < TRowBands::kMinPixels);
    TBitmap32 src(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src.SetPixel(x, y, static_cast<TColor32>((x + 3 * y) & 0xFF) << 24 | Color32(x, y, x ^ y));
    TBitmap32 below = Numbered(w, h);
    const struct {
        TDrawMode mode;
        uint32_t masterAlpha;
    } cases[] = {{TDrawMode::Opaque, 255}, {TDrawMode::Blend, 255}, {TDrawMode::Blend, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "blend " << (c.mode == TDrawMode::Blend) << ", master alpha " << c.masterAlpha);
        src.SetDrawMode(c.mode);
        src.SetMasterAlpha(c.masterAlpha);
        TBitmap32 whole = below, rows = below;
        whole.Draw(-3, 5, {0, 1, w, h}, src);
        // Source row y lands on target row y + 4 here just as in the whole draw, where row 1 lands
        // on row 5 and rows pushed past the bottom are clipped.
        for (int y = 1; y < h; ++y)
            rows.Draw(-3, y + 4, {0, y, w, y + 1}, src);
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(std::memcmp(whole.ScanLine(y), rows.ScanLine(y), w * sizeof(TColor32)), 0) << "row " << y;
    }
}

TEST(Draw, CopyFromTakesARectangleAndPadsOutside)
{
    TBitmap32 src = Numbered(3, 3);
    src.SetDrawMode(TDrawMode::Blend);
    TBitmap32 part;
    // The rectangle reaches one column past the 3x3 source, so part is 2x2 and its right column,
    // taken from outside, is zero; the draw mode travels with the pixels.
    part.CopyFrom(src, {2, 1, 4, 3});
    ASSERT_EQ(part.Width(), 2);
    EXPECT_EQ(part.Pixel(0, 0), Color32(2, 1, 7));
    EXPECT_EQ(part.Pixel(1, 1), 0u);
    EXPECT_EQ(part.DrawMode(), TDrawMode::Blend);
}

TEST(Draw, QuarterTurnsAreClockwiseAndCompose)
{
    const TBitmap32 src = Numbered(3, 2);
    TBitmap32 turned;
    src.RotateQuarterTurnsTo(turned, 1);
    ASSERT_EQ(turned.Width(), 2);
    ASSERT_EQ(turned.Height(), 3);
    // Clockwise: the left column, read bottom to top, becomes the top row.
    EXPECT_EQ(turned.Pixel(0, 0), Color32(0, 1, 7));
    EXPECT_EQ(turned.Pixel(1, 0), Color32(0, 0, 7));
    EXPECT_EQ(turned.Pixel(0, 2), Color32(2, 1, 7));
    for (int k : {2, 3, -1, 4, 5}) {
        TBitmap32 stepwise = src;
        // The count is reduced into 0..3 even for negative k: -1 gives 3, 4 gives 0 and 5 gives 1.
        for (int i = 0; i < ((k % 4) + 4) % 4; ++i)
            stepwise.RotateQuarterTurns(1);
        src.RotateQuarterTurnsTo(turned, k);
        EXPECT_EQ(turned, stepwise) << k;
    }
    TBitmap32 big = Numbered(130, 70); // more than one cache block
    TBitmap32 back = big;
    back.RotateQuarterTurns(1);
    back.RotateQuarterTurns(3);
    EXPECT_EQ(back, big);
}

TEST(Stretch, NearestRepeatsPixels)
{
    const TBitmap32 src = Numbered(2, 2);
    TBitmap32 dst(4, 4);
    // Doubling both sides makes each source pixel cover a 2x2 block, so target (x, y) comes from
    // (x / 2, y / 2).
    dst.Draw(TRect{0, 0, 4, 4}, TRect{0, 0, 2, 2}, src);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.Pixel(x, y), Color32(x / 2, y / 2, 7));
    // Shrinking picks pixel centres: 4 to 2 takes columns 1 and 3.
    const TBitmap32 wide = Numbered(4, 1);
    TBitmap32 narrow(2, 1);
    narrow.Draw(TRect{0, 0, 2, 1}, TRect{0, 0, 4, 1}, wide);
    EXPECT_EQ(narrow.Pixel(0, 0), Color32(1, 0, 7));
    EXPECT_EQ(narrow.Pixel(1, 0), Color32(3, 0, 7));
}

TEST(Stretch, KernelResamplersKeepFlatColourAndInterpolate)
{
    for (TResamplerKind kind : {TResamplerKind::Linear, TResamplerKind::Lanczos}) {
        TBitmap32 flat(7, 5);
        flat.Clear(0xFF336699);
        flat.SetResampler(kind);
        TBitmap32 dst(23, 3);
        // The 7x5 source is enlarged across and shrunk down, so both directions of each filter are
        // checked on a flat colour, which must come out exactly.
        dst.Draw(dst.BoundsRect(), flat.BoundsRect(), flat);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 23; ++x)
                ASSERT_EQ(dst.Pixel(x, y), 0xFF336699u);
    }
    // Bilinear enlarging of black|white by 4: centres fall at -0.375, -0.125, 0.125, ... of
    // the source, and the edges repeat.
    TBitmap32 two(2, 1);
    two.SetPixel(0, 0, 0xFF000000);
    two.SetPixel(1, 0, 0xFFFFFFFF);
    two.SetResampler(TResamplerKind::Linear);
    TBitmap32 dst(8, 1);
    dst.Draw(dst.BoundsRect(), two.BoundsRect(), two);
    // Each middle value is 255 times the distance past the black centre, e.g. x = 3 samples 0.375
    // and gives about 96; x = 0, 1, 6 and 7 fall outside 0 to 1 and take the edge pixel.
    const int expected[8] = {0, 0, 32, 96, 159, 223, 255, 255};
    for (int x = 0; x < 8; ++x)
        EXPECT_NEAR(RedOf(dst.Pixel(x, 0)), expected[x], 1) << x;
    // Shrinking averages: 4 columns to 1 under a triangle filter of width 4.
    TBitmap32 stripes(4, 1);
    for (int x = 0; x < 4; ++x)
        stripes.SetPixel(x, 0, x % 2 ? 0xFFFFFFFF : 0xFF000000);
    stripes.SetResampler(TResamplerKind::Linear);
    TBitmap32 one(1, 1);
    one.Draw(one.BoundsRect(), stripes.BoundsRect(), stripes);
    // The filter centred at 2.0 weighs the columns at 0.5 and 3.5 equally, and those at 1.5 and
    // 2.5; each pair is one black and one white, so the result is half white, about 128.
    EXPECT_NEAR(RedOf(one.Pixel(0, 0)), 128, 2);
}

TEST(Stretch, TransparentPixelsLendNoColour)
{
    TBitmap32 src(2, 1);
    src.SetPixel(0, 0, 0xFFFF0000);
    src.SetPixel(1, 0, 0x0000FF00); // transparent green
    src.SetResampler(TResamplerKind::Linear);
    TBitmap32 dst(4, 1);
    dst.Draw(dst.BoundsRect(), src.BoundsRect(), src);
    // Pixels 0 to 2 stay pure red although the linear filter mixes in the green pixel, so a colour
    // counts only as much as its alpha; only the alpha falls toward the transparent end.
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(RedOf(dst.Pixel(x, 0)), 255) << x;
        EXPECT_EQ(GreenOf(dst.Pixel(x, 0)), 0) << x;
    }
    EXPECT_LT(AlphaOf(dst.Pixel(2, 0)), AlphaOf(dst.Pixel(1, 0)));
}

TEST(Stretch, ClipsTheTargetAndBlendsThroughTheSourceMode)
{
    TBitmap32 src(2, 2);
    src.Clear(0x80FFFFFF);
    src.SetDrawMode(TDrawMode::Blend);
    src.SetResampler(TResamplerKind::Nearest);
    TBitmap32 dst(3, 3);
    dst.Clear(0xFF000000);
    // The 5x5 target rectangle starts off the bitmap, so only pixels 0 and 1 on each axis are
    // drawn, and nearest sampling gives each the same half-transparent white.
    dst.Draw(TRect{-3, -3, 2, 2}, src.BoundsRect(), src);
    const TColor32 blended = BlendPixel(0x80FFFFFF, 0xFF000000, 0x80);
    EXPECT_EQ(dst.Pixel(0, 0), blended);
    EXPECT_EQ(dst.Pixel(1, 1), blended);
    EXPECT_EQ(dst.Pixel(2, 2), 0xFF000000u);
    EXPECT_EQ(dst.ChangedArea(), dst.BoundsRect()); // Clear marked all
}

// Every drawing operation, drawn with a clip rectangle, gives inside it the pixels of the whole
// drawing and leaves every pixel outside it as it was.
TEST(Draw, ClipRectangleLimitsEveryOperationToItsPixels)
{
    TBitmap32 sprite = Numbered(9, 7);
    sprite.SetDrawMode(TDrawMode::Blend);
    sprite.SetMasterAlpha(180);
    sprite.SetResampler(TResamplerKind::Linear);
    TAffineTransformation turn;
    turn.Rotate(4, 3, -30);
    turn.Translate(11, 9);
    const struct {
        const char* name;
        std::function<void(TBitmap32&)> draw;
    } cases[] = {
        {"fill", [](TBitmap32& b) { b.FillRect({2, 3, 30, 25}, 0x80FF0000u, TDrawMode::Blend); }},
        {"clear", [](TBitmap32& b) { b.Clear(0xFF00FF00u); }},
        {"line", [](TBitmap32& b) { b.Line(-5, 2, 33, 21, 0xFF0000FFu); }},
        {"steep line", [](TBitmap32& b) { b.Line(30, -4, 3, 27, 0xFF0000FFu); }},
        {"frame", [](TBitmap32& b) { b.FrameRect({3, 8, 15, 30}, 0xFFFFFFFFu); }},
        {"pixel", [](TBitmap32& b) { b.SetPixelS(20, 4, 0xFF123456u); b.SetPixelS(10, 10, 0xFF123456u); }},
        {"draw", [&](TBitmap32& b) { b.Draw(8, 6, sprite); }},
        {"stretch", [&](TBitmap32& b) { b.Draw(TRect{3, 2, 27, 22}, sprite.BoundsRect(), sprite); }},
        {"transform", [&](TBitmap32& b) { Transform(b, sprite, turn); }},
        {"text", [](TBitmap32& b) { b.RenderText(2, 4, QStringLiteral("Wg"), 0xFF000000u); }},
    };
    const TRect clip{7, 5, 19, 16};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap32 whole = Numbered(32, 24), clipped = Numbered(32, 24);
        const TBitmap32 before = whole;
        c.draw(whole);
        clipped.SetClipRect(clip);
        // Resetting after SetClipRect leaves only the drawing's own changes in ChangedArea, which
        // must then lie inside the clip.
        clipped.ResetChangedArea();
        c.draw(clipped);
        EXPECT_TRUE(clipped.ChangedArea().IsEmpty() || clipped.ChangedArea().Intersect(clip) == clipped.ChangedArea());
        int differentInside = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool inside = clip.Contains(x, y);
                ASSERT_EQ(clipped.Pixel(x, y), inside ? whole.Pixel(x, y) : before.Pixel(x, y)) << x << "," << y;
                differentInside += inside && whole.Pixel(x, y) != before.Pixel(x, y);
            }
        EXPECT_GT(differentInside, 0); // the operation drew inside the clip
    }
    TBitmap32 b(4, 4);
    b.SetClipRect({-5, 2, 9, 3});
    // The clip is cut to the bitmap: {-5, 2, 9, 3} within 4x4 gives {0, 2, 4, 3}.
    EXPECT_EQ(b.ClipRect(), (TRect{0, 2, 4, 3}));
    b.ResetClipRect();
    EXPECT_EQ(b.ClipRect(), b.BoundsRect());
}
