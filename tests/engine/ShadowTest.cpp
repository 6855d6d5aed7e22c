/*
 * Tests the shadow blur, which gives every pixel the alpha sum of its 5 x 5 neighbourhood divided
 * by 25, with the colour fixed to the given grey. MakeShadow writes to a separate buffer and
 * leaves the source alone. MakeShadowInPlace must match a scan-order blur that already reads the
 * blurred values of earlier pixels. DropShadow enlarges the bitmap, blends, and either follows the
 * shape against a back colour or casts the whole box.
 */
#include "engine/Shadow.h"

#include "rtl/Random.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using graphics::TColor32;

namespace {

// The blur as written down: 25 reads per pixel, reading from `from` while writing `to`.
void NaiveBlur(const std::vector<TColor32>& from, std::vector<TColor32>& to, int w, int h, uint8_t grey,
               bool inPlace)
{
    // The one grey byte is repeated into the red, green and blue bytes.
    const TColor32 rgb = (TColor32(grey) << 16) | (TColor32(grey) << 8) | grey;
    // The in-place reference writes each result into src as it goes, so later pixels read the
    // already-blurred alpha of earlier ones.
    std::vector<TColor32> src = from;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h)
                        sum += (inPlace ? src : from)[static_cast<size_t>((y + dy) * w + x + dx)] >> 24;
            // The division truncates; for example, 255 / 25 gives 10.
            const TColor32 value = (TColor32(sum / 25) << 24) | rgb;
            to[static_cast<size_t>(y * w + x)] = value;
            if (inPlace)
                src[static_cast<size_t>(y * w + x)] = value;
        }
}

std::vector<TColor32> RandomAlpha(int w, int h, uint32_t seed)
{
    rtl::TRandom random(seed);
    std::vector<TColor32> pixels(static_cast<size_t>(w * h));
    for (TColor32& p : pixels)
        p = random.Next(3) == 0 ? 0 : (TColor32(random.Next(256)) << 24) | 0x123456;
    return pixels;
}

} // namespace

TEST(Shadow, SinglePixelSpreadsOverTheBoxAndSourceStays)
{
    std::vector<TColor32> source(81, 0);
    // Only the centre pixel (4,4) has alpha 255.
    source[4 * 9 + 4] = 0xFFABCDEF;
    const std::vector<TColor32> before = source;
    std::vector<TColor32> dest(81, 1);
    MakeShadow(source.data(), dest.data(), 9, 9, 30);
    EXPECT_EQ(source, before);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool inside = std::abs(x - 4) <= 2 && std::abs(y - 4) <= 2;
            // Inside the box the alpha is 255 / 25 = 10 = 0x0A, and grey 30 is 0x1E. Outside the
            // box the alpha is 0, but the colour is still grey.
            EXPECT_EQ(dest[static_cast<size_t>(y * 9 + x)], inside ? 0x0A1E1E1Eu : 0x001E1E1Eu) << x << "," << y;
        }
}

TEST(Shadow, BothFormsMatchTheDirectSum)
{
    // The sizes include pictures narrower or shorter than the 5-pixel box.
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {4, 1}, {1, 6}, {5, 5}, {17, 9}, {40, 33}};
    for (auto [w, h] : sizes) {
        const std::vector<TColor32> source = RandomAlpha(w, h, static_cast<uint32_t>(w * 100 + h));
        std::vector<TColor32> expected(source.size()), actual(source.size());
        NaiveBlur(source, expected, w, h, 80, false);
        MakeShadow(source.data(), actual.data(), w, h, 80);
        EXPECT_EQ(actual, expected) << "copy " << w << "x" << h;

        // The in-place form is checked with another grey, against the scan-order reference.
        NaiveBlur(source, expected, w, h, 35, true);
        actual = source;
        MakeShadowInPlace(actual.data(), w, h, 35);
        EXPECT_EQ(actual, expected) << "in place " << w << "x" << h;
    }
}

TEST(Shadow, DropShadowOfNothingIsTransparent)
{
    graphics::TBitmap32 source(6, 4), target;
    source.Clear(0);
    // A 6 x 4 source with a last argument of 4 gives a 10 x 8 target.
    DropShadow(source, target, 1, 0, 4);
    ASSERT_EQ(target.Width(), 10);
    ASSERT_EQ(target.Height(), 8);
    EXPECT_EQ(target.DrawMode(), graphics::TDrawMode::Blend);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(target.Pixel(x, y), 0x00606060u);
}

TEST(Shadow, DropShadowFollowsTheShapeOrTheBox)
{
    // An opaque 4 x 4 square in the top-left of a 6 x 6 source on a white back colour.
    graphics::TBitmap32 source(6, 6);
    // White is both the back colour passed in shape mode and the colour of the source's
    // background.
    source.Clear(0xFFFFFFFF);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.SetPixel(x, y, 0xFF204080);
    graphics::TBitmap32 shape, box;
    // A 1 with a white back colour follows the square's shape; a 0 with back colour 0 shadows the
    // whole box.
    DropShadow(source, shape, 1, 0xFFFFFFFF, 2);
    DropShadow(source, box, 0, 0, 2);
    EXPECT_EQ(shape.Pixel(1, 1), 0xFF204080u); // the shape itself stays
    EXPECT_EQ(box.Pixel(5, 5), 0xFFFFFFFFu);   // box mode draws all of the source over its shadow
    // Below the shape: the cast shadow, softened to grey.
    EXPECT_EQ(shape.Pixel(4, 4) & 0x00FFFFFFu, 0x606060u);
    EXPECT_GT(shape.Pixel(4, 4) >> 24, 0u);
    // Far from the shape nothing is cast; the white back colour became transparent.
    EXPECT_EQ(shape.Pixel(7, 0), 0x00606060u);
    EXPECT_EQ(box.Pixel(7, 7) & 0x00FFFFFFu, 0x606060u);
    EXPECT_GT(box.Pixel(7, 7) >> 24, 0u);
    // Pixel (7,0) is compared with (7,7), where the box casts its shadow, and must come out
    // weaker.
    EXPECT_LT(box.Pixel(7, 0) >> 24, box.Pixel(7, 7) >> 24); // outside the cast rectangle: only softened
}
