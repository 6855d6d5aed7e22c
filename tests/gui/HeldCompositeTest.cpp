// The held pieces' composite against blending the same images one after another.
#include "gui/HeldComposite.h"

#include "graphics/Blend.h"
#include "graphics/Bitmap32.h"
#include "rtl/Random.h"

#include <gtest/gtest.h>

#include <vector>

using graphics::TBitmap32;
using graphics::TColor32;
using graphics::TRect;

namespace {

struct TImage {
    int x, y, width, height;
    std::vector<TColor32> pixels;
};

// An image whose pixels are opaque, half transparent, faint or transparent at random.
TImage RandomImage(rtl::TRandom& random, int x, int y, int width, int height)
{
    TImage image{x, y, width, height, {}};
    const uint32_t alphas[] = {0, 0x20, 0xA0, 0xFF, 0xFF};
    for (int i = 0; i < width * height; ++i)
        image.pixels.push_back(alphas[random.Next(5)] << 24 | static_cast<uint32_t>(random.Next(0x1000000)));
    return image;
}

TBitmap32 Background(int width, int height)
{
    TBitmap32 b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, 0xFF000000u | uint32_t(x * 7) << 16 | uint32_t(y * 5) << 8 | 0x40u);
    return b;
}

} // namespace

// Overlapping images with every mix of opaque and half-transparent pixels, moved and clipped:
// the composite paints exactly what blending them one by one over the background paints, and
// leaves the pixels outside the clip alone. A clip of the whole target is painted in bands of
// rows on several threads; the last case puts the images across the bands' border.
TEST(HeldCompositeTest, PaintsWhatBlendingTheImagesInTurnPaints)
{
    rtl::TRandom random(9);
    const std::vector<TImage> images{RandomImage(random, 10, 8, 20, 14), RandomImage(random, 18, 12, 16, 16),
                                     RandomImage(random, 14, 4, 9, 25), RandomImage(random, 25, 20, 12, 6)};
    gui::THeldComposite composite;
    composite.Begin({10, 4, 37, 29});
    for (const TImage& image : images)
        composite.Add(image.x, image.y, image.pixels.data(), image.width, image.height);
    composite.Finish();
    ASSERT_TRUE(composite.Valid());

    constexpr int width = 640, height = 480;
    const TBitmap32 layer = Background(width, height);
    const struct {
        int dx, dy;
        TRect clip;
    } cases[] = {{0, 0, {0, 0, width, height}},
                 {5, -3, {0, 0, width, height}},
                 {-12, 9, {3, 10, 40, 30}},
                 {20, 15, {30, 20, 64, 48}},
                 {300, 225, {0, 0, width, height}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "moved " << c.dx << ", " << c.dy);
        TBitmap32 expected = layer;
        for (const TImage& image : images)
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    const int tx = image.x + x + c.dx, ty = image.y + y + c.dy;
                    const TColor32 pixel = image.pixels[size_t(y * image.width + x)];
                    if (c.clip.Contains(tx, ty))
                        graphics::BlendRow(expected.ScanLine(ty) + tx, &pixel, 1, 255);
                }
        TBitmap32 painted(width, height);
        painted.Clear(0xFF123456u);
        composite.Paint(painted, c.clip, layer, layer.BoundsRect(), c.dx, c.dy);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(painted.Pixel(x, y), c.clip.Contains(x, y) ? expected.Pixel(x, y) : 0xFF123456u)
                    << x << "," << y;
    }
}
