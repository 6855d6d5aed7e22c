/*
 * Checks how TPzJigsawPieceCollection chooses and makes a cut. A difficulty band or a piece count
 * picks a size class and a scaled cut size. Cut then gives each grid cell a piece whose shared
 * edges use one template, and rendering draws the templates with outline, bevel and fringe by
 * shade level. The tests call SetTemplates, set a source picture, choose a band or count, then
 * call PrepareCut and Cut, seeding the random source first where the cut's templates matter. A
 * refused choice throws ECutError.
 */
#include "EngineFixtures.h"

#include "engine/PzJigsawCreator.h"
#include "engine/TemplateGenerator.h"
#include "graphics/Blend.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"
#include "services/PzFunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace engine;
using graphics::TBitmap32;

namespace {

// A set with size classes and no templates is enough for the tests that stop at choosing and
// sizing the cut; Cut itself refuses a set lacking the shapes it needs, as the last test shows.
TTemplateSet ClassesOnly(std::vector<TSizeClass> classes)
{
    TTemplateSet set;
    set.SizeClasses = std::move(classes);
    return set;
}

// Pieces at their home positions: every pixel of the cut picture must be opaque in exactly one
// piece and show that pixel of the picture (or its outline or bevel, never another place's).
void ExpectPiecesTileThePicture(const TPzJigsawPieceCollection& c)
{
    const TBitmap32& cut = c.CutPicture();
    // One counter for each cut-picture pixel, counting the pieces that are opaque there; a correct
    // tiling leaves every counter at exactly 1.
    std::vector<int> owners(static_cast<size_t>(cut.Width()) * cut.Height(), 0);
    for (int i = 0; i < static_cast<int>(c.PieceItems().size()); ++i) {
        const TPzPuzzlePieceItem& item = c.GetPieceItem(i);
        const TBitmap32 image = enginetest::PieceImage(c, i);
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                // The home position maps a piece-local pixel into the cut picture, so an opaque
                // pixel outside the picture fails at once.
                const int px = item.HomeX + x, py = item.HomeY + y;
                const graphics::TColor32 p = image.Pixel(x, y);
                // Only fully opaque pixels count, so partly transparent fringe pixels may lie over
                // a neighbour without being an overlap.
                if (p >> 24 != 255)
                    continue;
                ASSERT_TRUE(px >= 0 && py >= 0 && px < cut.Width() && py < cut.Height()) << px << "," << py;
                ++owners[static_cast<size_t>(py) * cut.Width() + px];
            }
    }
    int gaps = 0, overlaps = 0;
    for (size_t i = 0; i < owners.size(); ++i) {
        const int n = owners[i];
        gaps += n == 0;
        overlaps += n > 1;
        // The totals already include this pixel, so at most nine bad pixels are reported while
        // every one is still counted.
        if (n != 1 && gaps + overlaps < 10)
            ADD_FAILURE() << "at " << i % cut.Width() << "," << i / cut.Width() << ": " << n << " pieces";
    }
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(overlaps, 0);
}

} // namespace

TEST(Cut, DifficultyPicksTheLastClassWholeCellsPutInTheBand)
{
    TPzJigsawPieceCollection c;
    // The first class has zero width; indices count from it, so 60 x 60 is class 3.
    c.SetTemplates(ClassesOnly({{0, 10}, {100, 100}, {80, 80}, {60, 60}, {200, 200}}));
    c.SourcePicture() = enginetest::Picture(640, 480);
    c.SetDifficulty(2); // 50..100: 80 (8 x 6 = 48) no, 60 (10 x 8 = 80) yes
    EXPECT_EQ(c.SizeClass(), 3);
    EXPECT_EQ(c.CutPicture().Width(), 660); // 60 x round(640 / 60)
    EXPECT_EQ(c.CutPicture().Height(), 480);
    // Band 9 allows 0..25 pieces. Class 100 gives 6 x 5 = 30 pieces and 80 gives 48, which are too
    // many, and 60 gives more still. Class 200 gives round(3.2) x round(2.4) = 3 x 2 = 6 pieces,
    // so it is chosen.
    c.SetDifficulty(9); // other values: 0..25
    EXPECT_EQ(c.SizeClass(), 4);
    EXPECT_EQ(TPzJigsawPieceCollection::DifficultyBand(9), (std::array<int, 2>{0, 25}));
    // PrepareBand is a separate table from DifficultyBand: band 0 prepares 5..25 pieces and band 5
    // at least 200, while a band past 5 gets {0, 0}, which no cut meets.
    EXPECT_EQ(TPzJigsawPieceCollection::PrepareBand(0), (std::array<int, 2>{5, 25}));
    EXPECT_EQ(TPzJigsawPieceCollection::PrepareBand(5), (std::array<int, 2>{200, 65535}));
    EXPECT_EQ(TPzJigsawPieceCollection::PrepareBand(6), (std::array<int, 2>{0, 0}));
}

TEST(Cut, ExactFitIsCopiedAndStopsTheSearch)
{
    TPzJigsawPieceCollection c;
    // 64 x 48 divides 640 x 480 into 10 x 10 cells exactly, so the source is used unscaled and the
    // cut picture equals it.
    c.SetTemplates(ClassesOnly({{64, 48}}));
    c.SourcePicture() = enginetest::Picture(640, 480);
    c.SetDifficulty(2);
    c.PrepareCut();
    EXPECT_EQ(c.SizeClass(), 0);
    EXPECT_EQ(c.ColumnCount(), 10);
    EXPECT_EQ(c.RowCount(), 10);
    EXPECT_TRUE(c.CutPicture() == c.SourcePicture());
}

TEST(Cut, LargePicturesShrinkTogetherAndZeroClassesAreSkipped)
{
    TPzJigsawPieceCollection c;
    // Classes with a zero side are skipped, leaving only the 50 x 50 class at index 2.
    c.SetTemplates(ClassesOnly({{0, 50}, {50, 0}, {50, 50}}));
    c.SourcePicture() = enginetest::Picture(1000, 1000);
    // 1000 x 0.975^11 rounds to 757 both ways: 15 x 15 cells of 50 (225 pieces, band 5).
    c.SetDifficulty(5);
    c.PrepareCut();
    EXPECT_EQ(c.SizeClass(), 2);
    EXPECT_EQ(c.CutPicture().Width(), 750);
    EXPECT_EQ(c.CutPicture().Height(), 750);
    // Band 3 cannot be met near that size, so the search goes on at 640 x 480.
    c.SetDifficulty(3);
    c.PrepareCut();
    EXPECT_EQ(c.ColumnCount(), 13);
    EXPECT_EQ(c.RowCount(), 10);
    EXPECT_EQ(c.CutPicture().Width(), 650);
}

TEST(Cut, UnreachableBandsEndWithAnError)
{
    struct Case {
        const char* what;
        std::vector<TSizeClass> classes;
        int band;
    } cases[] = {
        {"no classes", {}, 2},
        {"only empty classes", {{0, 0}, {0, 40}}, 2},
        {"cells too large for any scale", {{250, 250}}, 5},
        {"band of an unknown difficulty", {{40, 40}}, 7},
    };
    // Each case uses a new collection, so no choice carries over from an earlier case.
    for (const Case& k : cases) {
        TPzJigsawPieceCollection c;
        c.SetTemplates(ClassesOnly(k.classes));
        c.SourcePicture() = enginetest::Picture(320, 240);
        c.SetDifficulty(k.band);
        try {
            c.PrepareCut();
            ADD_FAILURE() << k.what;
        } catch (const ECutError& e) {
            EXPECT_STREQ(e.what(), "Picture cannot be cut at this difficulty") << k.what;
        }
        // A refused cut leaves no size class chosen.
        EXPECT_EQ(c.SizeClass(), -1) << k.what;
    }
}

TEST(Cut, EveryBandIsReachableWithTheLibrary)
{
    TPzJigsawPieceCollection c;
    c.SetTemplates(ClassesOnly(TTemplateGenerator::DefaultSizeClasses()));
    const std::pair<int, int> sizes[] = {{320, 240}, {512, 384}, {800, 600}, {1024, 768}, {1024, 576}, {480, 640}};
    for (auto [w, h] : sizes) {
        c.SourcePicture().SetSize(w, h); // only the size matters here
        for (int band = 0; band <= 5; ++band) {
            c.SetDifficulty(band);
            // Any ECutError here fails the test. The piece count must then fall in PrepareBand's
            // range, for example 200..65535 for band 5.
            c.PrepareCut();
            const auto [lowest, highest] = TPzJigsawPieceCollection::PrepareBand(band);
            const int pieces = c.ColumnCount() * c.RowCount();
            EXPECT_GE(pieces, lowest) << w << "x" << h << " band " << band;
            EXPECT_LE(pieces, highest) << w << "x" << h << " band " << band;
            // Never scaled beyond reason.
            EXPECT_LE(c.CutWidth(), 2 * w);
            EXPECT_GE(c.CutWidth(), w / 4);
        }
    }
}

namespace {

// What PrepareCut chose: the size class and the cut size, or -1 when it refused.
std::tuple<int, int, int> PreparedCut(TPzJigsawPieceCollection& c, int band)
{
    c.SetDifficulty(band);
    try {
        // Catching ECutError turns a refusal into a plain value, so two collections can be
        // compared even where both refuse.
        c.PrepareCut();
    } catch (const ECutError&) {
        return {-1, 0, 0};
    }
    return {c.SizeClass(), c.CutWidth(), c.CutHeight()};
}

} // namespace

TEST(Cut, ARememberedSizeSearchChoosesAsAFreshOne)
{
    const std::vector<TSizeClass> library = TTemplateGenerator::DefaultSizeClasses();
    std::vector<TSizeClass> other = {{40, 40}, {90, 60}};
    // Tiny pictures (doubled several times), exact fits, pictures shrunk to the largest size,
    // thin ones, and one no class can cut at some bands.
    const std::pair<int, int> sizes[] = {{8, 6}, {1, 1}, {320, 240}, {1024, 768}, {2100, 1500},
                                         {1000, 50}, {37, 901}, {16000, 3}};
    TPzJigsawPieceCollection shared;
    shared.SetTemplates(ClassesOnly(library));
    // shared keeps whatever it remembered from earlier sizes and passes, while fresh is new for
    // each size; equal tuples at every band show that remembering never changes the choice.
    const auto expectSameAsFresh = [&](const std::vector<TSizeClass>& classes, const char* pass) {
        for (auto [w, h] : sizes) {
            // Each band is a search of its own, so one collection per size searches afresh.
            TPzJigsawPieceCollection fresh;
            fresh.SetTemplates(ClassesOnly(classes));
            // The largest size takes part in the search, so fresh copies shared's current
            // MaxWidth.
            fresh.MaxWidth = shared.MaxWidth;
            fresh.SourcePicture().SetSize(w, h); // only the size matters here
            shared.SourcePicture().SetSize(w, h);
            // Band 7 has no range, so both collections must refuse it alike.
            for (int band : {0, 1, 2, 3, 4, 5, 7})
                EXPECT_EQ(PreparedCut(shared, band), PreparedCut(fresh, band))
                    << pass << ": " << w << "x" << h << " band " << band;
        }
    };
    expectSameAsFresh(library, "first");
    // The second pass over the same sizes meets the choices remembered from the first.
    expectSameAsFresh(library, "remembered");
    shared.MaxWidth = 500; // a different largest size is a different search
    expectSameAsFresh(library, "narrower");
    shared.SetTemplates(ClassesOnly(other)); // new templates forget every choice
    expectSameAsFresh(other, "other templates");
}

TEST(Cut, AnyPieceCountComesWithinATenthInPiecesOfPlayableSize)
{
    TPzJigsawPieceCollection c;
    c.SetTemplates(ClassesOnly(TTemplateGenerator::DefaultSizeClasses()));
    const std::pair<int, int> sizes[] = {{640, 480}, {1920, 1080}, {6000, 4000}, {4000, 1000}, {1000, 3000}, {300, 300}};
    for (auto [w, h] : sizes) {
        c.SourcePicture().SetSize(w, h); // only the size matters here
        for (const int n : {12, 100, 500, 1000, 2000, 5000}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << ", " << n << " pieces");
            c.PrepareCutForPieces(n);
            const int pieces = c.ColumnCount() * c.RowCount();
            // The count must be within a tenth: for n = 100 any count from 90 to 110 passes, and
            // for n = 12 only 11 to 13, since |d| * 10 <= 12 means |d| <= 1.
            EXPECT_LE(std::abs(pieces - n) * 10, n) << pieces;
            // The cell size is taken in whole pixels from the cut, and a cell under 36 pixels on
            // either side fails.
            const int cellW = c.CutWidth() / c.ColumnCount(), cellH = c.CutHeight() / c.RowCount();
            EXPECT_GE(std::min(cellW, cellH), 36);
            // The cut may exceed kMaxCutPixels by at most 30 percent.
            EXPECT_LE(double(c.CutWidth()) * c.CutHeight(), 1.3 * TPzJigsawPieceCollection::kMaxCutPixels);
            // The picture keeps its proportions within a fifth.
            const double stretch = (double(c.CutWidth()) / c.CutHeight()) / (double(w) / h);
            EXPECT_NEAR(stretch, 1.0, 0.2);
        }
    }
    EXPECT_THROW(c.PrepareCutForPieces(0), engine::ECutError);
}

TEST(Cut, ThePieceCountRangeHoldsOnlyCountsThatCut)
{
    const std::vector<engine::TSizeClass> classes = TTemplateGenerator::DefaultSizeClasses();
    // Usual shapes reach the whole range; a very long strip cannot be cut into few pieces.
    const struct {
        int w, h, lowest, highest;
    } cases[] = {{640, 480, 12, 5000}, {1000, 3000, 12, 5000}, {50, 40, 12, 5000}, {20000, 200, 60, 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const auto range = engine::PieceCountRange(classes, c.w, c.h, 12, 5000);
        ASSERT_TRUE(range.has_value());
        EXPECT_EQ(range->second, c.highest);
        if (c.lowest == 12)
            EXPECT_EQ(range->first, 12);
        else
            EXPECT_GE(range->first, c.lowest);
        // The lowest count must have a grid and, when it is above 12, one less must have none, so
        // the range is tight below.
        EXPECT_TRUE(engine::ChooseGridForPieces(classes, range->first, c.w, c.h).has_value());
        if (range->first > 12)
            EXPECT_FALSE(engine::ChooseGridForPieces(classes, range->first - 1, c.w, c.h).has_value());
    }
    // A zero-width picture has no range at all.
    EXPECT_FALSE(engine::PieceCountRange(classes, 0, 100, 12, 5000).has_value());
}

TEST(Cut, EdgesShareTemplatesOfTheRightKindAndClass)
{
    // A fixed seed makes the templates the cut chooses repeatable.
    services::StandardFunc().RandomSource().SetSeed(42);
    TPzJigsawPieceCollection c;
    enginetest::Prepare(c, {{30, 30}, {40, 40}}, enginetest::Picture(200, 160), 1);
    c.Cut();
    const int rows = c.RowCount(), cols = c.ColumnCount();
    ASSERT_GT(rows, 1);
    ASSERT_GT(cols, 1);
    ASSERT_EQ(c.PieceItems().size(), static_cast<size_t>(rows * cols));
    EXPECT_EQ(c.CutWidth(), cols * c.SizeClasses()[static_cast<size_t>(c.SizeClass())].Width);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k) {
            const TPzPuzzlePieceItem& item = c.GetPieceItem(r * cols + k);
            // Outer sides have no template and show a negative index; each inner side has one.
            EXPECT_EQ(item.TopTemplate < 0, r == 0);
            EXPECT_EQ(item.LeftTemplate < 0, k == 0);
            EXPECT_EQ(item.BottomTemplate < 0, r == rows - 1);
            EXPECT_EQ(item.RightTemplate < 0, k == cols - 1);
            if (r < rows - 1) {
                // A piece's bottom and the top of the piece below share one template index,
                // horizontal and of the chosen size class; right and left neighbours share a
                // Vertical one.
                EXPECT_EQ(item.BottomTemplate, c.GetPieceItem((r + 1) * cols + k).TopTemplate);
                EXPECT_FALSE(c.GetTemplate(item.BottomTemplate).Vertical);
                EXPECT_EQ(c.GetTemplate(item.BottomTemplate).SizeClassIndex, c.SizeClass());
            }
            if (k < cols - 1) {
                EXPECT_EQ(item.RightTemplate, c.GetPieceItem(r * cols + k + 1).LeftTemplate);
                EXPECT_TRUE(c.GetTemplate(item.RightTemplate).Vertical);
                EXPECT_EQ(c.GetTemplate(item.RightTemplate).SizeClassIndex, c.SizeClass());
            }
            // Home position and size follow from the cell and half the knob extents.
            const int cell = c.CutWidth() / cols;
            const int left = item.LeftTemplate < 0 ? 0 : c.GetTemplate(item.LeftTemplate).TemplateWidth / 2;
            const int right = item.RightTemplate < 0 ? 0 : c.GetTemplate(item.RightTemplate).TemplateWidth / 2;
            // Piece k's home X lies half its left template's width before its cell, and its image
            // is the cell plus both halves: with 40 cells and a 14-wide left template, k = 2
            // starts at 80 - 7 = 73.
            EXPECT_EQ(item.HomeX, k * cell - left);
            EXPECT_EQ(enginetest::PieceImage(c, r * cols + k).Width(), cell + left + right);
        }
}

TEST(Cut, PiecesTileTheCutPictureWithoutGapsOrOverlaps)
{
    const std::tuple<std::vector<TSizeClass>, int, int, int> cases[] = {
        {{{24, 24}}, 170, 130, 5},
        {{{48, 36}}, 300, 200, 3},
        {{{90, 90}}, 900, 640, 2},
        {{{240, 240}}, 1024, 768, 0},
    };
    for (const auto& [classes, w, h, band] : cases) {
        // Seeding by picture width keeps each case's cut repeatable yet different from the others.
        services::StandardFunc().RandomSource().SetSeed(static_cast<uint32_t>(w));
        TPzJigsawPieceCollection c;
        enginetest::Prepare(c, classes, enginetest::Picture(w, h), band);
        c.Cut();
        SCOPED_TRACE(testing::Message() << classes[0].Width << " pixel cells");
        ExpectPiecesTileThePicture(c);
    }
}

TEST(Cut, CornerBetweenTwoTemplatesIsTransparent)
{
    services::StandardFunc().RandomSource().SetSeed(3);
    TPzJigsawPieceCollection c;
    enginetest::Prepare(c, {{40, 40}}, enginetest::Picture(120, 120), 0);
    ASSERT_EQ(c.ColumnCount(), 3);
    c.Cut();
    // The top-left piece of a 2 x 2 grid: templates on the right and at the bottom.
    TBitmap32 piece;
    const int h = c.GetPieceItem(0).BottomTemplate, v = c.GetPieceItem(0).RightTemplate;
    c.RenderPiece(c.CutPicture(), piece, -1, v, h, -1, 0, 0);
    const int half = TTemplateGenerator::HalfThickness({40, 40});
    // Each side with a template adds HalfThickness, so the piece is 40 + half in both directions.
    ASSERT_EQ(piece.Width(), 40 + half);
    ASSERT_EQ(piece.Height(), 40 + half);
    // The square beyond the cell on both axes lies past the ends of both templates and must be
    // wholly transparent.
    for (int y = 40; y < piece.Height(); ++y)
        for (int x = 40; x < piece.Width(); ++x)
            EXPECT_EQ(piece.Pixel(x, y), 0u) << x << "," << y;
    // The straight top and left sides meet in an opaque near-black corner.
    EXPECT_EQ(piece.Pixel(0, 0), 0xFF010101u);
}

namespace {

// What DrawTemplate must make of a grey pixel, from the decoded template and the shade level.
graphics::TColor32 Expected(const TTemplatePixel& p, int shadeLevel)
{
    constexpr graphics::TColor32 grey = 0xFF808080;
    // Each shade is scaled by 1 - level / 10 and rounded: level 3 turns shade 100 into 70, and
    // level 10 turns every shade into 0.
    const auto table = [&](int s) { return static_cast<uint32_t>(std::nearbyint((1 - shadeLevel * 0.1) * s)) & 0xFF; };
    // Outline strength falls by 17 for each level: 176 at level 0, 125 at level 3 and 6 at level
    // 10, as the last check confirms.
    const uint32_t outline = static_cast<uint32_t>(176 - 17 * shadeLevel) & 0xFF;
    switch (p.Kind) {
    // Keep leaves the grey untouched, and Clear makes the pixel fully transparent.
    case TTemplateRun::Keep: return grey;
    case TTemplateRun::Clear: return 0;
    case TTemplateRun::Outline: return graphics::BlendPixel(0xFF000000, grey, outline) | 0xFF000000;
    // Fringe pixels keep no colour, only an alpha of at least 0x20.
    case TTemplateRun::Fringe: return (table(p.Shade) | 0x20) << 24;
    case TTemplateRun::Highlight: return graphics::BlendPixel(0xFFFFFFFF, grey, table(p.Shade)) | 0xFF000000;
    case TTemplateRun::Shadow: return graphics::BlendPixel(0xFF000000, grey, table(p.Shade)) | 0xFF000000;
    }
    return 1;
}

} // namespace

TEST(Cut, DrawTemplateFollowsTheRunsAndTheShadeLevel)
{
    TPzJigsawPieceCollection c;
    c.SetTemplates(enginetest::Templates({{60, 60}}, 6, 9));
    for (int level : {0, 3, 10})
        for (int index = 0; index < c.TemplateCount(); ++index) {
            const TPzPieceTemplate& t = c.GetTemplate(index);
            for (TPieceSide side : {TPieceSide::Top, TPieceSide::Left}) {
                // The target is one column wider than the template, so a clear run that runs off a
                // row's end can be seen.
                TBitmap32 target(t.TemplateWidth + 1, t.TemplateHeight);
                target.Clear(0xFF808080);
                c.ShadeLevel = static_cast<uint8_t>(level);
                c.DrawTemplate(target, index, 0, 0, side);
                // The template is decoded for the side it was drawn on: 0 for Top, 1 for Left.
                const std::vector<TTemplatePixel> plan = DecodeTemplateImage(t, side == TPieceSide::Top ? 0 : 1);
                for (int y = 0; y < t.TemplateHeight; ++y) {
                    for (int x = 0; x < t.TemplateWidth; ++x)
                        ASSERT_EQ(target.Pixel(x, y), Expected(plan[static_cast<size_t>(y * t.TemplateWidth + x)], level))
                            << "level " << level << " template " << index << " at " << x << "," << y;
                    // A clear run at the end of a row clears one pixel past the template too.
                    const bool endsClear = plan[static_cast<size_t>(y * t.TemplateWidth + t.TemplateWidth - 1)].Kind ==
                                           TTemplateRun::Clear;
                    EXPECT_EQ(target.Pixel(t.TemplateWidth, y), endsClear ? 0u : 0xFF808080u);
                }
            }
        }
    EXPECT_EQ(Expected({TTemplateRun::Outline, 0}, 10), graphics::BlendPixel(0xFF000000, 0xFF808080, 6) | 0xFF000000);
}

TEST(Cut, PlainEdgesDrawLinesInTheEdgeColourAndNoShading)
{
    services::StandardFunc().RandomSource().SetSeed(5);
    TPzJigsawPieceCollection c;
    enginetest::Prepare(c, {{40, 40}}, enginetest::Picture(200, 160), 1);
    c.PlainEdges = true;
    c.EdgeColor = 0x0000FF; // red, as the platform stores colours (blue, green, red)
    c.Cut();
    int red = 0;
    for (int i = 0; i < static_cast<int>(c.PieceItems().size()); ++i) {
        const TPzPuzzlePieceItem& item = c.GetPieceItem(i);
        const TBitmap32 image = enginetest::PieceImage(c, i);
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const graphics::TColor32 p = image.Pixel(x, y);
                // Plain edges draw no shading or fringe, so each pixel is either fully opaque or
                // fully transparent.
                ASSERT_TRUE(p >> 24 == 0 || p >> 24 == 255);
                // The stored value 0x0000FF shows in the bitmap as 0xFFFF0000, opaque with the red
                // byte full.
                if (p == 0xFFFF0000u)
                    ++red;
                else if (p != 0) {
                    // Any other opaque pixel must be the cut picture's pixel at the piece's home
                    // position.
                    ASSERT_EQ(p, c.CutPicture().Pixel(item.HomeX + x, item.HomeY + y));
                }
            }
    }
    // Every piece has its outline all around: at least the four sides of its cell.
    EXPECT_GT(red, static_cast<int>(c.PieceItems().size()) * 4 * 38);
}

TEST(Cut, AFailedTemplateLoadKeepsTheOldSet)
{
    TPzJigsawPieceCollection collection;
    collection.SetTemplates(enginetest::Templates({{30, 30}}, 6));
    // This stream is too short to hold a whole template set.
    rtl::TMemoryStream truncated(std::vector<uint8_t>{200, 0, 0, 0, 1});
    EXPECT_THROW(collection.LoadTemplates(truncated), rtl::EReadError);
    // The earlier set, with 12 templates and one size class, is still in place.
    EXPECT_EQ(collection.TemplateCount(), 12);
    EXPECT_EQ(collection.SizeClasses().size(), 1u);
}

TEST(Cut, CutRefusesATemplateSetWithoutTheShapesItNeeds)
{
    TTemplateSet set = enginetest::Templates({{40, 40}});
    // Keep only the vertical ones.
    std::erase_if(set.Templates, [](const TPzPieceTemplate& t) { return !t.Vertical; });
    TPzJigsawPieceCollection c;
    c.SetTemplates(set);
    c.SourcePicture() = enginetest::Picture(200, 160);
    c.SetDifficulty(1);
    // Choosing the cut still succeeds without horizontal templates. Cut then throws and leaves no
    // pieces, and RenderPiece refuses a template index the set does not have.
    c.PrepareCut();
    EXPECT_THROW(c.Cut(), ECutError);
    EXPECT_TRUE(c.PieceItems().empty());
    TBitmap32 piece;
    EXPECT_THROW(c.RenderPiece(c.CutPicture(), piece, 999, -1, -1, -1, 0, 0), ECutError);
}
