/*
 * Tests of the BGV document format and drawing: how an item's tag and body size are stored in
 * short and long form, a document round trip, tolerated quirks and rejected input, the bound on a
 * document's memory, and the drawing of solid and picture-filled shapes. Saved writes one item
 * alone, Square builds a four-corner shape, and TBlobItem is a stand-alone item whose tag and body
 * length the test sets at will.
 */
#include "bgv/BGVItemRegistry.h"
#include "bgv/PzBGVBitmapItem.h"
#include "bgv/PzBGVClass.h"
#include "bgv/PzBGVCommonItem.h"
#include "bgv/PzBGVShape.h"
#include "rtl/MemoryStream.h"
#include "rtl/PzStreamFunc.h"

#include <gtest/gtest.h>

#include <functional>

using namespace bgv;
using graphics::TFixedPoint;

namespace {

// Writes one item, its tag, size and body, to a fresh memory stream and returns the bytes.
std::vector<uint8_t> Saved(const TPzBGVBaseItem& item)
{
    rtl::TMemoryStream s;
    item.SaveToStream(s);
    return s.Bytes();
}

// A shape with one square contour of side size at (x, y); its colour and IDs stay at their
// defaults.
std::unique_ptr<TPzBGVShape> Square(int x, int y, int size)
{
    auto shape = TPzBGVBaseItem::Create<TPzBGVShape>();
    shape->Polygon().NewLine();
    for (auto [dx, dy] : {std::pair{0, 0}, {size, 0}, {size, size}, {0, size}})
        shape->Polygon().Add(TFixedPoint::FromInt(x + dx, y + dy));
    return shape;
}

// An item kind with a large tag and a body of a chosen size, to see how both are stored.
class TBlobItem : public TPzBGVBaseItem {
public:
    // 300 does not fit in one byte below 255, so the tag must take the long form.
    int tag = 300;
    std::vector<uint8_t> body;
    int GetTag() const override { return tag; }
    void WriteBody(rtl::TStream& s) const override { s.WriteBuffer(body.data(), static_cast<int64_t>(body.size())); }
    // Reads everything in the stream it is handed, so that stream's size is taken as the body's
    // length; the round trip below relies on the loader handing over exactly the body.
    void ReadBody(rtl::TStream& s) override
    {
        body.resize(static_cast<size_t>(s.Size()));
        s.ReadBuffer(body.data(), s.Size());
    }
};

} // namespace

TEST(BGV, TagsAndBodySizesAreStoredAsTheFormatSays)
{
    TBlobItem item;
    // 255 marks a long tag, 0x2C 0x01 is 300 = 0x012C as a little-endian word, and the last 0 is
    // the body size.
    EXPECT_EQ(Saved(item), (std::vector<uint8_t>{255, 0x2C, 0x01, 0})); // tag 300, empty body

    item.tag = 7;
    item.body.assign(254, 0xAB);
    // 254 still fits the one-byte size form: one tag byte, one size byte, then the body.
    std::vector<uint8_t> plain = Saved(item);
    ASSERT_EQ(plain.size(), 2u + 254u);
    EXPECT_EQ(plain[1], 254);

    // A size of 255 switches to a 32-bit size; the check below shows that size counts the bytes
    // after it, not the 255 of the body.
    item.body.assign(255, 0xAB);
    rtl::TMemoryStream packed(Saved(item));
    EXPECT_EQ(rtl::StreamFunc().ReadByte(packed), 7);
    EXPECT_EQ(rtl::StreamFunc().ReadByte(packed), 255);
    const int32_t packedSize = rtl::StreamFunc().ReadInteger(packed);
    EXPECT_EQ(packedSize, packed.Remaining());

    // Position 1 skips the tag byte, which the loader does not read; LoadFromStream starts at the
    // size.
    packed.SetPosition(1);
    TBlobItem back;
    back.LoadFromStream(packed);
    EXPECT_EQ(back.body, item.body);
}

TEST(BGV, DocumentRoundTripKeepsItemsAndProperties)
{
    TPzBGVClass doc;
    doc.Width = 320;
    doc.Height = 200;
    doc.Reserved = -9;
    auto shape = Square(1, 2, 3);
    shape->ObjectID = 5;
    shape->FillColor = 0xFF112233;
    shape->Alpha = 128;
    doc.Items.Add(std::move(shape));
    auto place = TPzBGVBaseItem::Create<TPzBGVPlaceObject>();
    place->Depth = 7;
    place->SourceObjectID = 5;
    doc.Items.Add(std::move(place));
    doc.Items.Add(TPzBGVBaseItem::Create<TPzBGVShowFrame>());

    rtl::TMemoryStream s;
    doc.SaveToStream(s);
    // Offset 13 is 1 version byte plus three 4-byte integers; a count of 3 fits the one-byte form.
    EXPECT_EQ(s.Bytes()[13], 3); // item count as one byte after version, width, height, reserved

    s.SetPosition(0);
    TPzBGVClass back;
    back.LoadFromStream(s);
    EXPECT_EQ(s.Remaining(), 0);
    ASSERT_EQ(back.Items.Count(), 3);
    EXPECT_EQ(back.Width, 320);
    EXPECT_EQ(back.Reserved, -9);
    const auto* shapeBack = dynamic_cast<TPzBGVShape*>(back.Items.Item(0));
    ASSERT_NE(shapeBack, nullptr);
    // Loading sets each item's Owner to the list it is put in.
    EXPECT_EQ(shapeBack->Owner, &back.Items);
    EXPECT_EQ(shapeBack->ObjectID, 5);
    EXPECT_EQ(shapeBack->FillColor, 0xFF112233u);
    EXPECT_EQ(shapeBack->Alpha, 128);
    ASSERT_EQ(shapeBack->Polygon().Contours().size(), 1u);
    // Corner 2 of the square at (1, 2) with side 3 is (1 + 3, 2 + 3) = (4, 5).
    EXPECT_EQ(shapeBack->Polygon().Contours()[0][2], TFixedPoint::FromInt(4, 5));
    const auto* placeBack = dynamic_cast<TPzBGVPlaceObject*>(back.Items.Item(1));
    ASSERT_NE(placeBack, nullptr);
    EXPECT_EQ(placeBack->Depth, 7);
    EXPECT_EQ(placeBack->SourceObjectID, 5);
    EXPECT_NE(dynamic_cast<TPzBGVShowFrame*>(back.Items.Item(2)), nullptr);
}

TEST(BGV, ReadingQuirks)
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    // Writes the 13-byte header: version byte, width, height, reserved.
    auto header = [&](rtl::TMemoryStream& s, uint8_t version) {
        f.WriteByte(version, s);
        f.WriteInteger(10, s);
        f.WriteInteger(20, s);
        f.WriteInteger(0, s);
    };

    // The long count form, an unknown tag skipped by its size, and a depth above 255.
    rtl::TMemoryStream s;
    header(s, 1);
    // 255 then a 32-bit count is the long count form, here 3 items.
    f.WriteByte(255, s);
    f.WriteInteger(3, s);
    f.WriteByte(1, s); // show frame
    f.WriteByte(0, s);
    // Tag 99, size 2, and a 2-byte body that the loader steps over.
    f.WriteByte(99, s); // unknown kind with a 2-byte body
    f.WriteByte(2, s);
    f.WriteWord(0xFFFF, s);
    // The depth is written as the 32-bit value 0x1FF, wider than the byte the item keeps.
    f.WriteByte(3, s); // place object, depth 0x1FF
    f.WriteByte(0, s);
    f.WriteInteger(0x1FF, s);
    f.WriteInteger(4, s);
    s.SetPosition(0);
    TPzBGVClass doc;
    doc.LoadFromStream(s);
    // Only the show-frame and the placement remain; the unknown item is dropped.
    ASSERT_EQ(doc.Items.Count(), 2);
    EXPECT_EQ(dynamic_cast<TPzBGVPlaceObject*>(doc.Items.Item(1))->Depth, 0xFF);

    rtl::TMemoryStream v2;
    header(v2, 2);
    f.WriteByte(1, v2);
    v2.SetPosition(0);
    // Loading again on the same document replaces its two earlier items; a version 2 header leaves
    // the document with none.
    doc.LoadFromStream(v2);
    EXPECT_TRUE(doc.Empty());

    // Truncated and hostile inputs fail with the stream read error, never more.
    const std::vector<std::vector<uint8_t>> bad = {
        {1, 0, 0},
        {1, 10, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 255, 0xFF, 0xFF, 0xFF, 0x7F},                  // 2^31 items
        {1, 10, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 1, 4, 255, 0xFF, 0xFF, 0xFF, 0x7F},            // huge body
        {1, 10, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 1, 4, 255, 4, 0, 0, 0, 1, 2, 3, 4},            // not zlib
        {1, 10, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 1, 4, 14, 0, 255, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0, 0}, // points
    };
    // Each damaged input must throw the stream read error and nothing else.
    for (const auto& bytes : bad) {
        rtl::TMemoryStream in(bytes);
        EXPECT_THROW(doc.LoadFromStream(in), rtl::EReadError);
    }
}

// A document's memory is bounded: its item count is weighed before anything is read (and each
// item as it comes in); beyond the bound the document is refused with its own message.
TEST(BGV, ADocumentBeyondItsMemoryBoundIsRefusedWithAMessage)
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    // Builds a version 1 header of 10 x 10 with the long count form and the given count, then
    // appends whatever the items callback writes.
    auto document = [&](int32_t count, const std::function<void(rtl::TMemoryStream&)>& items) {
        rtl::TMemoryStream s;
        f.WriteByte(1, s);
        f.WriteInteger(10, s);
        f.WriteInteger(10, s);
        f.WriteInteger(0, s);
        f.WriteByte(255, s);
        f.WriteInteger(count, s);
        items(s);
        s.SetPosition(0);
        return s;
    };
    const std::string tooLarge = "The animation is too large: it needs more than 128 MiB.";
    // The cases show that a count of kMaxBytes / 64 passes the check while one more is refused, so
    // each item is weighed at 64 bytes.
    const int32_t mostItems = int32_t(TPzCustomBGVClass::kMaxBytes / 64);
    const struct {
        const char* what;
        int32_t count;
        std::function<void(rtl::TMemoryStream&)> items;
        std::string message; // empty: the document reads
    } cases[] = {
        {"sixty million show-frames", 60000000, [](rtl::TMemoryStream&) {}, tooLarge},
        {"one item more than the bound holds", mostItems + 1, [](rtl::TMemoryStream&) {}, tooLarge},
        {"as many as it holds: read on, and the stream ends", mostItems, [](rtl::TMemoryStream&) {}, "Stream read error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rtl::TMemoryStream in = document(c.count, c.items);
        TPzBGVClass doc;
        try {
            doc.LoadFromStream(in);
            FAIL() << "must not read";
        } catch (const rtl::EReadError& error) {
            // Only the start of the message is compared, so text after it does not matter.
            EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message);
        }
        // A refused document holds no items; the read-error case is not checked here.
        if (c.message == tooLarge) {
            EXPECT_TRUE(doc.Empty());
        }
    }
}

TEST(BGV, SolidShapeBlendsWithItsAlpha)
{
    graphics::TBitmap32 target(8, 8);
    target.Clear(graphics::clWhite32);
    auto shape = Square(2, 2, 4);
    shape->FillColor = 0xFF000000;
    shape->Alpha = 128;
    // Black at alpha 128 over white leaves red near 255 x (1 - 128/255), about 127, and the result
    // stays fully opaque because the white below it was.
    DrawShape(*shape, target);
    const graphics::TColor32 inside = target.Pixel(3, 3);
    EXPECT_EQ(graphics::AlphaOf(inside), 255);
    EXPECT_NEAR(graphics::RedOf(inside), 127, 1);
    // The square covers pixels 2 to 5, so both (0, 0) and (6, 6) stay white.
    EXPECT_EQ(target.Pixel(0, 0), graphics::clWhite32);
    EXPECT_EQ(target.Pixel(6, 6), graphics::clWhite32);
}

// Two pictures share ObjectID 9, red and then green; a shape filled with 9 must use the later,
// green one.
TEST(BGV, PatternShapeUsesTheLastPictureOfThatNumberOrNothing)
{
    TPzBGVClass doc;
    for (graphics::TColor32 colour : {0xFFFF0000u, 0xFF00FF00u}) {
        auto picture = TPzBGVBaseItem::Create<TPzBGVBitmapItem>();
        picture->ObjectID = 9;
        picture->Picture().SetSize(2, 2);
        picture->Picture().Clear(colour);
        doc.Items.Add(std::move(picture));
    }
    auto shape = Square(0, 0, 4);
    shape->FillID = 9;
    auto* shapeItem = shape.get();
    doc.Items.Add(std::move(shape));

    graphics::TBitmap32 target(6, 6);
    target.Clear(graphics::clWhite32);
    DrawShape(*shapeItem, target);
    EXPECT_EQ(target.Pixel(1, 1), 0xFF00FF00u);
    // The square spans 0 to 3, so (5, 5) is outside it.
    EXPECT_EQ(target.Pixel(5, 5), graphics::clWhite32);

    shapeItem->FillID = 10; // no such picture: nothing is drawn
    target.Clear(graphics::clWhite32);
    DrawShape(*shapeItem, target);
    // With no picture numbered 10 the shape draws nothing at all, not even its fill colour.
    EXPECT_EQ(target.Pixel(1, 1), graphics::clWhite32);
}

TEST(BGV, PictureObjectsKeepTheirPixelsAndAnUnknownPictureKindStaysEmpty)
{
    auto picture = TPzBGVBaseItem::Create<TPzBGVBitmapItem>();
    picture->ObjectID = 3;
    // 20 x 15 pixels at 4 bytes each is 1200 bytes, well above 254.
    picture->Picture().SetSize(20, 15); // a body over 254 bytes: stored compressed
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            picture->Picture().SetPixel(x, y, graphics::Color32(x * 10, y * 10, 77, y < 5 ? 128 : 255));
    rtl::TMemoryStream s;
    picture->SaveToStream(s);
    s.SetPosition(1);
    auto back = TPzBGVBaseItem::Create<TPzBGVBitmapItem>();
    back->LoadFromStream(s);
    EXPECT_EQ(back->ObjectID, 3);
    // The comparison covers alpha too, so the half-transparent top five rows must come back as
    // they were.
    EXPECT_EQ(back->Picture(), picture->Picture());

    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    rtl::TMemoryStream other;
    f.WriteByte(5, other); // body: kind 1, then bytes nobody reads
    f.WriteByte(1, other);
    f.WriteInteger(0, other);
    f.WriteInteger(4, other); // ObjectID
    other.SetPosition(0);
    auto empty = TPzBGVBaseItem::Create<TPzBGVBitmapItem>();
    // A picture of kind 1 is not decoded: the item still reads ObjectID 4 and its picture stays
    // empty.
    empty->LoadFromStream(other);
    EXPECT_EQ(empty->ObjectID, 4);
    EXPECT_TRUE(empty->Picture().Empty());
}

TEST(BGV, DocumentsWithEmptyOrDamagedPicturesLoadAndSaveAgain)
{
    // Found by fuzzing: a picture item whose picture is not a readable bitmap.
    rtl::TMemoryStream input;
    input.LoadFromFile(std::string(JIGSAW_BGV_DATA) + "/empty-picture-crash.bgv");
    TPzBGVClass doc;
    // The saved fuzzing sample must load without throwing, and then survive a save and a reload
    // with the same item count.
    doc.LoadFromStream(input);
    ASSERT_GT(doc.Items.Count(), 0);
    rtl::TMemoryStream written;
    doc.SaveToStream(written);
    written.SetPosition(0);
    TPzBGVClass again;
    again.LoadFromStream(written);
    EXPECT_EQ(again.Items.Count(), doc.Items.Count());

    auto empty = TPzBGVBaseItem::Create<TPzBGVBitmapItem>();
    rtl::TMemoryStream s;
    // An item with an empty picture must also save and load back as empty.
    empty->SaveToStream(s);
    s.SetPosition(1);
    auto back = TPzBGVBaseItem::Create<TPzBGVBitmapItem>();
    back->LoadFromStream(s);
    EXPECT_TRUE(back->Picture().Empty());
}
