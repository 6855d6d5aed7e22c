/*
 * Checks the skin engine's drawing. DrawStrip tiles a middle between two ends, DrawFrame draws "@"
 * single-item frames and five-item "window" elements, and DrawPart stretches one cut part. It also
 * checks the program-wide skin tied to a scope. Items are built by hand from a SkinName, a
 * SplitType rule, a picture and sizes. Pixels carry colours that encode which part they came from,
 * so every target pixel can be traced back to its source.
 */
#include "skins/PzSkinEngine.h"

#include <gtest/gtest.h>

#include <map>

using namespace skins;
using graphics::TBitmap32;
using graphics::TColor32;
using graphics::TRect;

namespace {

// A solid part in Blend draw mode.
TBitmap32 Part(int w, int h, TColor32 color)
{
    TBitmap32 b(w, h);
    b.Clear(color);
    b.SetDrawMode(graphics::TDrawMode::Blend);
    return b;
}

// A middle part whose columns (or rows) are numbered in the blue channel.
TBitmap32 NumberedMiddle(int extent, bool horizontal)
{
    // A line one pixel thick. Pixel i is 0xFF00FF00 | i, so its blue channel counts the position
    // and shows where each repeat of the middle starts.
    TBitmap32 b(horizontal ? extent : 1, horizontal ? 1 : extent);
    for (int i = 0; i < extent; ++i)
        b.SetPixel(horizontal ? i : 0, horizontal ? 0 : i, 0xFF00FF00 | static_cast<TColor32>(i));
    return b;
}

// A frame item of rule 3: each part filled with its own colour 0xFF0000nn (nn = part + 1),
// so a drawn frame tells which part landed where.
TBitmap32 FramePicture(int w, int h, int b)
{
    // Filled part by part with the layout that the rule-3 cut expects: b-sized corners, edges
    // between them, and part 12 in the centre.
    TBitmap32 p(w, h);
    auto fill = [&](int n, TRect r) { p.FillRect(r, 0xFF000000 | static_cast<TColor32>(n + 1)); };
    fill(0, {0, 0, b, b});
    fill(1, {b, 0, w - b, b});
    fill(2, {w - b, 0, w, b});
    fill(3, {0, b, b, h - b});
    fill(6, {w - b, b, w, h - b});
    fill(9, {0, h - b, b, h});
    fill(10, {b, h - b, w - b, h});
    fill(11, {w - b, h - b, w, h});
    fill(12, {b, b, w - b, h - b});
    return p;
}

} // namespace

TEST(SkinStrip, MiddlePartRepeatsWholeAndTheLastCopyIsCut)
{
    for (bool horizontal : {true, false}) {
        TBitmap32 target(horizontal ? 120 : 1, horizontal ? 1 : 120);
        const TBitmap32 start = horizontal ? Part(10, 1, 0xFFAA0000) : Part(1, 10, 0xFFAA0000);
        const TBitmap32 end = horizontal ? Part(10, 1, 0xFFBB0000) : Part(1, 10, 0xFFBB0000);
        // The strip spans 5 to 105. The start covers 5..14 and the end covers 95..104, leaving 80
        // pixels for three copies of the 30-pixel middle, the last one cut to 20.
        DrawStrip(target, horizontal, 0, 5, 105, start, NumberedMiddle(30, horizontal), end);
        auto at = [&](int i) { return horizontal ? target.Pixel(i, 0) : target.Pixel(0, i); };
        EXPECT_EQ(at(4), 0u);
        EXPECT_EQ(at(5), 0xFFAA0000u);
        // 80 pixels between the ends: 30 + 30 + 20.
        for (int i = 0; i < 80; ++i)
            ASSERT_EQ(at(15 + i), 0xFF00FF00u | static_cast<TColor32>(i % 30)) << horizontal << " " << i;
        EXPECT_EQ(at(95), 0xFFBB0000u);
        EXPECT_EQ(at(104), 0xFFBB0000u);
        EXPECT_EQ(at(105), 0u);
    }
}

TEST(SkinStrip, AMiddleWithoutExtentDrawsOnlyTheEnds)
{
    TBitmap32 target(50, 1);
    // An empty middle leaves the gap between the ends untouched.
    DrawStrip(target, true, 0, 0, 50, Part(5, 1, 0xFF0000AA), TBitmap32(), Part(5, 1, 0xFF0000BB));
    EXPECT_EQ(target.Pixel(4, 0), 0xFF0000AAu);
    EXPECT_EQ(target.Pixel(20, 0), 0u);
    EXPECT_EQ(target.Pixel(45, 0), 0xFF0000BBu);
}

TEST(GamesSkin, AtElementDrawsCornersEdgesAndBackgroundOfOneItem)
{
    TPzGamesSkin skin;
    TPzThemeBitmapItem& item = skin.Bitmaps().Add();
    item.SkinName = "Button";
    item.SplitType = 3;
    item.SetBitmap(FramePicture(20, 20, 4));
    item.Width = item.Height = 20;
    item.Border = 4;
    TBitmap32 target(60, 40);
    // The 40 x 30 rect gets the 4 x 4 corners at its corners, for example part 0 over 10..13 and
    // 5..8. The edges run between the corners, and part 12 fills from 14, 9 inward. The item named
    // "Button" is found as "@button".
    skin.DrawFrame(target, {10, 5, 50, 35}, "@button");
    const std::map<std::pair<int, int>, int> expected{
        {{10, 5}, 0},  {{13, 8}, 0},  {{30, 5}, 1},  {{49, 5}, 2},  {{10, 20}, 3}, {{49, 20}, 6},
        {{10, 34}, 9}, {{30, 34}, 10}, {{49, 34}, 11}, {{30, 20}, 12}, {{14, 9}, 12}, {{45, 30}, 12}};
    for (const auto& [point, part] : expected)
        EXPECT_EQ(target.Pixel(point.first, point.second), 0xFF000000u | static_cast<TColor32>(part + 1))
            << point.first << "," << point.second;
    // Nothing is drawn left of the rect or in its right-hand column 50.
    EXPECT_EQ(target.Pixel(9, 5), 0u);
    EXPECT_EQ(target.Pixel(50, 35 - 1), 0u);

    // An "@" item cut into three parts only: the drawing is abandoned with a list error.
    TPzThemeBitmapItem& small = skin.Bitmaps().Add();
    small.SkinName = "small";
    // Rule 0 gives three parts, fewer than an "@" frame asks for, so DrawFrame throws EListError.
    small.SplitType = 0;
    small.Width = small.Height = small.Left = small.Right = 4;
    small.SetBitmap(FramePicture(20, 20, 4));
    EXPECT_THROW(skin.DrawFrame(target, {0, 0, 10, 10}, "@small"), rtl::EListError);
}

TEST(GamesSkin, FiveImageElementPlacesItsStrips)
{
    TPzGamesSkin skin;
    auto add = [&](const std::string& name, uint8_t rule, TBitmap32 picture, int w, int h, int l, int t, int r, int b) {
        TPzThemeBitmapItem& item = skin.Bitmaps().Add();
        item.SkinName = name;
        item.SplitType = rule;
        item.SetBitmap(picture);
        item.Width = w, item.Height = h, item.Left = l, item.Top = t, item.Right = r, item.Bottom = b;
    };
    // Top: a 30 x 20 picture with 10-pixel ends. Bottom: 30 x 6 with 6-pixel ends. Both sides are
    // 6 x 30 with 5-pixel ends. The background is stretched and has no margins.
    add("window_top", 0, Part(30, 20, 0xFF000001), 30, 20, 10, 0, 10, 0);
    add("window_bottom", 0, Part(30, 6, 0xFF000002), 30, 6, 6, 0, 6, 0);
    add("window_left", 1, Part(6, 30, 0xFF000003), 6, 30, 0, 5, 0, 5);
    add("window_right", 1, Part(6, 30, 0xFF000004), 6, 30, 0, 5, 0, 5);
    add("window_background", 2, Part(4, 4, 0xFF000005), 0, 0, 0, 0, 0, 0);
    TBitmap32 target(100, 80);
    skin.DrawFrame(target, {0, 0, 100, 80}, "window");
    EXPECT_EQ(target.Pixel(50, 0), 0xFF000001u);  // top strip across
    EXPECT_EQ(target.Pixel(50, 19), 0xFF000001u);
    EXPECT_EQ(target.Pixel(0, 79), 0xFF000003u);  // left strip runs to the bottom, drawn after it
    EXPECT_EQ(target.Pixel(50, 79), 0xFF000002u); // bottom between the sides
    EXPECT_EQ(target.Pixel(99, 50), 0xFF000004u);
    // The background fills x 6..93 and y 20..73, the area inside the 6-pixel sides, the 20-pixel
    // top and the 6-pixel bottom.
    EXPECT_EQ(target.Pixel(50, 40), 0xFF000005u); // background stretched inside
    EXPECT_EQ(target.Pixel(6, 20), 0xFF000005u);
    EXPECT_EQ(target.Pixel(93, 73), 0xFF000005u);
}

TEST(GamesSkin, MissingElementsDrawNothing)
{
    TPzGamesSkin skin;
    TBitmap32 target(40, 40);
    // With no items, each drawing call does nothing and throws nothing, and GetPart returns an
    // empty bitmap.
    skin.DrawFrame(target, {0, 0, 40, 40}, "@button");
    skin.DrawFrame(target, {0, 0, 40, 40}, "window");
    skin.DrawPart(target, {0, 0, 40, 40}, 2, "window_buttons");
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(target.Pixel(x, y), 0u);
    EXPECT_TRUE(skin.GetPart("nothing", 5).Empty());
}

TEST(GamesSkin, DrawPartStretchesAPartAndChecksTheIndex)
{
    TPzGamesSkin skin;
    TPzThemeBitmapItem& buttons = skin.Bitmaps().Add();
    buttons.SkinName = "window_buttons";
    // Rule 4 cuts 10 x 10 cells across the 30 x 10 strip, so part 2 is columns 20..29.
    buttons.SplitType = 4;
    TBitmap32 strip(30, 10);
    strip.FillRect({0, 0, 10, 10}, 0xFF0000AA);
    strip.FillRect({20, 0, 30, 10}, 0xFF0000CC);
    buttons.SetBitmap(strip);
    buttons.Width = buttons.Height = 10;
    TBitmap32 target(40, 40);
    // Cell 2 is stretched to 20 x 20 inside the rect and nothing is drawn past it. Index 13 is
    // beyond the parts the grid rule gives, so DrawPart throws.
    skin.DrawPart(target, {0, 0, 20, 20}, 2, "window_buttons");
    EXPECT_EQ(target.Pixel(0, 0), 0xFF0000CCu);
    EXPECT_EQ(target.Pixel(19, 19), 0xFF0000CCu);
    EXPECT_EQ(target.Pixel(20, 20), 0u);
    EXPECT_THROW(skin.DrawPart(target, {0, 0, 20, 20}, 13, "window_buttons"), rtl::EListError);
}

TEST(GamesSkin, TheProgramsSkinLivesInItsScope)
{
    // No skin exists outside a scope. The scope creates an empty one and removes it again when the
    // scope ends.
    EXPECT_EQ(CurrentSkin(), nullptr);
    {
        CurrentSkinScope scope;
        ASSERT_NE(CurrentSkin(), nullptr);
        EXPECT_EQ(CurrentSkin()->Bitmaps().Count(), 0);
    }
    EXPECT_EQ(CurrentSkin(), nullptr);
}
