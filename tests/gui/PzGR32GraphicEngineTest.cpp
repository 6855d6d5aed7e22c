/*
 * Tests TPzGR32GraphicEngine painting into a memory surface. The fixture creates the surface and
 * sizes it 200 x 120. Tests reach the surface's pixel buffer and its invalidation counters by
 * casting PaintBox to TPzMemorySurface. The last two tests cover an engine with no surface, and
 * the scope that installs the program-wide current engine.
 */
#include "gui/PzGR32GraphicEngine.h"

#include "graphics/Blend.h"
#include "platform/PzMemorySurface.h"
#include "skins/PzSkinEngine.h"

#include <gtest/gtest.h>

using namespace gui;
using graphics::TBitmap32;
using graphics::TColor32;
using graphics::TRect;

namespace {

class EngineTest : public ::testing::Test {
protected:
    EngineTest()
    {
        // The surface is created first, because SetSize on an engine with no surface raises
        // EGraphicEngineError.
        engine.CreateSurface(nullptr);
        engine.SetSize(200, 120);
    }

    // Assumes CreateSurface(nullptr) produced a TPzMemorySurface.
    platform::TPzMemorySurface& Surface() { return static_cast<platform::TPzMemorySurface&>(*engine.PaintBox()); }
    TBitmap32& Buffer() { return Surface().Buffer(); }

    TPzGR32GraphicEngine engine;
    // A freshly sized buffer is filled with this colour, so untouched pixels compare equal to it.
    const TColor32 workspace = graphics::Color32FromPlatform(graphics::clAppWorkSpace);
};

// An opaque "@box" frame element of rule 3 in the program's skin.
void AddBoxElement(skins::TPzCustomGamesSkin& skin)
{
    // Adds an opaque 12 x 12 element of one colour with a 3-pixel border, so every frame pixel it
    // paints has that colour.
    skins::TPzThemeBitmapItem& item = skin.Bitmaps().Add();
    item.SkinName = "box";
    item.SplitType = 3;
    TBitmap32 picture(12, 12);
    picture.Clear(0xFF2060A0);
    item.SetBitmap(picture);
    item.Width = item.Height = 12;
    item.Border = 3;
}

} // namespace

TEST_F(EngineTest, SetSizeFillsANewSizeWithTheWorkspaceColourAndKeepsTheSameSize)
{
    EXPECT_EQ(engine.GetWidth(), 200);
    EXPECT_EQ(engine.GetClientHeight(), 120);
    EXPECT_EQ(Buffer().Pixel(199, 119), workspace);
    EXPECT_EQ(Buffer().DrawMode(), graphics::TDrawMode::Blend);
    Buffer().SetPixel(5, 5, 0xFF010203);
    engine.SetSize(200, 120); // unchanged: the content stays
    EXPECT_EQ(Buffer().Pixel(5, 5), 0xFF010203u);
    engine.SetSize(120, 200); // the same numbers crossed: a new size
    EXPECT_EQ(Buffer().Width(), 120);
    EXPECT_EQ(Buffer().Height(), 200);
    EXPECT_EQ(Buffer().Pixel(5, 5), workspace);
    // The scratch bitmap follows the new width.
    EXPECT_EQ(engine.ScratchBitmap().Width(), 120);
    // A control that its parent's layout already gave the size still gets a buffer of it.
    Surface().SetControlSize(300, 150);
    engine.SetSize(300, 150);
    EXPECT_EQ(Buffer().Width(), 300);
    EXPECT_EQ(Buffer().Height(), 150);
}

TEST_F(EngineTest, OnlyTheOutermostUpdateRepaintsAndOnlyWhatWasDrawn)
{
    engine.Invalidate();
    const int before = Surface().InvalidateCount();
    engine.BeginUpdate();
    engine.BeginUpdate();
    // Two nested BeginUpdate calls: the first EndUpdate only lowers the depth from 2 to 1, without
    // invalidating.
    engine.DrawBox({10, 10, 30, 20}, 0x0000FF, 255);
    engine.EndUpdate();
    EXPECT_EQ(Surface().InvalidateCount(), before);
    EXPECT_EQ(engine.UpdateDepth(), 1);
    EXPECT_EQ(Surface().UpdateCount(), 1);
    engine.DrawBox({50, 40, 60, 45}, 0x0000FF, 255);
    engine.EndUpdate();
    // The outermost EndUpdate invalidates once, over the union of both boxes: 10,10,30,20 with
    // 50,40,60,45 gives 10,10,60,45.
    EXPECT_EQ(Surface().InvalidateCount(), before + 1);
    EXPECT_EQ(Surface().LastInvalidArea(), TRect(10, 10, 60, 45));
    EXPECT_EQ(Surface().UpdateCount(), 0);
}

TEST_F(EngineTest, DrawBoxFramesOpaquelyAndBlendsTheInsideByAlpha)
{
    const TColor32 red = 0xFFFF0000;
    // Platform colour 0x0000FF comes out as opaque red 0xFFFF0000. Right and bottom edges are
    // exclusive, so 20,16 is left alone.
    engine.DrawBox({10, 10, 20, 16}, 0x0000FF, 255);
    EXPECT_EQ(Buffer().Pixel(10, 10), red);
    EXPECT_EQ(Buffer().Pixel(15, 13), red);
    EXPECT_EQ(Buffer().Pixel(20, 16), workspace);
    // At alpha 64 the one-pixel frame stays fully red, while the inside is red blended over the
    // workspace by 64.
    engine.DrawBox({30, 10, 40, 16}, 0x0000FF, 64);
    EXPECT_EQ(Buffer().Pixel(30, 10), red);
    EXPECT_EQ(Buffer().Pixel(39, 15), red);
    EXPECT_EQ(Buffer().Pixel(35, 13), graphics::BlendPixel(red, workspace, 64));
    // The box runs past the 200 x 120 buffer and is clipped to it.
    engine.DrawBox({190, 110, 260, 170}, 0x0000FF, 255); // clipped
    EXPECT_EQ(Buffer().Pixel(199, 119), red);
}

TEST_F(EngineTest, SkinFramesWithAShadowCoverFourMorePixels)
{
    skins::CurrentSkinScope skinScope;
    AddBoxElement(*skins::CurrentSkin());
    // A shadowed frame reaches 4 pixels further right and down: 110..113 and 60..63, leaving 114
    // and 64 untouched.
    engine.DrawSkinFrame({10, 10, 110, 60}, "@box", true);
    EXPECT_EQ(Buffer().Pixel(10, 10), 0xFF2060A0u);
    EXPECT_EQ(Buffer().Pixel(109, 59), 0xFF2060A0u);
    EXPECT_NE(Buffer().Pixel(113, 63), workspace); // shadow
    EXPECT_NE(Buffer().Pixel(112, 30), workspace);
    EXPECT_EQ(Buffer().Pixel(114, 63), workspace);
    EXPECT_EQ(Buffer().Pixel(113, 64), workspace);
    // Without the shadow, nothing is drawn beyond the rectangle.
    engine.DrawSkinFrame({120, 10, 150, 30}, "@box", false);
    EXPECT_EQ(Buffer().Pixel(149, 29), 0xFF2060A0u);
    EXPECT_EQ(Buffer().Pixel(152, 31), workspace);
    engine.DrawSkinFrame({0, 0, 50, 50}, "missing", true); // a missing element draws nothing
    EXPECT_EQ(Buffer().Pixel(5, 5), workspace);
    engine.DrawSkinFrame({5, 5, 5, 5}, "@box", true); // an empty rectangle: nothing, no failure
    engine.DrawSkinFrame({195, 115, 240, 160}, "@box", true); // partly outside: clipped
    EXPECT_EQ(Buffer().Pixel(199, 119), 0xFF2060A0u);
}

TEST_F(EngineTest, BitmapsDrawThroughTheirModeOneToOneOrResampled)
{
    TBitmap32 picture(4, 4);
    picture.Clear(0x80FFFFFF);
    picture.SetDrawMode(graphics::TDrawMode::Blend);
    // A 4 x 4 half-transparent white picture blended one to one; 4,4 is just outside it.
    engine.DrawBitmap({0, 0, 4, 4}, picture.BoundsRect(), picture);
    EXPECT_EQ(Buffer().Pixel(3, 3), graphics::BlendPixel(0x80FFFFFF, workspace, 0x80));
    EXPECT_EQ(Buffer().Pixel(4, 4), workspace);
    // Scaled from 4 x 4 to 20 x 20, the last pixel 29,29 still holds the same blend.
    engine.DrawBitmap({10, 10, 30, 30}, picture.BoundsRect(), picture);
    EXPECT_EQ(Buffer().Pixel(29, 29), graphics::BlendPixel(0x80FFFFFF, workspace, 0x80));
    EXPECT_EQ(Buffer().Pixel(30, 30), workspace);
}

TEST_F(EngineTest, TextIsDrawnInTheConvertedColourAndMeasured)
{
    engine.DrawText(20, 20, 0x0000FF, "Jigsaw");
    int red = 0;
    // Counts converted-red pixels in a 60 x 20 box to show the text was drawn.
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 80; ++x)
            red += Buffer().Pixel(x, y) == 0xFFFF0000;
    EXPECT_GT(red, 10);
    EXPECT_GT(engine.TextWidth("Jigsaw"), engine.TextWidth("J"));
}

TEST_F(EngineTest, ClearSetsTheBackgroundAndFillsWithButtonFace)
{
    engine.Clear(0x00FF00);
    // The background colour is converted to opaque, while the buffer itself is filled with the
    // button face colour.
    EXPECT_EQ(Surface().BackgroundColor(), 0xFF00FF00u);
    EXPECT_EQ(Buffer().Pixel(100, 60), graphics::Color32FromPlatform(graphics::clBtnFace));
}

TEST_F(EngineTest, SurfaceIsCreatedOnceAndItsPropertiesPassThrough)
{
    platform::TPzSurface* first = engine.PaintBox();
    // A second CreateSurface keeps the existing surface.
    engine.CreateSurface(nullptr);
    EXPECT_EQ(engine.PaintBox(), first);
    EXPECT_EQ(engine.SurfaceControl(), first);
    engine.SetPosition(7, 9);
    EXPECT_EQ(engine.GetLeft(), 7);
    EXPECT_EQ(engine.GetTop(), 9);
    engine.SetAlign(platform::TAlign::Client);
    EXPECT_EQ(engine.GetAlign(), platform::TAlign::Client);
    QObject menu;
    engine.SetPopupMenu(&menu);
    EXPECT_EQ(engine.PopupMenu(), &menu);
    EXPECT_EQ(Surface().PopupMenu(), &menu);
    engine.SetClientWidth(50);
    EXPECT_EQ(engine.GetWidth(), 50);
    TBitmap32 fallback;
    // With a surface present, the buffer is returned, not the fallback.
    EXPECT_EQ(&engine.GetSurfaceBitmap(fallback), &Buffer());
}

TEST(GraphicEngine, WithoutASurfaceDrawingIsSkippedAndSurfaceOperationsRaise)
{
    skins::CurrentSkinScope skinScope;
    AddBoxElement(*skins::CurrentSkin());
    TPzGR32GraphicEngine engine;
    // Without a surface, skin, text, update and invalidate calls return quietly, and the fallback
    // bitmap comes back. Size queries, SetSize and DrawBox raise instead.
    engine.DrawSkinFrame({0, 0, 10, 10}, "@box", true);
    engine.DrawSkinPart({0, 0, 10, 10}, "box", 0);
    engine.DrawText(0, 0, 0, "text");
    engine.BeginUpdate();
    engine.EndUpdate();
    engine.Invalidate();
    TBitmap32 fallback;
    EXPECT_EQ(&engine.GetSurfaceBitmap(fallback), &fallback);
    EXPECT_THROW(engine.GetWidth(), EGraphicEngineError);
    EXPECT_THROW(engine.SetSize(10, 10), EGraphicEngineError);
    EXPECT_THROW(engine.DrawBox({0, 0, 5, 5}, 0, 255), EGraphicEngineError);
    EXPECT_TRUE(engine.CanPaintControl(0));
    TBitmap32 picture(3, 2);
    // LoadImage needs no surface: the scratch bitmap takes the picture's size in Blend mode.
    EXPECT_TRUE(engine.LoadImage(picture));
    EXPECT_EQ(engine.ScratchBitmap().Width(), 3);
    EXPECT_EQ(engine.ScratchBitmap().DrawMode(), graphics::TDrawMode::Blend);
    engine.CreateSurface(nullptr);
    // DestroySurface after CreateSurface leaves no paint box or surface control.
    engine.DestroySurface();
    EXPECT_EQ(engine.PaintBox(), nullptr);
    EXPECT_EQ(engine.SurfaceControl(), nullptr);
}

TEST(GraphicEngine, TheProgramsEngineLivesInItsScope)
{
    // No current engine exists outside a scope; the scope installs its own engine and clears it on
    // exit.
    EXPECT_EQ(CurrentGraphicEngine(), nullptr);
    {
        CurrentGraphicEngineScope scope;
        EXPECT_EQ(CurrentGraphicEngine(), &scope.Engine());
    }
    EXPECT_EQ(CurrentGraphicEngine(), nullptr);
}
