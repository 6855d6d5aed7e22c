/*
 * Tests TBitmap32 on its size guard and checked pixel access, its shared image view and Assign
 * conversion, clipped fills, lines and frames, changed-area tracking, unantialiased text, platform
 * colour conversion and DisplayText. Each test draws on a small bitmap and checks pixels directly
 * or through Painted. Painted reduces a bitmap to the set of coordinates that differ from a
 * background colour.
 */
#include "graphics/Bitmap32.h"
#include "graphics/Blend.h"
#include "graphics/PlatformColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <set>

using namespace graphics;

namespace {

// The pixels of b that differ from `background`, for compact comparisons.
std::set<std::pair<int, int>> Painted(const TBitmap32& b, TColor32 background = 0)
{
    // The set orders pairs by x, then y, so two results compare equal whatever order the pixels
    // were drawn in.
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != background)
                out.insert({x, y});
    return out;
}

} // namespace

TEST(Bitmap32, SizeGuardAndCheckedAccess)
{
    TBitmap32 b(3, 2);
    // 3 x 2 pixels at 4 bytes each gives 24 bytes.
    EXPECT_EQ(b.ByteCount(), 24u);
    b.Clear(0xFF112233);
    b.SetPixelS(5, 5, 1); // outside: ignored
    // The checked reader returns 0 for coordinates outside the bitmap, and the checked writer on
    // the line above changes nothing.
    EXPECT_EQ(b.PixelS(-1, 0), 0u);
    EXPECT_EQ(b.PixelS(2, 1), 0xFF112233u);
    EXPECT_THROW(b.SetSize(100000, 100000), EGraphicsError);
    EXPECT_THROW(b.SetSize(-1, 5), EGraphicsError);
    EXPECT_EQ(b.Width(), 3); // a refused size leaves the bitmap as it was
}

TEST(Bitmap32, ImageViewSharesThePixelsAndAssignConverts)
{
    TBitmap32 b(2, 2);
    b.Clear(0x80FF0000);
    // The view uses the bitmap's own memory, as the address comparison below shows, so it is only
    // valid while the bitmap keeps that buffer.
    QImage view = b.AsImage();
    EXPECT_EQ(view.pixel(1, 1), 0x80FF0000u);
    EXPECT_EQ(view.constBits(), reinterpret_cast<const uchar*>(b.Bits()));

    QImage rgb(1, 2, QImage::Format_RGB888);
    rgb.setPixel(0, 1, qRgb(1, 2, 3));
    // Assign converts the 24-bit image to 32 bits: width and height follow the image, and qRgb(1,
    // 2, 3) becomes opaque 0xFF010203.
    b.Assign(rgb);
    EXPECT_EQ(b.Width(), 1);
    EXPECT_EQ(b.Pixel(0, 1), 0xFF010203u);
}

TEST(Bitmap32, FillsAreClippedAndBlendByTheColoursAlpha)
{
    TBitmap32 b(4, 3);
    b.Clear(0xFF000000);
    // The rectangle's right and bottom are exclusive: {-5, -5, 2, 1} clips to columns 0 and 1 of
    // row 0.
    b.FillRect({-5, -5, 2, 1}, 0xFFFF0000);
    EXPECT_EQ(Painted(b, 0xFF000000), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}}));
    // In Blend mode the colour's own alpha 0x80 is the weight. Only row 2 lies inside, so row 1
    // stays black.
    b.FillRect({0, 2, 100, 100}, 0x80FFFFFF, TDrawMode::Blend);
    EXPECT_EQ(b.Pixel(3, 2), BlendPixel(0x80FFFFFF, 0xFF000000, 0x80));
    EXPECT_EQ(b.Pixel(3, 1), 0xFF000000u);
    // Here right 2 is less than left 3, so the rectangle is empty.
    b.FillRect({3, 0, 2, 3}, 0xFF00FF00); // inverted: nothing
    EXPECT_EQ(b.Pixel(2, 1), 0xFF000000u);
}

TEST(Bitmap32, LinesIncludeBothEndsAndClip)
{
    TBitmap32 b(6, 6);
    // Ends 4 to 1 are swapped internally, and both ends are drawn.
    b.HorzLine(4, 1, 1, 1); // reversed ends
    // The run from y 7 to y 4 at x 0 is clipped to rows 4 and 5.
    b.VertLine(0, 7, 4, 2); // one end outside
    using P = std::set<std::pair<int, int>>;
    EXPECT_EQ(Painted(b), (P{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {0, 4}, {0, 5}}));

    b.Clear();
    b.Line(0, 0, 5, 2, 1);
    // dx 5 dominates dy 2, so there is one pixel per column, and y steps up at x 2 and x 4.
    EXPECT_EQ(Painted(b), (P{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    b.Clear();
    b.Line(5, 5, 5, 5, 1);
    EXPECT_EQ(Painted(b), (P{{5, 5}}));

    // A clipped line lands on the same pixels as the same line on a larger bitmap.
    TBitmap32 big(40, 40);
    // Shifting by 17 maps the small bitmap's 6 x 6 window onto big's pixels 17 to 22.
    big.Line(-7 + 17, -3 + 17, 23 + 17, 11 + 17, 1);
    b.Clear();
    b.Line(-7, -3, 23, 11, 1);
    P expected;
    for (auto [x, y] : Painted(big))
        if (x - 17 >= 0 && x - 17 < 6 && y - 17 >= 0 && y - 17 < 6)
            expected.insert({x - 17, y - 17});
    // This guards against both sides being empty, which would pass the comparison trivially.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(Painted(b), expected);
    // The ends are 4e9 apart, more than an int holds. The visible part crosses x 0 at row 3 or 4.
    b.Line(-2000000000, 3, 2000000000, 4, 1); // far ends: no overflow, visible part drawn
    EXPECT_NE(b.Pixel(0, 3) | b.Pixel(0, 4), 0u);
}

TEST(Bitmap32, FrameRectRunsAlongTheInsideOnceEachPixel)
{
    TBitmap32 b(5, 4);
    b.Clear(0xFF000000);
    // Each edge pixel is blended exactly once. Corners blended twice would come out lighter than
    // `once`.
    b.FrameRect({0, 0, 5, 4}, 0x80FFFFFF, TDrawMode::Blend);
    const TColor32 once = BlendPixel(0x80FFFFFF, 0xFF000000, 0x80);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool edge = x == 0 || y == 0 || x == 4 || y == 3;
            EXPECT_EQ(b.Pixel(x, y), edge ? once : 0xFF000000u) << x << "," << y;
        }
}

TEST(Bitmap32, ChangedAreaCollectsWhatWasDrawn)
{
    TBitmap32 b(10, 10);
    b.ResetChangedArea();
    b.FillRect({2, 2, 4, 4}, 1);
    b.HorzLine(7, 8, 20, 1);
    // The fill covers 2..5 by 2..5, and the line at y 8 clips to x 7..9. Their union with
    // exclusive right and bottom is (2, 2, 10, 9).
    EXPECT_EQ(b.ChangedArea(), TRect(2, 2, 10, 9));
    b.ResetChangedArea();
    b.FillRect({20, 20, 30, 30}, 1);
    // A fill entirely off the bitmap adds nothing to the area.
    EXPECT_TRUE(b.ChangedArea().IsEmpty());
}

TEST(Bitmap32, TextIsDrawnWithoutAntialiasingAndMeasured)
{
    TBitmap32 b(80, 24);
    b.Clear(0xFFFFFFFF);
    b.RenderText(2, 2, QStringLiteral("Hello"), 0xFF000000);
    int ink = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const TColor32 c = b.Pixel(x, y);
            // Any antialiased edge would give an intermediate grey, which fails here.
            ASSERT_TRUE(c == 0xFFFFFFFF || c == 0xFF000000) << std::hex << c; // no grey edges
            ink += c == 0xFF000000;
        }
    EXPECT_GT(ink, 20);
    EXPECT_GT(b.TextWidth(QStringLiteral("Hello")), b.TextWidth(QStringLiteral("Hi")));
    EXPECT_EQ(b.TextWidth(QString()), 0);
}

TEST(Bitmap32, PlatformColoursAndSystemColoursFromThePalette)
{
    // A platform colour holds red in its low byte. The conversion swaps red and blue and sets
    // alpha 255.
    EXPECT_EQ(Color32FromPlatform(0x00332211), 0xFF112233u);
    EXPECT_EQ(PlatformColorOf(0xFF112233), 0x00332211u);
    // System colours are read from the application palette's Active group and forced opaque.
    EXPECT_EQ(Color32FromPlatform(clAppWorkSpace),
              QGuiApplication::palette().color(QPalette::Active, QPalette::Dark).rgb() | 0xFF000000u);
    EXPECT_EQ(Color32FromPlatform(clBtnFace),
              QGuiApplication::palette().color(QPalette::Active, QPalette::Button).rgb() | 0xFF000000u);
    EXPECT_EQ(Color32FromPlatform(clNone), clBlack32);
    // A system index with no mapping falls back to opaque black.
    EXPECT_EQ(Color32FromPlatform(clSystemColor | 999), clBlack32);
}

TEST(Bitmap32, DisplayTextReadsUtf8OrElseLatin1)
{
    // C3 A9 is valid UTF-8 for é. A lone E9 is not valid UTF-8, so the text is read as Latin-1.
    EXPECT_EQ(DisplayText("Caf\xC3\xA9"), QStringLiteral(u"Caf\u00E9"));
    EXPECT_EQ(DisplayText("Caf\xE9"), QStringLiteral(u"Caf\u00E9"));
}
