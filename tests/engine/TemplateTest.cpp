/*
 * Tests the template library and its block format. The default size classes run from 24 x 24 to
 * 240 x 240 with growing area, and the generator makes at least six templates per class and
 * orientation. The two images of a template split every pixel between the two pieces and carry
 * outline, fringe and bevel. Generation depends only on the seed. A block is an int32 length
 * followed by zlib data, and it round trips. Damaged or over-large blocks raise EReadError, and
 * walking a truncated image stops at its end.
 */
#include "EngineFixtures.h"

#include "engine/PzPieceTemplate.h"
#include "engine/TemplateGenerator.h"
#include "rtl/Exceptions.h"
#include "rtl/MemoryStream.h"
#include "rtl/PzStreamFunc.h"

#include "support/ZlibBomb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace engine;

namespace {

// A pixel belongs to a side when that side's image marks it with any kind except Clear or Fringe.
bool Own(TTemplateRun kind)
{
    return kind != TTemplateRun::Clear && kind != TTemplateRun::Fringe;
}

std::vector<uint8_t> Block(const TTemplateSet& set)
{
    rtl::TMemoryStream stream;
    WriteTemplateSet(set, stream);
    return stream.Bytes();
}

// A block whose inflated content is the given bytes.
std::vector<uint8_t> BlockOf(const std::vector<uint8_t>& content)
{
    // Compresses the content and writes the packed length as an int32 before the packed bytes.
    // Tests can then feed hand-made inflated bytes through the real reader.
    rtl::TMemoryStream plain(content), packed, block;
    rtl::StreamFunc().CompressStream(plain, packed);
    rtl::StreamFunc().WriteInteger(static_cast<int32_t>(packed.Size()), block);
    block.WriteBuffer(packed.Memory(), packed.Size());
    return block.Bytes();
}

} // namespace

TEST(Templates, LibraryCoversTheSizesWithEnoughShapes)
{
    const std::vector<TSizeClass> classes = TTemplateGenerator::DefaultSizeClasses();
    ASSERT_FALSE(classes.empty());
    EXPECT_EQ(classes.front(), (TSizeClass{24, 24}));
    EXPECT_EQ(classes.back(), (TSizeClass{240, 240}));
    // At least three classes have a 4:3 ratio, for example 48 x 36, where 48 x 3 = 36 x 4.
    EXPECT_GE(std::count_if(classes.begin(), classes.end(), [](TSizeClass c) { return c.Width * 3 == c.Height * 4; }), 3);
    for (size_t i = 1; i < classes.size(); ++i)
        EXPECT_LT(classes[i - 1].Width * classes[i - 1].Height, classes[i].Width * classes[i].Height);

    // The generator is seeded with 5, which makes the library repeatable.
    TTemplateGenerator generator(5);
    const TTemplateSet set = generator.MakeLibrary();
    std::map<std::pair<int, bool>, int> perClass;
    for (const TPzPieceTemplate& t : set.Templates)
        ++perClass[{t.SizeClassIndex, t.Vertical}];
    for (size_t c = 0; c < classes.size(); ++c)
        for (bool vertical : {false, true})
            EXPECT_GE((perClass[{static_cast<int>(c), vertical}]), 6);
}

TEST(Templates, ImagesAreExactComplementsWithOutlineAndBevelOnBothSides)
{
    const std::vector<TSizeClass> classes{{24, 24}, {48, 36}, {90, 90}, {160, 120}, {240, 240}};
    const TTemplateSet set = enginetest::Templates(classes, 8, 3);
    std::map<bool, int> knobOwners;
    for (const TPzPieceTemplate& t : set.Templates) {
        const TSizeClass cell = classes[t.SizeClassIndex];
        // A vertical template is 2 x HalfThickness wide and one cell high; a horizontal one is one
        // cell wide and 2 x HalfThickness high.
        ASSERT_EQ(t.TemplateWidth, t.Vertical ? 2 * TTemplateGenerator::HalfThickness(cell) : cell.Width);
        ASSERT_EQ(t.TemplateHeight, t.Vertical ? cell.Height : 2 * TTemplateGenerator::HalfThickness(cell));
        const std::vector<TTemplatePixel> a = DecodeTemplateImage(t, 0), b = DecodeTemplateImage(t, 1);
        std::map<TTemplateRun, int> kinds[2];
        for (size_t i = 0; i < a.size(); ++i) {
            // Each pixel belongs to exactly one of the two images.
            ASSERT_NE(Own(a[i].Kind), Own(b[i].Kind)) << "pixel " << i;
            ++kinds[0][a[i].Kind];
            ++kinds[1][b[i].Kind];
        }
        for (auto& k : kinds) {
            EXPECT_GT(k[TTemplateRun::Outline], 0);
            EXPECT_GT(k[TTemplateRun::Fringe], 0);
            EXPECT_GT(k[TTemplateRun::Highlight], 0);
            EXPECT_GT(k[TTemplateRun::Shadow], 0);
        }
        // Image 0 is the top side (of the lower piece) or the right side (of the left piece).
        // Its half beyond the border line belongs to the other piece except for a knob.
        const int w = t.TemplateWidth, h = t.TemplateHeight;
        int ownBeyond = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The far half is the right half for a vertical template and the top half for a
                // horizontal one.
                const bool beyond = t.Vertical ? x >= w / 2 : y < h / 2;
                if (beyond && Own(a[static_cast<size_t>(y * w + x)].Kind))
                    ++ownBeyond;
            }
        // More than a fortieth of the template owned beyond the line counts as a knob on image 0's
        // side.
        ++knobOwners[ownBeyond > w * h / 40];
    }
    // Knobs point either way.
    EXPECT_GT(knobOwners[true], 5);
    EXPECT_GT(knobOwners[false], 5);
}

TEST(Templates, GenerationIsDeterministicAndVaried)
{
    const std::vector<TSizeClass> classes{{80, 80}};
    const std::vector<uint8_t> one = Block(enginetest::Templates(classes, 6, 11));
    // The same seed gives the same bytes, and another seed changes them.
    EXPECT_EQ(one, Block(enginetest::Templates(classes, 6, 11)));
    EXPECT_NE(one, Block(enginetest::Templates(classes, 6, 12)));
    const TTemplateSet set = enginetest::Templates(classes, 6, 11);
    for (size_t i = 1; i < set.Templates.size(); ++i)
        EXPECT_NE(set.Templates[i].Shapes[0], set.Templates[i - 1].Shapes[0]);
}

TEST(Templates, BlockRoundTrips)
{
    const TTemplateSet set = enginetest::Templates({{30, 30}, {80, 60}}, 6);
    const std::vector<uint8_t> block = Block(set);
    rtl::TMemoryStream stream(block);
    const TTemplateSet back = ReadTemplateSet(stream);
    // Reading consumes the whole block and nothing after it.
    EXPECT_EQ(stream.Remaining(), 0);
    EXPECT_EQ(back.SizeClasses, set.SizeClasses);
    ASSERT_EQ(back.Templates.size(), set.Templates.size());
    for (size_t i = 0; i < set.Templates.size(); ++i) {
        EXPECT_EQ(back.Templates[i].Shapes, set.Templates[i].Shapes);
        EXPECT_EQ(back.Templates[i].Vertical, set.Templates[i].Vertical);
        EXPECT_EQ(back.Templates[i].SizeClassIndex, set.Templates[i].SizeClassIndex);
        EXPECT_EQ(back.Templates[i].TemplateWidth, set.Templates[i].TemplateWidth);
    }
}

TEST(Templates, BadBlocksAreReadErrors)
{
    const std::vector<uint8_t> good = Block(enginetest::Templates({{30, 30}}, 6));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"length beyond the end", {std::vector<uint8_t>(good.begin(), good.end() - 1)}},
        {"not a zlib stream", {4, 0, 0, 0, 1, 2, 3, 4}},
        {"class count without classes", BlockOf({200, 1})},
        {"template count without templates", BlockOf({1, 30, 30, 0xFF, 0xFF, 30, 30})},
        {"image longer than the rest", BlockOf({1, 30, 30, 1, 0, 30, 30, 0xFF, 0xFF, 0, 0, 0, 0})},
    };
    // Each case must raise EReadError rather than return a partial set. The cases are: no bytes, a
    // length of -1, a block one byte short, bytes zlib cannot inflate, and counts larger than what
    // follows.
    for (const Case& c : cases) {
        rtl::TMemoryStream stream(c.bytes);
        EXPECT_THROW(ReadTemplateSet(stream), rtl::EReadError) << c.what;
    }
}

TEST(Templates, ASetThatInflatesBeyondItsBoundIsRefused)
{
    // 65 MiB of zeros from 65 KiB of zlib (a whole set of ours inflates to less than 1 MiB).
    const std::vector<uint8_t> bomb = testing_support::ZlibOfZeros(65);
    rtl::TMemoryStream stream;
    rtl::StreamFunc().WriteInteger(static_cast<int32_t>(bomb.size()), stream);
    stream.WriteBuffer(bomb.data(), static_cast<int64_t>(bomb.size()));
    stream.SetPosition(0);
    try {
        ReadTemplateSet(stream);
        FAIL() << "read a template set of 65 MiB";
    } catch (const rtl::EReadError& e) {
        // The reader stops once inflating exceeds 64 MiB, so the 65 MiB stream is refused with
        // this message.
        EXPECT_EQ(e.message(), "Stream read error: the template set is damaged or inflates beyond 64 MiB");
    }
}

TEST(Templates, WalkingStopsAtTheEndOfATruncatedImage)
{
    TPzPieceTemplate t;
    t.TemplateWidth = 10;
    t.TemplateHeight = 3;
    // Row 0: keep 4, an unknown kind byte read again as a clear run of 6; row 1: a highlight
    // run announcing 5 shade bytes with only 2 present.
    t.Shapes[0] = {4, 0, 3, 198, 69, 10, 20};
    std::vector<std::pair<TTemplateRun, int>> runs;
    // Returning true asks the walk to continue.
    WalkTemplateImage(t, 0, [&](int, int, TTemplateRun kind, int n, const uint8_t*) {
        runs.emplace_back(kind, n);
        return true;
    });
    // The highlight run with missing shade bytes is never reported; the walk ends after row 0.
    EXPECT_EQ(runs, (std::vector<std::pair<TTemplateRun, int>>{{TTemplateRun::Keep, 4}, {TTemplateRun::Clear, 6}}));
}
