#include "skins/PzThemeBitmap.h"

#include "graphics/BmpCodec.h"
#include "rtl/MemoryStream.h"
#include "rtl/PzStreamFunc.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace skins;
using graphics::TBitmap32;

namespace {

// Every pixel distinct: red = x, green = y.
TBitmap32 Numbered(int w, int h)
{
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, graphics::Color32(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0));
    return b;
}

std::pair<int, int> SizeOf(const TBitmap32& b)
{
    return {b.Width(), b.Height()};
}

TPzThemeBitmapItem& AddItem(TPzThemeBitmapCollection& c, const std::string& name, uint8_t rule, const TBitmap32& picture)
{
    TPzThemeBitmapItem& item = c.Add();
    item.SkinName = name;
    item.SplitType = rule;
    item.SetBitmap(picture);
    return item;
}

} // namespace

TEST(ThemeBitmap, FrameRuleCutsThirteenPartsOfTheTableSizes)
{
    TPzThemeBitmapCollection c;
    TPzThemeBitmapItem& item = AddItem(c, "button", 3, Numbered(80, 30));
    item.Width = 40;
    item.Height = 30;
    item.Border = 5;
    item.SplitCount = 2;
    item.Cut();
    ASSERT_EQ(item.PartCount(), 26);
    const std::pair<int, int> sizes[13] = {{5, 5},  {30, 5}, {5, 5},  {5, 20}, {5, 20}, {5, 20}, {5, 20},
                                           {5, 20}, {5, 20}, {5, 5},  {30, 5}, {5, 5},  {30, 20}};
    for (int n = 0; n < 13; ++n)
        EXPECT_EQ(SizeOf(item.Part(n)), sizes[n]) << n;
    // Where the parts come from: frame 1 starts at column 40.
    EXPECT_EQ(item.Part(12).Pixel(0, 0), graphics::Color32(5, 5, 0));
    EXPECT_EQ(item.Part(8).Pixel(0, 0), graphics::Color32(35, 5, 0));
    EXPECT_EQ(item.Part(11).Pixel(4, 4), graphics::Color32(39, 29, 0));
    EXPECT_EQ(item.Part(13 + 10).Pixel(0, 0), graphics::Color32(45, 25, 0));
    EXPECT_EQ(item.Part(0).DrawMode(), graphics::TDrawMode::Blend);
    EXPECT_THROW(item.Part(26), rtl::EListError);
    EXPECT_THROW(item.Part(-1), rtl::EListError);
}

TEST(ThemeBitmap, FrameRuleMakesTheTransparentColourClear)
{
    TPzThemeBitmapCollection c;
    TBitmap32 picture(10, 10);
    picture.Clear(0xFFFF00FF);
    picture.SetPixel(5, 5, 0xFF00FF00);
    TPzThemeBitmapItem& item = AddItem(c, "x", 3, picture);
    item.Width = item.Height = 10;
    item.Border = 2;
    item.TransparentColor = 0xFF00FF; // magenta as blue-green-red
    item.Cut();
    EXPECT_EQ(graphics::AlphaOf(item.Part(0).Pixel(0, 0)), 0);
    EXPECT_EQ(item.Part(12).Pixel(3, 3), 0xFF00FF00u);
}

TEST(ThemeBitmap, ThreeSliceRulesCutMarginsForEveryGroup)
{
    TPzThemeBitmapCollection c;
    TPzThemeBitmapItem& top = AddItem(c, "top", 0, Numbered(50, 12));
    top.Width = 50;
    top.Height = 12;
    top.Left = 8;
    top.Right = 6;
    top.Top = 1;
    top.Bottom = 2;
    top.SplitCount = 2;
    top.Cut();
    ASSERT_EQ(top.PartCount(), 6);
    EXPECT_EQ(SizeOf(top.Part(0)), std::make_pair(8, 9));
    EXPECT_EQ(SizeOf(top.Part(1)), std::make_pair(36, 9));
    EXPECT_EQ(SizeOf(top.Part(2)), std::make_pair(6, 9));
    EXPECT_EQ(top.Part(2).Pixel(0, 0), graphics::Color32(44, 1, 0));
    EXPECT_EQ(top.Part(5), top.Part(2)); // every group from the same region

    TPzThemeBitmapItem& left = AddItem(c, "left", 1, Numbered(12, 40));
    left.Width = 12;
    left.Height = 40;
    left.Top = 7;
    left.Cut();
    ASSERT_EQ(left.PartCount(), 3);
    EXPECT_EQ(SizeOf(left.Part(0)), std::make_pair(12, 7));
    EXPECT_EQ(SizeOf(left.Part(1)), std::make_pair(12, 33));
    EXPECT_TRUE(left.Part(2).Empty()); // Bottom is 0
    EXPECT_EQ(left.Part(1).Pixel(11, 0), graphics::Color32(11, 7, 0));

    // Left above 0 squeezes the columns Left .. Left + Width into Width - Left, each the
    // nearest; columns past the picture are transparent.
    TPzThemeBitmapItem& squeezed = AddItem(c, "squeezed", 1, Numbered(12, 40));
    squeezed.Left = 4;
    squeezed.Width = 12;
    squeezed.Height = 40;
    squeezed.Top = 7;
    squeezed.Cut();
    ASSERT_EQ(SizeOf(squeezed.Part(0)), std::make_pair(8, 7));
    EXPECT_EQ(SizeOf(squeezed.Part(1)), std::make_pair(8, 33));
    const int expected[8] = {4, 6, 7, 9, 10, -1, -1, -1}; // source column, -1 past the picture
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(squeezed.Part(0).Pixel(x, 2),
                  expected[x] < 0 ? graphics::TColor32(0) : graphics::Color32(uint8_t(expected[x]), 2, 0))
            << "column " << x;
    EXPECT_EQ(squeezed.Part(1).Pixel(3, 0), graphics::Color32(9, 7, 0));

    TPzThemeBitmapItem& plain = AddItem(c, "plain", 0, Numbered(10, 10));
    plain.Width = plain.Height = 10;
    plain.Cut();
    EXPECT_EQ(plain.PartCount(), 3);
    EXPECT_TRUE(plain.Part(1).Empty()); // no margins: nothing to cut

    TPzThemeBitmapItem& whole = AddItem(c, "whole", 2, Numbered(6, 4));
    whole.Cut();
    ASSERT_EQ(whole.PartCount(), 1);
    EXPECT_EQ(SizeOf(whole.Part(0)), std::make_pair(6, 4));
}

TEST(ThemeBitmap, GridRulesCutRowMajorAndRefuseTooManyCells)
{
    TPzThemeBitmapCollection c;
    TPzThemeBitmapItem& grid = AddItem(c, "grid", 4, Numbered(57, 20)); // 3 x 2 whole cells of 19 x 10
    grid.Width = 19;
    grid.Height = 10;
    grid.Cut();
    ASSERT_EQ(grid.PartCount(), 13);
    EXPECT_EQ(grid.Part(2).Pixel(0, 0), graphics::Color32(38, 0, 0));
    EXPECT_EQ(grid.Part(3).Pixel(0, 0), graphics::Color32(0, 10, 0));
    EXPECT_TRUE(grid.Part(6).Empty());

    TPzThemeBitmapItem& many = AddItem(c, "many", 4, Numbered(70, 20)); // 14 cells of 10 x 10
    many.Width = many.Height = 10;
    EXPECT_THROW(many.Cut(), rtl::EListError);
    many.SplitType = 5;
    many.Cut();
    EXPECT_EQ(many.PartCount(), 25);
    EXPECT_FALSE(many.Part(13).Empty());
}

TEST(ThemeBitmap, PartsFarLargerThanAnySkinNeedsAreRefused)
{
    // A frame of 9000 x 8000 (within a bitmap's limits, but 274 MiB per part) from a 2 x 2
    // picture: refused before anything is allocated.
    TPzThemeBitmapCollection c;
    TPzThemeBitmapItem& frame = AddItem(c, "huge", 3, Numbered(2, 2));
    frame.Width = 9000;
    frame.Height = 8000;
    EXPECT_THROW(frame.Cut(), rtl::EListError);
    // Margins beyond the region: an end part of 30000 x 2500 (286 MiB) from a region of 100 x 2500.
    TPzThemeBitmapItem& slice = AddItem(c, "slice", 0, Numbered(2, 2));
    slice.Width = 100;
    slice.Height = 2500;
    slice.Left = slice.Right = 30000;
    try {
        slice.Cut();
        FAIL() << "cut 72 Mi pixels of parts";
    } catch (const rtl::EListError& e) {
        EXPECT_EQ(e.message(), "Theme bitmap \"slice\" would be cut into parts of more than 16777216 pixels");
    }

    // 203 bytes found by the fuzzer: a three-slice item of a 42 Mi pixel part, which took seconds
    // to fill.
    rtl::TMemoryStream stream;
    stream.LoadFromFile(JIGSAW_SKINS_DATA "/huge-parts-timeout.skin");
    TPzThemeBitmapCollection loaded;
    EXPECT_THROW(loaded.LoadFromStream(stream), rtl::EListError);
    // 43 bytes: a vertical three-slice whose squeezed region, sized by Top, took seconds. Its
    // parts are small; the stream then ends early.
    rtl::TMemoryStream region;
    region.LoadFromFile(JIGSAW_SKINS_DATA "/huge-region-timeout.skin");
    EXPECT_THROW(loaded.LoadFromStream(region), rtl::EReadError);
    // 58 bytes: a squeezed three-slice of 31 MiB of parts, within the bounds but with no
    // picture, whose regions were copied twice on the way to its parts.
    rtl::TMemoryStream squeezedParts;
    squeezedParts.LoadFromFile(JIGSAW_SKINS_DATA "/squeezed-parts-timeout.skin");
    loaded.LoadFromStream(squeezedParts);
    ASSERT_EQ(loaded.Count(), 2);
    const TPzThemeBitmapItem& tall = loaded.Items(0);
    ASSERT_EQ(tall.PartCount(), 3);
    EXPECT_EQ(SizeOf(tall.Part(1)), std::make_pair(2009, 2945));
    EXPECT_EQ(tall.Part(1).Pixel(2008, 2944), graphics::TColor32(0));

    // Items each within the bound, 30 bytes and 55 MiB of padding each: the stream as a whole
    // is refused at the second.
    const rtl::TPzStreamFunc& io = rtl::StreamFunc();
    rtl::TMemoryStream many;
    io.WriteWord(3, many);
    for (int i = 0; i < 3; ++i) {
        io.WriteByte(0, many);    // three-slice across
        io.WriteInteger(0, many); // no picture
        io.WriteString("", many);
        io.WriteString("pad" + std::to_string(i), many);
        for (uint16_t word : {0, 512, 768, 630, 0, 19778, 0}) // left top right bottom width height border
            io.WriteWord(word, many);
    }
    many.SetPosition(0);
    try {
        loaded.LoadFromStream(many);
        FAIL() << "cut two items";
    } catch (const rtl::EListError& e) {
        EXPECT_EQ(e.message(), "The skin's theme bitmaps would be cut into parts of more than 16777216 pixels");
    }
}

TEST(ThemeBitmap, FindByNameIgnoresCaseCutsOnLookupAndTakesTheLastMatch)
{
    TPzThemeBitmapCollection c;
    AddItem(c, "Button", 2, Numbered(3, 3));
    TPzThemeBitmapItem& later = AddItem(c, "BUTTON", 2, Numbered(5, 5));
    AddItem(c, "odd", 9, Numbered(5, 5)); // an unknown rule has no parts
    EXPECT_EQ(later.PartCount(), 0);
    EXPECT_EQ(c.FindByName("button"), &later);
    EXPECT_EQ(later.PartCount(), 1);
    EXPECT_EQ(c.FindByName("odd"), nullptr);
    EXPECT_EQ(c.FindByName("missing"), nullptr);
}

TEST(ThemeBitmap, StreamRoundTripAndEarlyEnds)
{
    TPzThemeBitmapCollection c;
    TPzThemeBitmapItem& frame = AddItem(c, "button", 3, Numbered(40, 30));
    frame.Width = 40;
    frame.Height = 30;
    frame.Border = 5;
    TBitmap32 translucent = Numbered(4, 4);
    translucent.SetPixel(1, 1, 0x40123456);
    TPzThemeBitmapItem& whole = AddItem(c, "glass", 2, translucent);
    whole.Left = 1, whole.Top = 2, whole.Right = 3, whole.Bottom = 4;
    rtl::TMemoryStream stream;
    c.SaveToStream(stream);

    TPzThemeBitmapCollection loaded;
    AddItem(loaded, "old", 2, Numbered(1, 1)); // loading replaces what was there
    stream.SetPosition(0);
    loaded.LoadFromStream(stream);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.Items(0).SkinName, "button");
    EXPECT_EQ(loaded.Items(0).PartCount(), 13); // cut at once
    EXPECT_EQ(loaded.Items(0).Bitmap(), frame.Bitmap());
    EXPECT_EQ(loaded.Items(1).Bitmap(), translucent); // alpha survives
    EXPECT_EQ(loaded.Items(1).Bottom, 4);
    EXPECT_EQ(loaded.Items(1).SplitCount, 1);
    EXPECT_EQ(stream.Position(), stream.Size());

    // Every shorter stream fails with the stream read error; picture sizes are checked
    // against the bytes left before anything is read.
    for (int64_t cut = 0; cut < stream.Size(); cut += 7) {
        rtl::TMemoryStream shorter(stream.Memory(), static_cast<size_t>(cut));
        TPzThemeBitmapCollection target;
        EXPECT_THROW(target.LoadFromStream(shorter), rtl::EReadError) << cut;
    }
    // A negative picture size.
    rtl::TMemoryStream negative;
    rtl::StreamFunc().WriteWord(1, negative);
    rtl::StreamFunc().WriteByte(2, negative);
    rtl::StreamFunc().WriteInteger(-5, negative);
    negative.SetPosition(0);
    EXPECT_THROW(loaded.LoadFromStream(negative), rtl::EReadError);
}

TEST(ThemeBitmap, SourceFileReplacesThePictureWhenItExists)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("edge.bmp")).toStdString();
    rtl::TMemoryStream(graphics::EncodeBMP(Numbered(9, 9))).SaveToFile(path);
    TPzThemeBitmapCollection c;
    TPzThemeBitmapItem& item = AddItem(c, "edge", 2, Numbered(2, 2));
    item.SetSource(dir.filePath(QStringLiteral("missing.bmp")).toStdString());
    EXPECT_EQ(item.Bitmap().Width(), 2);
    item.SetSource(path);
    EXPECT_EQ(item.Source(), path);
    EXPECT_EQ(item.Bitmap().Width(), 9);
    TPzThemeBitmapItem loose; // not in a collection: the name is only stored
    loose.SetSource(path);
    EXPECT_TRUE(loose.Bitmap().Empty());
}
