// The painter's layer of the pieces that lie still against a painter that draws every piece.
#include "gui/BoardPainter.h"

#include "BoardPieces.h"
#include "engine/BoardModel.h"
#include "engine/BoardView.h"
#include "graphics/Bitmap32.h"
#include "graphics/RowBands.h"
#include "rtl/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using engine::TPiece;
using graphics::TBitmap32;
using graphics::TRect;

namespace {

constexpr int kWidth = 240, kHeight = 180;

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override { Build(kWidth, kHeight, {.Columns = 4, .Rows = 3, .CellWidth = 40, .CellHeight = 30, .Knob = 10}); }

    // A frame of width x height with g's pieces heaped in its top-left quarter.
    void Build(int width, int height, const boardtest::TGridSpec& g)
    {
        model_.SetPieces(boardtest::MakePieces(g));
        model_.TableWidth = width * 2;
        model_.TableHeight = height * 2;
        rtl::TRandom random(5);
        for (TPiece& p : model_.Pieces()) { // a heap, so that pieces overlap
            p.X = 20 + random.Next(width / 2);
            p.Y = 15 + random.Next(height / 2);
            p.Rotation = static_cast<uint8_t>(random.Next(4));
        }
        view_.SetViewSize(width - 20, height - 10);
        view_.SetTableSize(model_.TableWidth, model_.TableHeight);
        background_.SetSize(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                background_.SetPixel(x, y, 0xFF000020u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8);
    }

    // The board painted by painter over the background, into the part clip of a target that
    // holds `shown` elsewhere (a repaint of one area).
    TBitmap32 Paint(gui::TBoardPainter& painter, const std::optional<TRect>& clip = {},
                    const TBitmap32* shown = nullptr)
    {
        TBitmap32 target = shown ? *shown : background_;
        if (clip) {
            for (int y = clip->Top; y < clip->Bottom; ++y)
                for (int x = clip->Left; x < clip->Right; ++x)
                    target.SetPixel(x, y, background_.Pixel(x, y));
            target.SetClipRect(*clip);
        }
        painter.Paint(target, {model_, view_, {10, 5}, 0, {-1, -1, -1, -1}, nullptr}, false);
        target.ResetClipRect();
        return target;
    }

    // What a painter that keeps nothing paints now.
    TBitmap32 Fresh()
    {
        gui::TBoardPainter fresh;
        return Paint(fresh);
    }

    engine::TBoardModel model_;
    engine::TBoardView view_;
    TBitmap32 background_;
    gui::TBoardPainter painter_{0}; // a layer for any number of pieces

};

} // namespace

// After every change a paint shows what a painter drawing every piece shows: moves, restacking,
// selection, a held piece, a zoom, a changed background and repaints of one area.
TEST_F(PainterTest, ThePiecesKeptAsALayerShowWhatDrawingEveryPieceShows)
{
    const TBitmap32 first = Paint(painter_);
    ASSERT_EQ(first, Fresh());
    ASSERT_NE(first, background_);
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"nothing", [] {}},
        {"a piece moved", [&] { model_.At(1, 1).X += 7; }},
        {"a piece raised", [&] { model_.BringToFront(model_.At(2, 2)); }},
        {"a piece turned", [&] { model_.At(0, 2).Rotation = (model_.At(0, 2).Rotation + 1) % 4; }},
        {"two selected", [&] {
             model_.Selected().Insert(model_.IndexOf(model_.At(1, 0)));
             model_.Selected().Insert(model_.IndexOf(model_.At(3, 1)));
         }},
        {"one held", [&] { model_.Held().Insert(model_.IndexOf(model_.At(1, 0))); }},
        {"let go", [&] { model_.Held().Clear(); }},
        {"one hidden", [&] { model_.At(3, 2).Visible = false; }},
        {"zoomed", [&] { view_.ZoomAbout(0.75, 40, 30); }},
        {"panned", [&] { view_.PanBy(-9, -4); }},
        {"the wallpaper changed", [&] { background_.SetPixel(60, 50, 0xFF123456u); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        c.apply();
        // Drawn, drawn and kept, copied from the layer.
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(Paint(painter_), Fresh()) << "paint " << n;
    }

    // A repaint of one area over a background that changed there, then of the whole board.
    const TBitmap32 shown = Paint(painter_);
    for (int x = 50; x < 90; ++x)
        background_.SetPixel(x, 40, 0xFF00FF00u);
    EXPECT_EQ(Paint(painter_, TRect{45, 30, 100, 60}, &shown), Fresh());
    EXPECT_EQ(Paint(painter_), Fresh());
}

// The same pieces painted a second time are kept, and from then on come from the layer, not
// drawn again (an image changed behind the painter's back shows only once the painter forgets
// the pieces), also after a repaint beside the board; a painter that keeps no layer for so few
// pieces draws them every time.
TEST_F(PainterTest, AnUnchangedBoardIsCopiedFromTheLayerWhenThereAreEnoughPieces)
{
    gui::TBoardPainter fewPieces; // twelve pieces, fewer than it keeps a layer for
    for (gui::TBoardPainter* painter : {&painter_, &fewPieces}) {
        Paint(*painter);
        Paint(*painter);
    }
    const TBitmap32 before = Paint(painter_);
    EXPECT_EQ(Paint(painter_, TRect{0, 0, 8, 4}, &before), before); // beside the board
    for (TPiece& p : model_.Pieces())
        for (int k = 0; k < 4; ++k)
            p.Images[k] = boardtest::EncodeImage(TBitmap32(p.RotatedWidth(k), p.RotatedHeight(k)));
    EXPECT_EQ(Paint(painter_), before);
    const TBitmap32 clearImages = Fresh();
    EXPECT_EQ(clearImages, background_);
    EXPECT_EQ(Paint(fewPieces), clearImages);
    painter_.ForgetPieces();
    EXPECT_EQ(Paint(painter_), clearImages);
}

// A whole paint of a large frame draws and copies in bands of rows on several threads: drawn,
// kept and copied from the layer, it shows what the frame painted in parts too small for bands
// shows, selected pieces over the others; and a change of background is found in any band.
TEST_F(PainterTest, ALargeFrameInBandsShowsWhatItsPartsShow)
{
    constexpr int width = 1000, height = 600, strip = 150;
    static_assert(width * strip < graphics::TRowBands::kMinPixels && width * height > 2 * graphics::TRowBands::kMinPixels);
    Build(width, height, {.Columns = 12, .Rows = 8, .CellWidth = 60, .CellHeight = 50, .Knob = 15});
    for (uint32_t i = 0; i < 96; i += 3)
        model_.Selected().Insert(i);
    TBitmap32 parts = background_;
    for (int top = 0; top < height; top += strip) {
        gui::TBoardPainter fresh;
        parts = Paint(fresh, TRect{0, top, width, top + strip}, &parts);
    }
    ASSERT_NE(parts, background_);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(Paint(painter_), parts) << "paint " << n;
    // A background changed in the last rows only: the bands that copied their rows before
    // the change was found put them back, and the pieces are drawn over the new background.
    background_.SetPixel(width / 2, height - 2, 0xFF00FF00u);
    EXPECT_EQ(Paint(painter_), Fresh());
}
