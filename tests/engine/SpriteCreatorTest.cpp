/*
 * Tests TJigsawSpriteCreator. It must have templates and an area before it can cut; MakePieces
 * builds the images and reports progress once per piece. OldGrid derives cell, knob and grid
 * counts from the scale, the picture and the area, and MakeLayout builds that grid and the working
 * picture. The layout shares each inner edge between neighbours and puts pieces at their home
 * positions. A creator built from a saved game takes its grid, difficulty and records, and refuses
 * template numbers it does not have.
 */
#include "EngineFixtures.h"

#include "engine/JigsawSpriteCreator.h"
#include "services/PzFunc.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Fills the top-left quarter with near-black 0xFF050505. The working picture later reads
// 0xFF101010 there.
graphics::TBitmap32 PictureWithBlackCorner(int w, int h)
{
    graphics::TBitmap32 picture = enginetest::Picture(w, h);
    for (int y = 0; y < h / 4; ++y)
        for (int x = 0; x < w / 4; ++x)
            picture.SetPixel(x, y, 0xFF050505);
    return picture;
}

} // namespace

TEST(SpriteCreator, RefusesWithoutTemplatesOrArea)
{
    TJigsawSpriteCreator creator(enginetest::Picture(200, 160));
    EXPECT_FALSE(creator.Prepared());
    try {
        creator.MakePieces();
        ADD_FAILURE();
    } catch (const ECutError& e) {
        // MakePieces without templates fails with the kNoTemplates message.
        EXPECT_STREQ(e.what(), TJigsawSpriteCreator::kNoTemplates);
    }
    creator.SetTemplates(enginetest::Templates({{40, 40}}));
    try {
        creator.MakeLayout();
        ADD_FAILURE();
    } catch (const ECutError& e) {
        // With templates but no area, MakeLayout fails with kNoArea instead.
        EXPECT_STREQ(e.what(), TJigsawSpriteCreator::kNoArea);
    }
    // This area leaves the creator unprepared; 10,10,610,410 prepares it.
    creator.SetArea(10, 10, 10, 300);
    EXPECT_FALSE(creator.Prepared());
    creator.SetArea(10, 10, 610, 410);
    EXPECT_TRUE(creator.Prepared());
}

TEST(SpriteCreator, MakesTheGamesPieces)
{
    TJigsawSpriteCreator creator(enginetest::Picture(200, 160));
    creator.SetTemplates(enginetest::Templates({{40, 40}}));
    creator.SetArea(0, 0, 600, 400);
    creator.Difficulty = 1;
    int reports = 0;
    // The counter is compared with the piece count after MakePieces.
    creator.OnProgress = [&](int, int) { ++reports; };
    creator.MakePieces();
    const TPieces& pieces = creator.Pieces();
    ASSERT_GT(pieces.Count(), 1);
    EXPECT_EQ(reports, pieces.Count());
    EXPECT_EQ(creator.ColumnCount(), creator.Collection().ColumnCount());
    EXPECT_EQ(creator.RowCount(), creator.Collection().RowCount());
    for (const TPiece& piece : pieces) {
        EXPECT_GT(piece.ImageSizes(piece.Rotation), 0);
        // Only the bit of the starting rotation is set in CleanShadows.
        EXPECT_EQ(piece.CleanShadows, 1 << piece.StartRotation);
        // Each piece starts left of the area's right edge by more than half its width.
        EXPECT_LT(piece.X, 600 - piece.Width / 2);
    }
}

TEST(SpriteCreator, OldGridFollowsTheScaleAndTheArea)
{
    TJigsawSpriteCreator creator(PictureWithBlackCorner(400, 300));
    creator.SetTemplates(enginetest::Templates({{40, 40}}));
    creator.SetArea(0, 0, 800, 600);
    const TJigsawSpriteCreator::TOldGrid grid = creator.OldGrid(1.0f);
    // At scale 1 a 400 x 300 picture in 800 x 600 gets 15-pixel cells. That gives 400 / 15 + 2 =
    // 28 columns and 300 / 15 + 2 = 22 rows.
    EXPECT_EQ(grid.Cell, 15);
    EXPECT_EQ(grid.Knob, 4);
    EXPECT_EQ(grid.Columns, 400 / 15 + 2);
    EXPECT_EQ(grid.Rows, 300 / 15 + 2);
    // A picture taller than the usable height is scaled down to it.
    creator.SetArea(0, 0, 800, 200);
    // With only 200 of height, the rows come from the usable height minus one cell and one knob:
    // (200 - 15 - 4) / 15 + 2 = 14.
    EXPECT_EQ(creator.OldGrid(1.0f).Rows, (200 - 15 - 4) / 15 + 2);
    // Restoring the area lets MakeLayout below use the 28 x 22 grid.
    creator.SetArea(0, 0, 800, 600);

    creator.MakeLayout();
    EXPECT_EQ(creator.ColumnCount(), grid.Columns);
    const graphics::TBitmap32& working = creator.WorkingPicture();
    // The working picture is 28 x 15 - 8 = 412 wide and 22 x 15 - 8 = 322 high.
    EXPECT_EQ(working.Width(), grid.Columns * 15 - 8);
    EXPECT_EQ(working.Height(), grid.Rows * 15 - 8);
    EXPECT_EQ(working.Pixel(3, 3), 0xFF101010u);

    // The chosen scale gives at most 100 pieces, while a scale a quarter lower gives more than
    // 100.
    const float scale = creator.ScaleForBand(50, 100);
    const TJigsawSpriteCreator::TOldGrid chosen = creator.OldGrid(scale);
    EXPECT_LE(chosen.Columns * chosen.Rows, 100);
    const TJigsawSpriteCreator::TOldGrid before = creator.OldGrid(scale - 0.25f);
    EXPECT_GT(before.Columns * before.Rows, 100);
}

TEST(SpriteCreator, LayoutSharesEdgesAndPlacesPiecesAtHome)
{
    // A fixed seed makes the random edge choice repeatable.
    services::StandardFunc().RandomSource().SetSeed(9);
    TJigsawSpriteCreator creator(enginetest::Picture(200, 160));
    creator.SetTemplates(enginetest::Templates({{40, 40}}));
    creator.SetArea(0, 0, 600, 400);
    creator.SetScale(4.0f); // cells of 60: 3 + 2 by 2 + 2
    creator.SetScale(-1.0f); // ignored
    EXPECT_EQ(creator.Scale(), 4.0f);
    creator.Difficulty = 1;
    creator.MakeLayout();
    const TPieces& pieces = creator.Pieces();
    const TPzJigsawPieceCollection& cut = creator.Collection();
    const int cellWidth = cut.CutWidth() / cut.ColumnCount(), cellHeight = cut.CutHeight() / cut.RowCount();
    for (int r = 0; r < pieces.Rows(); ++r)
        for (int c = 0; c < pieces.Columns(); ++c) {
            const TPiece& p = pieces.At(r, c);
            // MakeLayout alone makes no images, so Width is still 0.
            EXPECT_EQ(p.Width, 0);
            EXPECT_LT(p.X, 600 - 50);
            if (r + 1 < pieces.Rows()) {
                EXPECT_EQ(p.BottomEdge, pieces.At(r + 1, c).TopEdge);
            }
            if (c + 1 < pieces.Columns()) {
                EXPECT_EQ(p.RightEdge, pieces.At(r, c + 1).LeftEdge);
            }
            // Edges hold template number + 1, and 0 is a flat border. Only the last row of the cut
            // has a flat bottom.
            EXPECT_EQ(p.BottomEdge != 0, r < cut.RowCount() - 1);
            if (p.RightEdge != 0) {
                EXPECT_TRUE(cut.GetTemplate(p.RightEdge - 1).Vertical);
            }
            // A piece with a left edge starts half of its left extent before its cell; the same
            // holds for the top.
            EXPECT_EQ(p.HomeX, c * cellWidth - (p.LeftEdge ? p.LeftExtent / 2 : 0));
            EXPECT_EQ(p.HomeY, r * cellHeight - (p.TopEdge ? p.TopExtent / 2 : 0));
        }
}

TEST(SpriteCreator, ASavedGameGivesItsGridAndRecords)
{
    TJigsawFile saved;
    saved.Columns = 2;
    saved.Rows = 2;
    saved.Difficulty = 0;
    saved.Records.resize(4);
    // In the row-major 2 x 2 grid, record 3 is the piece at row 1, column 1.
    saved.Records[3].X = 77;
    saved.Records[1].RightEdge = 0;
    saved.Picture = enginetest::Picture(200, 160);
    TJigsawSpriteCreator creator(saved);
    EXPECT_EQ(creator.Difficulty, 0);
    creator.SetTemplates(enginetest::Templates({{40, 40}}));
    creator.SetArea(0, 0, 600, 400);
    creator.MakeLayout();
    EXPECT_EQ(creator.ColumnCount(), 2);
    EXPECT_EQ(creator.Pieces().At(1, 1).X, 77);

    // 200 names no template in the loaded set, so MakeLayout throws ECutError.
    saved.Records[2].TopEdge = 200; // no such template
    TJigsawSpriteCreator broken(saved);
    broken.SetTemplates(enginetest::Templates({{40, 40}}));
    broken.SetArea(0, 0, 600, 400);
    EXPECT_THROW(broken.MakeLayout(), ECutError);
}
