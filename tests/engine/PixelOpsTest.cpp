#include "engine/PixelOps.h"

#include "rtl/Random.h"

#include <gtest/gtest.h>

using namespace engine;
using graphics::TBitmap32;

TEST(PixelOps, BilinearStretchMixesTheNearestPixels)
{
    TBitmap32 source(2, 1), target(4, 1);
    source.SetPixel(0, 0, 0xFF000000);
    source.SetPixel(1, 0, 0xFFFFFFFF);
    StretchBilinear(source, target);
    // Centres map to -0.25 (the edge repeats), 0.25, 0.75 and 1.25.
    EXPECT_EQ(target.Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(target.Pixel(1, 0), 0xFF3F3F3Fu);
    EXPECT_EQ(target.Pixel(2, 0), 0xFFBFBFBFu);
    EXPECT_EQ(target.Pixel(3, 0), 0xFFFFFFFFu);

    // Every pair of neighbours weighed by a quarter or three quarters.
    TBitmap32 row(4, 1), wide(8, 1);
    const uint8_t grey[] = {0, 100, 200, 40};
    for (int x = 0; x < 4; ++x)
        row.SetPixel(x, 0, graphics::Color32(grey[x], grey[x], grey[x], static_cast<uint8_t>(255 - grey[x])));
    StretchBilinear(row, wide);
    const uint8_t expected[] = {0, 25, 75, 125, 175, 160, 80, 40};
    for (int x = 0; x < 8; ++x) {
        const uint8_t e = expected[x];
        EXPECT_EQ(wide.Pixel(x, 0) & 0xFFFFFF, graphics::Color32(e, e, e) & 0xFFFFFF) << x;
    }
    EXPECT_EQ(wide.Pixel(3, 0) >> 24, 255u - 125u); // alpha is mixed the same way

    // A flat picture stays flat at any size, shrinking a lot included.
    TBitmap32 flat(300, 200);
    flat.Clear(0xFF336699);
    for (auto [w, h] : {std::pair{301, 199}, {450, 333}, {100, 40}}) {
        TBitmap32 out(w, h);
        StretchBilinear(flat, out);
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 5)
                ASSERT_EQ(out.Pixel(x, y), 0xFF336699u) << w << "x" << h;
    }
}
