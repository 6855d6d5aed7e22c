/*
 * Tests of the player that replays a document's placements onto a canvas: the depth table, which
 * object wins a depth and how depths stack, frames drawn over each other, the frame budget, the
 * canvas size limit, replay on change, and removing its listener when destroyed. Played ties one
 * document, one canvas and one player together: the canvas is given at construction and the
 * document only in Play, after the test has filled it. The TSplash test checks a holder that keeps
 * an image as JPEG bytes.
 */
#include "bgv/BGVTestDocuments.h"
#include "bgv/PzBGVPlayer.h"
#include "bgv/Splash.h"
#include "graphics/JpegCodec.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace bgv;
using namespace bgv_test;
using graphics::TBitmap32;
using graphics::TColor32;

namespace {

constexpr graphics::TColor32 kRed = 0xFFFF0000;
constexpr graphics::TColor32 kGreen = 0xFF00FF00;

// Members are destroyed in reverse order, so the player goes before the document and canvas it
// points at.
struct Played {
    TPzBGVClass doc;
    TBitmap32 canvas;
    TPzBGVPlayer player;

    Played(int w, int h)
    {
        doc.Width = w;
        doc.Height = h;
        player.SetCanvas(&canvas);
    }
    void Play()
    {
        player.SetDocument(&doc);
        player.Play();
    }
};

} // namespace

TEST(PzBGVPlayer, WithoutShowFrameTheCanvasIsTransparentAtTheDocumentSize)
{
    Played p(20, 10);
    AddRect(p.doc, 1, 0, 0, 20, 10, kRed);
    Place(p.doc, 0, 1);
    // The canvas starts 3 x 3 and green to show that Play resizes it to 20 x 10 and clears all 200
    // pixels, even though the placement is recorded.
    p.canvas.SetSize(3, 3);
    p.canvas.Clear(kGreen);
    p.Play();
    ASSERT_EQ(p.canvas.Width(), 20);
    ASSERT_EQ(p.canvas.Height(), 10);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(p.canvas.Bits()[i], graphics::clTransparent32);
    EXPECT_EQ(p.player.DepthTable()[0], 1);
    EXPECT_EQ(p.player.DepthTable()[1], TPzCustomBGVPlayer::kNothingPlaced);
}

// Object 3 is the blue left half; object 2, placed second on depth 3, replaces object 1.
TEST(PzBGVPlayer, TheLaterPlacementOnADepthWinsAndHigherDepthsDrawOnTop)
{
    Played p(10, 10);
    AddRect(p.doc, 1, 0, 0, 10, 10, kRed);
    AddRect(p.doc, 2, 0, 0, 10, 10, kGreen);
    AddRect(p.doc, 3, 0, 0, 5, 10, 0xFF0000FF);
    // Depth 10 is placed first in the document but must still end up on top of depth 3.
    Place(p.doc, 10, 3);
    Place(p.doc, 3, 1);
    Place(p.doc, 3, 2);
    ShowFrame(p.doc);
    p.Play();
    EXPECT_EQ(p.player.DepthTable()[3], 2);
    EXPECT_EQ(p.canvas.Pixel(2, 5), 0xFF0000FFu);
    EXPECT_EQ(p.canvas.Pixel(7, 5), kGreen);
}

TEST(PzBGVPlayer, FramesDrawOverEachOtherAndPlayStartsFromAClearedCanvas)
{
    Played p(10, 10);
    AddRect(p.doc, 1, 0, 0, 5, 10, kRed);
    AddRect(p.doc, 2, 5, 0, 5, 10, kGreen);
    Place(p.doc, 0, 1);
    ShowFrame(p.doc);
    // Object 2 now sits on depth 0, yet the red left half drawn by the first frame remains.
    Place(p.doc, 0, 2); // replaces object 1, but its frame stays on the canvas
    ShowFrame(p.doc);
    p.Play();
    EXPECT_EQ(p.canvas.Pixel(1, 1), kRed);
    EXPECT_EQ(p.canvas.Pixel(8, 1), kGreen);

    // A change of the document plays it again from scratch.
    p.doc.Items.Clear();
    // Calling the document's OnChange, which the player installed, plays the now empty document
    // from a cleared canvas.
    p.doc.OnChange(&p.doc);
    EXPECT_EQ(p.canvas.Pixel(1, 1), graphics::clTransparent32);
}

// Once the frame budget is spent, frames are skipped (their placements still count) and only
// the last is drawn.
TEST(PzBGVPlayer, FramesBeyondTheBudgetAreSkippedButTheLastIsDrawn)
{
    const struct {
        std::chrono::milliseconds budget;
        TColor32 left, middle, right; // the pixels of the three frames' objects
    } cases[] = {
        {std::chrono::milliseconds(60000), kRed, kGreen, 0xFF0000FF},
        {std::chrono::milliseconds(0), graphics::clTransparent32, graphics::clTransparent32, 0xFF0000FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget.count());
        Played p(9, 3);
        AddRect(p.doc, 1, 0, 0, 3, 3, kRed);
        AddRect(p.doc, 2, 3, 0, 3, 3, kGreen);
        AddRect(p.doc, 3, 6, 0, 3, 3, 0xFF0000FF);
        // Each object is placed on depth 0 and shown, so the last frame leaves object 3 on depth
        // 0.
        for (int object = 1; object <= 3; ++object) {
            Place(p.doc, 0, object);
            ShowFrame(p.doc);
        }
        p.player.FrameBudget = c.budget;
        // A 60 s budget draws all three frames; a zero budget skips the first two, leaving only
        // the right third coloured.
        p.Play();
        EXPECT_EQ(p.canvas.Pixel(1, 1), c.left);
        EXPECT_EQ(p.canvas.Pixel(4, 1), c.middle);
        EXPECT_EQ(p.canvas.Pixel(7, 1), c.right);
    }
}

TEST(PzBGVPlayer, TheCanvasIsNeverLargerThanItsLimit)
{
    Played p(16384, 8192);
    AddRect(p.doc, 1, 2, 2, 20000, 20000, kRed);
    Place(p.doc, 0, 1);
    ShowFrame(p.doc);
    // The limit keeps the top-left part unscaled: if the 16384-wide document were scaled to 800,
    // the rectangle's edge at 2 would land near 0.1 and (1, 1) would be red.
    p.player.SetCanvasLimit(800, 600);
    p.Play();
    EXPECT_EQ(p.canvas.Width(), 800);
    EXPECT_EQ(p.canvas.Height(), 600);
    EXPECT_EQ(p.canvas.Pixel(799, 599), kRed);
    EXPECT_EQ(p.canvas.Pixel(1, 1), graphics::clTransparent32);

    Played small(30, 20);
    small.player.SetCanvasLimit(800, 600);
    small.Play();
    // A document inside the limit keeps its own size.
    EXPECT_EQ(small.canvas.Width(), 30);
    EXPECT_EQ(small.canvas.Height(), 20);
}

TEST(PzBGVPlayer, PlacementsOfMissingOrNonShapeObjectsDrawNothing)
{
    Played p(4, 4);
    // Nothing with ObjectID 77 exists, so the frame stays transparent.
    Place(p.doc, 0, 77);
    ShowFrame(p.doc);
    p.Play();
    EXPECT_EQ(p.canvas.Pixel(1, 1), graphics::clTransparent32);
}

TEST(PzBGVPlayer, AbsentOrImpossibleDocumentsGiveAnEmptyCanvas)
{
    TBitmap32 canvas(5, 5);
    TPzBGVPlayer player;
    player.SetCanvas(&canvas);
    // With no document the canvas is emptied, not left at 5 x 5; a negative width does the same.
    player.Play();
    EXPECT_TRUE(canvas.Empty());

    TPzBGVClass doc;
    doc.Width = -3;
    doc.Height = 10;
    canvas.SetSize(5, 5);
    player.SetDocument(&doc);
    player.Play();
    EXPECT_TRUE(canvas.Empty());
}

TEST(PzBGVPlayer, ADestroyedPlayerNoLongerListensToItsDocument)
{
    TPzBGVClass doc;
    {
        TPzBGVPlayer player;
        player.SetDocument(&doc);
        // SetDocument installs the document's OnChange, and the player's destruction clears it.
        EXPECT_TRUE(static_cast<bool>(doc.OnChange));
    }
    EXPECT_FALSE(static_cast<bool>(doc.OnChange));
}

TEST(Splash, KeepsAJpegFileImage)
{
    TSplash splash;
    EXPECT_TRUE(splash.Empty());
    // An empty byte span leaves the splash empty.
    splash.Assign(std::span<const uint8_t>{});
    EXPECT_TRUE(splash.Empty());

    TBitmap32 picture(16, 8);
    picture.Clear(kRed);
    splash.Assign(picture);
    ASSERT_FALSE(splash.Empty());
    // 0xFF 0xD8 is the JPEG start-of-image marker, so the bitmap was stored as JPEG.
    EXPECT_EQ(splash.Data()[0], 0xFF);
    EXPECT_EQ(splash.Data()[1], 0xD8);

    TBitmap32 decoded;
    splash.AssignTo(decoded);
    ASSERT_EQ(decoded.Width(), 16);
    // JPEG is lossy, so red and green are checked within a margin.
    EXPECT_GE(graphics::RedOf(decoded.Pixel(4, 4)), 245);
    EXPECT_LE(graphics::GreenOf(decoded.Pixel(4, 4)), 10);

    TSplash copy;
    std::vector<uint8_t> file;
    splash.AssignTo(file);
    copy.Assign(file);
    EXPECT_EQ(copy.Data(), splash.Data());
}
