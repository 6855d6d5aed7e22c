#include "skins/PzSkinEngine.h"

#include <gtest/gtest.h>

using namespace skins;
using graphics::TBitmap32;
using graphics::TRect;

namespace {

// True when every pixel of rect is opaque.
bool Opaque(const TBitmap32& b, const TRect& rect)
{
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            if (graphics::AlphaOf(b.Pixel(x, y)) != 255)
                return false;
    return true;
}

} // namespace

TEST(DefaultSkin, LoadsFromTheProgramsFolderAndDrawsClosedShapes)
{
    CurrentSkinScope scope;
    TPzCustomGamesSkin& skin = *CurrentSkin();
    ASSERT_TRUE(LoadDefaultSkin(skin));
    for (const char* name : {"window_top", "window_left", "window_right", "window_bottom", "window_background",
                             "button", "button_hot", "window_buttons"})
        EXPECT_NE(skin.Bitmaps().FindByName(name), nullptr) << name;

    // The window at its usual size and at another: no gaps between the strips, rounded corners
    // left clear, nothing outside.
    for (const TRect window : {TRect{0, 0, 300, 210}, TRect{0, 0, 457, 333}}) {
        TBitmap32 target(window.Width() + 2, window.Height() + 2);
        skin.DrawFrame(target, window, "window");
        // Everything but the rounded corners (radius 6) is covered.
        EXPECT_TRUE(Opaque(target, {0, 7, window.Right, window.Bottom - 7})) << window.Width();
        EXPECT_TRUE(Opaque(target, {7, 0, window.Right - 7, window.Bottom})) << window.Width();
        EXPECT_LT(graphics::AlphaOf(target.Pixel(0, 0)), 128);
        EXPECT_LT(graphics::AlphaOf(target.Pixel(window.Right - 1, window.Bottom - 1)), 128);
        EXPECT_EQ(target.Pixel(window.Right, 10), 0u);
        EXPECT_EQ(target.Pixel(10, window.Bottom), 0u);
    }
    // Buttons of the drawn interface's size and larger; the hot one looks different.
    for (const TRect button : {TRect{0, 0, 64, 28}, TRect{0, 0, 120, 45}}) {
        TBitmap32 normal(button.Width(), button.Height()), hot(button.Width(), button.Height());
        skin.DrawFrame(normal, button, "@button");
        skin.DrawFrame(hot, button, "@button_hot");
        EXPECT_TRUE(Opaque(normal, {0, 5, button.Right, button.Bottom - 5})) << button.Width();
        EXPECT_TRUE(Opaque(normal, {5, 0, button.Right - 5, button.Bottom})) << button.Width();
        EXPECT_FALSE(normal == hot);
    }
    // The close button: a normal and a hot cell of 19 x 19.
    const TBitmap32& closeNormal = skin.GetPart("window_buttons", 0);
    const TBitmap32& closeHot = skin.GetPart("window_buttons", 2);
    EXPECT_EQ(closeNormal.Width(), 19);
    EXPECT_EQ(closeHot.Height(), 19);
    EXPECT_FALSE(closeNormal == closeHot);
}
