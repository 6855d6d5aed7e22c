/*
 * Checks the blend code against a plain floating-point formula. BlendPixel is tried with every
 * weight. Then each kernel from AvailableBlendKernels, and the scalar BlendRow, BlendOverRow,
 * BlendPixelsAt and BlendColorRow, are compared pixel by pixel with BlendPixel on seeded random
 * data. A kernel returns how many pixels it processed, so only that prefix is compared; Over must
 * also leave the pixels after it untouched.
 */
#include "graphics/Bitmap32.h"
#include "graphics/Blend.h"
#include "graphics/BlendKernels.h"

#include "rtl/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace graphics;

namespace {

// The definition of the blend, written plainly with real arithmetic.
uint8_t Reference(double s, double d, double w)
{
    // Rounds half up. For s 100, d 0, w 128: 12800 / 255 = 50.2, which gives 50.
    return static_cast<uint8_t>(std::floor((s * w + d * (255 - w)) / 255 + 0.5));
}

} // namespace

TEST(Blend, PixelMatchesTheDefinitionForEveryWeight)
{
    // Steps of 3 and 5 both reach 0 and 255, since 255 is a multiple of each.
    for (uint32_t w = 0; w <= 255; ++w) {
        for (uint32_t s = 0; s <= 255; s += 3) {
            for (uint32_t d = 0; d <= 255; d += 5) {
                const TColor32 src = Color32(s, 255 - s, s / 2, 77);
                const TColor32 dst = Color32(d, d / 3, 255 - d, d);
                const TColor32 out = BlendPixel(src, dst, w);
                ASSERT_EQ(RedOf(out), Reference(s, d, w)) << s << " " << d << " " << w;
                ASSERT_EQ(GreenOf(out), Reference(255 - s, d / 3, w));
                ASSERT_EQ(BlueOf(out), Reference(s / 2, 255 - d, w));
                // Alpha: the source counts as fully covering by its weight.
                ASSERT_EQ(AlphaOf(out), Reference(255, d, w));
            }
        }
    }
    // An opaque destination gives Reference(255, 255, w) = 255 for any weight.
    EXPECT_EQ(AlphaOf(BlendPixel(0x10203040, 0xFF000000, 0x40)), 255); // opaque stays opaque
}

TEST(Blend, EveryVectorKernelAndTheRowsMatchThePixelBlend)
{
    // The fixed seed makes every run see the same data.
    rtl::TRandom random(7);
    // Each kernel alone (it leaves the pixels it did not do), then BlendRow and the others.
    std::vector<const TBlendKernels*> kernels{nullptr};
    for (const TBlendKernels& k : AvailableBlendKernels())
        kernels.push_back(&k);
    for (const TBlendKernels* kernel : kernels) {
        const std::string name = kernel ? kernel->Name : "BlendRow";
        for (uint32_t master : {255u, 200u, 128u, 1u, 0u}) {
            // Lengths sit below, at and above multiples of 4 and 8, so both whole blocks and
            // leftover pixels are covered.
            for (int n : {0, 1, 3, 4, 7, 8, 12, 15, 64, 67}) {
                std::vector<TColor32> src(n), dst(n), expected(n);
                for (int i = 0; i < n; ++i) {
                    // Mix of fully transparent, opaque and partial pixels, also in whole registers.
                    const uint32_t kind = (i / 8 + random.Next(2)) % 4;
                    const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : uint32_t(random.Next(256));
                    src[i] = (alpha << 24) | uint32_t(random.Next(0x1000000));
                    dst[i] = uint32_t(random.Next(0x10000)) << 16 | uint32_t(random.Next(0x10000));
                    const uint32_t w = BlendWeight(src[i], master);
                    // Weight 0 keeps the destination and weight 255 copies the source exactly, not
                    // merely within rounding.
                    expected[i] = w == 0 ? dst[i] : w == 255 ? src[i] : BlendPixel(src[i], dst[i], w);
                }
                // dst is overwritten below, so the original background is kept for the Over check.
                const std::vector<TColor32> below = dst;
                const int done = kernel ? kernel->Row(dst.data(), src.data(), n, master) : (BlendRow(dst.data(), src.data(), n, master), n);
                ASSERT_EQ(std::vector<TColor32>(dst.begin(), dst.begin() + done),
                          std::vector<TColor32>(expected.begin(), expected.begin() + done))
                    << name << " master " << master << " n " << n;
                // Over takes no master alpha, so its expected values match only when master is
                // 255.
                if (master != 255)
                    continue;
                // The same blend over a separate background, into a third buffer whose other
                // pixels stay as they were.
                std::vector<TColor32> out(n + 1, 0x12345678);
                const int over = kernel ? kernel->Over(out.data(), src.data(), below.data(), n)
                                        : (BlendOverRow(out.data(), src.data(), below.data(), n), n);
                ASSERT_EQ(std::vector<TColor32>(out.begin(), out.begin() + over),
                          std::vector<TColor32>(expected.begin(), expected.begin() + over))
                    << name << " over, n " << n;
                ASSERT_TRUE(std::all_of(out.begin() + over, out.end(), [](TColor32 c) { return c == 0x12345678; }))
                    << name << " wrote past what it did, n " << n;
            }
        }
        // Blends at positions that repeat now and then, near each other or apart, in and
        // across registers.
        if (!kernel || kernel->At) {
            for (int n : {0, 1, 7, 8, 9, 16, 33, 100}) {
                std::vector<uint32_t> at(n), weight(n);
                std::vector<TColor32> src(n), dst(48);
                for (int i = 0; i < n; ++i) {
                    // 48 slots for up to 100 blends makes repeated positions likely. The expected
                    // values apply blends in order, so a repeat composes on the earlier result.
                    at[i] = uint32_t(random.Next(48));
                    src[i] = uint32_t(random.Next(0x10000)) << 16 | uint32_t(random.Next(0x10000));
                    // Weights 1 to 254 keep every blend off the keep and copy shortcuts.
                    weight[i] = 1 + uint32_t(random.Next(254));
                }
                for (TColor32& c : dst)
                    c = 0xFF000000u | uint32_t(random.Next(0x1000000));
                // The range [5, 44) skips blends aimed at positions outside it.
                for (const auto& [from, to] : {std::pair(0u, 48u), std::pair(5u, 44u)}) { // all, or the middle
                    std::vector<TColor32> blended = dst, expected = dst;
                    for (int i = 0; i < n; ++i)
                        if (at[i] >= from && at[i] < to)
                            expected[at[i]] = BlendPixel(src[i], expected[at[i]], weight[i]);
                    if (kernel)
                        kernel->At(blended.data(), at.data(), src.data(), weight.data(), n, from, to);
                    else
                        BlendPixelsAt(blended.data(), at.data(), src.data(), weight.data(), n, from, to);
                    ASSERT_EQ(blended, expected) << name << " at, n " << n << ", from " << from << " to " << to;
                }
            }
        }
        std::vector<TColor32> dst(9, 0xFF102030);
        // Nine pixels give one pixel beyond a block of 8.
        const int done = kernel ? kernel->Color(dst.data(), 9, 0x80FFFFFF, 0x80) : (BlendColorRow(dst.data(), 9, 0x80FFFFFF, 0x80), 9);
        for (int i = 0; i < done; ++i)
            EXPECT_EQ(dst[i], BlendPixel(0x80FFFFFF, 0xFF102030, 0x80)) << name;
    }
}

TEST(Blend, FastPathsKeepOrCopy)
{
    std::vector<TColor32> dst(8, 0xFF112233);
    const std::vector<TColor32> clear(8, 0x00FFFFFF);
    // Fully transparent source pixels leave dst unchanged, and the opaque row after it is copied
    // as is.
    BlendRow(dst.data(), clear.data(), 8, 255);
    EXPECT_EQ(dst, std::vector<TColor32>(8, 0xFF112233));
    const std::vector<TColor32> solid(8, 0xFF445566);
    BlendRow(dst.data(), solid.data(), 8, 255);
    EXPECT_EQ(dst, solid);
    // Master alpha 0 hides even opaque pixels.
    const std::vector<TColor32> other(8, 0xFF000000);
    // Master alpha 0 makes every weight 0, so dst keeps the previous solid colour.
    BlendRow(dst.data(), other.data(), 8, 0);
    EXPECT_EQ(dst, solid);
}
