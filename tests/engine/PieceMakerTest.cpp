/*
 * Tests how TPieceMaker turns a prepared cut into pieces. It checks each piece's run-coded images
 * and size, its edges and extents, its start place and rotation, and its clean-shadow mask. It
 * also checks that the shared random seed alone fixes the outcome, and that Restore rebuilds
 * pieces from saved records or refuses records that do not fit the cut. The fixture seeds the
 * random source and prepares one 40 by 40 size class over a 200 by 160 picture at band 1, then
 * each test builds a fresh maker.
 */
#include "EngineFixtures.h"

#include "engine/PieceMaker.h"
#include "engine/RLE.h"
#include "services/PzFunc.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;
using graphics::TBitmap32;

namespace {

TBitmap32 Decode(const TPiece& piece, int rotation)
{
    TBitmap32 image(piece.RotatedWidth(rotation), piece.RotatedHeight(rotation));
    const std::vector<uint8_t>& coded = piece.Images[static_cast<size_t>(rotation)];
    // Decoding must fill the bitmap exactly; fewer bytes would mean the runs were cut short.
    EXPECT_EQ(DecodeRuns(coded.data(), coded.size(), reinterpret_cast<uint8_t*>(image.Bits()), image.ByteCount()),
              image.ByteCount());
    return image;
}

class PieceMakerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The seed is set before the cut is prepared and the pieces are made, so every test starts
        // from the same layout.
        services::StandardFunc().RandomSource().SetSeed(77);
        enginetest::Prepare(collection, {{40, 40}}, enginetest::Picture(200, 160), 1);
        options.AreaWidth = 500;
        options.AreaHeight = 400;
    }

    TPieces Make()
    {
        TPieceMaker maker(collection, coder);
        return maker.MakeNew(options);
    }

    TPzJigsawPieceCollection collection;
    TRLE coder;
    TPieceMakerOptions options;
};

} // namespace

TEST_F(PieceMakerTest, WithoutRotationEachPieceHasOneImageAndOwesOneCleanShadow)
{
    const TPieces pieces = Make();
    ASSERT_EQ(pieces.Rows(), collection.RowCount());
    ASSERT_EQ(pieces.Columns(), collection.ColumnCount());
    int p = 0;
    for (const TPiece& piece : pieces) {
        const TBitmap32 image = enginetest::PieceImage(collection, p);
        const TPzPuzzlePieceItem& item = collection.GetPieceItem(p++);
        EXPECT_EQ(piece.Rotation, 0);
        EXPECT_EQ(piece.StartRotation, 0);
        EXPECT_FALSE(piece.Joined);
        EXPECT_GT(piece.ImageSizes(0), 0);
        // With rotation off, only quarter turn 0 is coded; the other three image slots stay empty.
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(piece.ImageSizes(k), 0);
        // Shadows come when a piece is first held; only the start rotation's is clean.
        for (const auto& shadow : piece.Shadows)
            EXPECT_TRUE(shadow.empty());
        // CleanShadows is a bit per rotation, so 1 marks rotation 0 only.
        EXPECT_EQ(piece.CleanShadows, 1);
        EXPECT_EQ(piece.Width, image.Width());
        EXPECT_EQ(piece.Height, image.Height());
        EXPECT_EQ(piece.PixelCount, piece.Width * piece.Height);
        EXPECT_EQ(piece.HomeX, item.HomeX);
        // Edges store the template index plus one, so a side with no template, index -1, becomes
        // 0.
        EXPECT_EQ(piece.TopEdge, item.TopTemplate + 1);
        EXPECT_EQ(piece.RightEdge, item.RightTemplate + 1);
        EXPECT_EQ(piece.TopExtent, item.TopTemplate < 0 ? 0 : collection.GetTemplate(item.TopTemplate).TemplateHeight);
        EXPECT_EQ(piece.LeftExtent, item.LeftTemplate < 0 ? 0 : collection.GetTemplate(item.LeftTemplate).TemplateWidth);
        EXPECT_GE(piece.X, 0);
        // X and Y are kept short of the far edges of the area by half the piece's size.
        EXPECT_LT(piece.X, options.AreaWidth - piece.Width / 2);
        EXPECT_LT(piece.Y, options.AreaHeight - piece.Height / 2);
        EXPECT_EQ(piece.StartX, piece.X);
        EXPECT_TRUE(Decode(piece, 0) == image);
    }
}

TEST_F(PieceMakerTest, WithRotationEveryQuarterTurnIsCodedAndOnlyTheStartOneOwesACleanShadow)
{
    options.RotationOff = false;
    const TPieces pieces = Make();
    std::set<int> rotations;
    int p = 0;
    for (const TPiece& piece : pieces) {
        const TBitmap32 image = enginetest::PieceImage(collection, p++);
        rotations.insert(piece.Rotation);
        EXPECT_EQ(piece.Rotation, piece.StartRotation);
        for (int k = 0; k < 4; ++k) {
            TBitmap32 turned;
            image.RotateQuarterTurnsTo(turned, k);
            EXPECT_TRUE(Decode(piece, k) == turned) << "rotation " << k;
        }
        // Only the bit of the start rotation is set, for example 4 for a start rotation of 2.
        EXPECT_EQ(piece.CleanShadows, 1 << piece.StartRotation);
    }
    // With this seed and this many pieces, all four start rotations turn up.
    EXPECT_EQ(rotations.size(), 4u);
}

TEST_F(PieceMakerTest, TheSeedDecidesEverything)
{
    options.RotationOff = false;
    services::StandardFunc().RandomSource().SetSeed(5);
    const TPieces one = Make();
    services::StandardFunc().RandomSource().SetSeed(5);
    const TPieces two = Make();
    // The same seed gives identical records; another seed gives different ones.
    EXPECT_EQ(PiecesToRecords(one), PiecesToRecords(two));
    services::StandardFunc().RandomSource().SetSeed(6);
    EXPECT_NE(PiecesToRecords(one), PiecesToRecords(Make()));
}

TEST_F(PieceMakerTest, RestoringASavedGameGivesTheSamePieces)
{
    options.RotationOff = false;
    TPieces original = Make();
    original.At(0, 1).Joined = true;
    original.At(1, 0).X = 123;
    original.At(1, 0).Rotation = 3;
    const TJigsawArrayData records = PiecesToRecords(original);

    // A new game of the same picture and band, then the saved pieces in place of a cut.
    collection.SetDifficulty(1);
    // Preparing the cut again at the same band gives the templates that the saved records refer
    // to.
    collection.PrepareCut();
    std::vector<std::pair<int, int>> progress;
    TPieceMaker maker(collection, coder);
    maker.OnProgress = [&](int done, int total) { progress.emplace_back(done, total); };
    const TPieces restored = maker.Restore(records, options);
    EXPECT_EQ(PiecesToRecords(restored), records);
    // The progress callback is called once per record, and the last call reports every record
    // done.
    ASSERT_EQ(progress.size(), records.size());
    EXPECT_EQ(progress.back(), (std::pair<int, int>(static_cast<int>(records.size()), static_cast<int>(records.size()))));
    for (int r = 0; r < restored.Rows(); ++r)
        for (int c = 0; c < restored.Columns(); ++c) {
            const TPiece& a = original.At(r, c);
            const TPiece& b = restored.At(r, c);
            EXPECT_EQ(a.Images, b.Images);
            EXPECT_EQ(a.TopExtent, b.TopExtent);
            EXPECT_EQ(a.RightExtent, b.RightExtent);
        }
    // A joined piece owes clean shadows of every rotation.
    EXPECT_EQ(restored.At(0, 1).CleanShadows, 0xF);
    EXPECT_EQ(restored.At(1, 0).CleanShadows, 1 << restored.At(1, 0).StartRotation);
}

TEST_F(PieceMakerTest, RecordsThatDoNotFitTheCutAreRefused)
{
    const TJigsawArrayData good = PiecesToRecords(Make());
    TJigsawArrayData shorter(good.begin(), good.end() - 1), badEdge = good, badTurn = good;
    // An edge value of TemplateCount plus one points one past the last template, because edges are
    // offset by one.
    badEdge[2].RightEdge = static_cast<uint8_t>(collection.TemplateCount() + 1);
    // Rotations run from 0 to 3, so 4 is out of range.
    badTurn[1].Rotation = 4;
    TPieceMaker maker(collection, coder);
    for (const TJigsawArrayData* records : {&shorter, &badEdge, &badTurn}) {
        try {
            maker.Restore(*records, options);
            // Reached only when Restore accepts records it should have refused.
            ADD_FAILURE();
        } catch (const ECutError& e) {
            EXPECT_STREQ(e.what(), TPieceMaker::kRecordsDoNotFit);
        }
    }
    // Without rotation a saved piece still gets the image of the rotation it was saved with.
    TJigsawArrayData turned = good;
    turned[0].Rotation = 2;
    const TPieces pieces = maker.Restore(turned, options);
    EXPECT_GT(pieces.At(0, 0).ImageSizes(2), 0);
    // Only the saved rotation gets an image, not the rotations before it.
    EXPECT_EQ(pieces.At(0, 0).ImageSizes(1), 0);
}
