// What writing and reading a project computes with the cutting engine.
#include "ProjectStreamTestSupport.h"
#include "TestPictures.h"

#include "engine/PzJigsawCreator.h"
#include "engine/PzPieceTemplate.h"
#include "package/JigsawProject2.h"
#include "package/ProjectCutting.h"
#include "package/ProjectRecordTag.h"
#include "package/ProjectStreamWriter.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <set>

using namespace package;
using namespace projecttest;

namespace {

std::string Library()
{
    return (QCoreApplication::applicationDirPath() + QStringLiteral("/all.pzkt")).toStdString();
}

engine::TTemplateSet ReadSet(const TBytes& block)
{
    rtl::TMemoryStream s(block);
    return engine::ReadTemplateSet(s);
}

} // namespace

TEST(ProjectCutting, TemplateSubsetHoldsTheClassesThePicturesSelect)
{
    TJigsawProject2 p;
    p.AddPicture(TJigsawProject2::TPictureKind::Puzzle, 1).data = testpictures::Jpeg(640, 480);
    p.AddPicture(TJigsawProject2::TPictureKind::Puzzle, 2).data = testpictures::Jpeg(400, 400);
    p.AddPicture(TJigsawProject2::TPictureKind::Wallpaper, 0x10000).data = {1, 2, 3}; // never decoded
    const engine::TTemplateSet subset = ReadSet(BuildTemplateSubset(p, Library()));

    engine::TPzJigsawPieceCollection library;
    library.LoadTemplatesFromFile(Library());
    ASSERT_FALSE(subset.SizeClasses.empty());
    EXPECT_LT(subset.SizeClasses.size(), library.SizeClasses().size());
    std::set<std::pair<int, int>> distinct;
    size_t expectedTemplates = 0;
    for (size_t i = 0; i < subset.SizeClasses.size(); ++i) {
        const engine::TSizeClass c = subset.SizeClasses[i];
        EXPECT_TRUE(distinct.insert({c.Width, c.Height}).second);
        // Its templates, in library order, renumbered to the subset.
        std::vector<const engine::TPzPieceTemplate*> fromLibrary, inSubset;
        for (const auto& t : library.Templates().Templates)
            if (library.SizeClasses().at(t.SizeClassIndex) == c)
                fromLibrary.push_back(&t);
        for (const auto& t : subset.Templates)
            if (t.SizeClassIndex == i)
                inSubset.push_back(&t);
        ASSERT_EQ(inSubset.size(), fromLibrary.size());
        for (size_t k = 0; k < inSubset.size(); ++k) {
            EXPECT_EQ(inSubset[k]->Shapes, fromLibrary[k]->Shapes);
            EXPECT_EQ(inSubset[k]->Vertical, fromLibrary[k]->Vertical);
        }
        expectedTemplates += fromLibrary.size();
    }
    EXPECT_EQ(subset.Templates.size(), expectedTemplates);

    // Every band a picture can be cut at finds its class in the subset.
    engine::TPzJigsawPieceCollection cutter;
    cutter.SetTemplates(subset);
    cutter.SourcePicture() = graphics::TBitmap32(640, 480);
    for (int band = 0; band < 6; ++band) {
        cutter.SetDifficulty(band);
        EXPECT_NO_THROW(cutter.PrepareCut()) << band;
    }

    TJigsawProject2 wallpapersOnly;
    wallpapersOnly.AddPicture(TJigsawProject2::TPictureKind::Wallpaper, 0x20000);
    const engine::TTemplateSet none = ReadSet(BuildTemplateSubset(wallpapersOnly, Library()));
    EXPECT_TRUE(none.SizeClasses.empty());
    EXPECT_TRUE(none.Templates.empty());
}

TEST(ProjectCutting, WritingNeedsTheLibrary)
{
    TJigsawProject2 p;
    p.TemplateLibraryPath = Library() + ".missing";
    rtl::TMemoryStream s;
    EXPECT_THROW(p.SaveToStream(s), rtl::EFOpenError);
    EXPECT_EQ(s.Size(), 0);
}

TEST(ProjectCutting, PreviewGridFollowsThePieceCountRange)
{
    TJigsawProject2 p;
    p.WindowStyle = 15;
    p.LegacyPlayArea = {0, 0, 600, 400};
    p.AddPicture(TJigsawProject2::TPictureKind::Puzzle, 3).data = testpictures::Jpeg(300, 200);
    *p.FindPieceCountRecord(3) = {3, 2, 50, 0, 0};
    TJigsawProject2 read;
    Load(read, Save(p));
    // Scale 3: cell 45, so 300 x 200 is 6 x 4 cells, plus the border ring: 8 x 6 = 48 <= 50.
    EXPECT_EQ(read.PreviewColumns, 8);
    EXPECT_EQ(read.PreviewRows, 6);

    p.PieceCountRecords.clear();
    TJigsawProject2 noRecord;
    Load(noRecord, Save(p));
    EXPECT_EQ(noRecord.PreviewColumns, 0);
    EXPECT_EQ(noRecord.PreviewRows, 0);
}

TEST(ProjectCutting, StoredGamesAreCutWhenAskedFor)
{
    TJigsawProject2 p;
    p.WindowStyle = 15;
    p.LegacyPlayArea = {0, 0, 600, 400};
    p.IncludeStoredGame = 1;
    p.PieceCountMin = -1; // the piece scale (4): cell 60, knob 16
    p.AddPicture(TJigsawProject2::TPictureKind::Puzzle, 4).data = testpictures::Jpeg(300, 200);
    p.FindPieceCountRecord(4)->storedGame = 1;
    p.FindPieceCountRecord(4)->minimum = -1;
    TJigsawProject2 read;
    Load(read, Save(p));
    EXPECT_EQ(read.StoredGame.columns, 7);
    EXPECT_EQ(read.StoredGame.rows, 5);
    EXPECT_EQ(read.StoredGame.pieces.size(), 7u * 5u * 40u);
    ASSERT_EQ(read.PictureStoredGames.size(), 1u);
    EXPECT_EQ(read.PictureStoredGames[0].pictureId, 4u);
    EXPECT_EQ(read.PictureStoredGames[0].game.columns, 7);
    EXPECT_EQ(read.PictureStoredGames[0].game.pieces.size(), 7u * 5u * 40u);

    // Without a play area the layout cannot be made, and nothing is written.
    p.LegacyPlayArea = {};
    rtl::TMemoryStream s;
    EXPECT_THROW(p.SaveToStream(s), engine::ECutError);
}

TEST(ProjectCutting, SavingBringsThePieceCodeCacheUpToDateAndReadingKeepsItAsStored)
{
    TJigsawProject2 p;
    p.AddPicture(TJigsawProject2::TPictureKind::Puzzle, 5).data = testpictures::Jpeg(300, 200);
    p.PieceCountRecords.clear(); // the piece scale (4) over the picture's own size
    p.PieceCodeCache.push_back({5, {1, 2, 3}});
    p.PieceCodeCache.push_back({9, {4}});
    const Bytes saved = Save(p);
    ASSERT_EQ(p.PieceCodeCache.size(), 1u) << "saving replaces a cache that does not match";
    const std::vector<uint32_t> written = p.PieceCodeCache[0].codes;
    EXPECT_EQ(written.size(), 5u * 4u);
    // The saved stream carries exactly that one entry.
    const std::vector<RecordInfo> records = RecordsOf(BodyOf(saved));
    const auto entries = std::count_if(records.begin(), records.end(),
                                       [](const RecordInfo& r) { return r.tag == rtPieceCodes; });
    EXPECT_EQ(entries, 1);
    const auto entry = std::find_if(records.begin(), records.end(),
                                    [](const RecordInfo& r) { return r.tag == rtPieceCodes; });
    ASSERT_NE(entry, records.end());
    EXPECT_EQ(entry->length, 8 + 4 * written.size());

    // A stream with a cache of the wrong size, as an older editor may have written it, reads
    // as stored (reading cuts no picture); writing it again makes the cache match.
    p.PieceCodeCache.push_back({9, {4}});
    rtl::TMemoryStream stale;
    TProjectStreamWriter(p).Write(stale);
    TJigsawProject2 read;
    read.Pictures.clear();
    Load(read, stale.Bytes());
    ASSERT_EQ(read.PieceCodeCache.size(), 2u);
    EXPECT_EQ(read.PieceCodeCache[1].codes, std::vector<uint32_t>{4});
    Save(read);
    ASSERT_EQ(read.PieceCodeCache.size(), 1u);
    EXPECT_EQ(read.PieceCodeCache[0].pictureId, 5u);

    const std::vector<uint32_t>& codes = read.PieceCodeCache[0].codes;
    // 300 x 200 at cell 60, knob 16: height 124 usable, scale 0.62: 3 x 2 cells plus the ring.
    ASSERT_EQ(codes.size(), 5u * 4u);
    const engine::TTemplateSet set = ReadSet(read.CuttingTemplates);
    for (size_t i = 0; i < codes.size(); ++i) {
        const uint8_t left = codes[i] & 0xFF, top = codes[i] >> 8 & 0xFF;
        if (i % 5 == 0) {
            EXPECT_EQ(left, 0) << i;
        }
        if (i < 5) {
            EXPECT_EQ(top, 0) << i;
        }
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_LE(codes[i] >> shift & 0xFF, set.Templates.size());
    }

    // A picture that does not decode gets an entry without codes; the project still reads.
    const TBytes& block = p.CuttingTemplates;
    const Bytes templates = Record(8081, static_cast<uint32_t>(block.size() - 4), Bytes(block.begin() + 4, block.end()));
    const Bytes junk = Record(7856, 6, Writer().u32(6).text("junk").raw({'n', 'o', 't', 'J', 'P', 'G'}).i32(0).bytes);
    TJigsawProject2 bad;
    bad.Pictures.clear();
    Load(bad, Stream(Body({junk, templates})));
    EXPECT_TRUE(bad.PieceCodeCache.empty());
    RebuildPieceCodeCache(bad);
    ASSERT_EQ(bad.PieceCodeCache.size(), 1u);
    EXPECT_TRUE(bad.PieceCodeCache[0].codes.empty());

    // Without templates nothing can be cut: the cache stays as it is.
    TJigsawProject2 none;
    none.Pictures.clear();
    Load(none, Stream(Body({junk})));
    RebuildPieceCodeCache(none);
    EXPECT_TRUE(none.PieceCodeCache.empty());
}
