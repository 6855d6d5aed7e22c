/*
 * Checks bitmap collections and their items. It covers change announcements to notify items and
 * linked components, BMP, JPEG, PNG and GIF decoding from streams and files into items at given
 * indexes, and copying an item with AssignTo. Test pictures are codec encodings of solid fills, so
 * decoded pixels can be compared with the fill colour. The GIF is built in memory with giflib's
 * encoder, which writes through a callback into a byte vector.
 */
#include "skins/PzBitmap.h"

#include "graphics/BmpCodec.h"
#include "graphics/GifCodec.h"
#include "graphics/JpegCodec.h"
#include "graphics/PngCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <gif_lib.h>

using namespace skins;
using graphics::TBitmap32;

namespace {

TBitmap32 Solid(int w, int h, graphics::TColor32 c)
{
    TBitmap32 b(w, h);
    b.Clear(c);
    return b;
}

// Wraps a byte vector in a memory stream so that loaders can read it.
rtl::TMemoryStream StreamOf(const std::vector<uint8_t>& bytes)
{
    return rtl::TMemoryStream(bytes);
}

// Counts the announcements of a collection through a notify item.
struct Listener {
    rtl::TPzComponent component;
    int calls = 0;
    // The notify item is registered under the address of this listener's own component. The lambda
    // captures this, so a Listener must stay where it was built.
    explicit Listener(TPzCustomBitmapCollection& c)
    {
        c.AddNotifyItem(&component, [this](TPzCustomBitmapCollection*) { ++calls; });
    }
};

// giflib's output function: UserData is the vector handed to EGifOpen. Returning count tells the
// encoder that every byte was taken.
int AppendGif(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

// Five frames of 3 x 2 at (i, 2i) with delays 5, 10, ...; frame 1 has index 1 transparent.
std::vector<uint8_t> FiveFrameGif()
{
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendGif, &error);
    // Selects GIF89, which the graphics control extensions written for each frame belong to.
    EGifSetGifVersion(gif, true);
    GifColorType colors[2] = {{10, 20, 30}, {200, 100, 50}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    // A 16 x 16 screen with background index 1 and a global map of two colours. Colour 1, {200,
    // 100, 50}, is what the test later reads back as the collection's background.
    EGifPutScreenDesc(gif, 16, 16, 8, 1, map);
    for (int i = 0; i < 5; ++i) {
        // Disposal to background, delay 5 * (i + 1), and palette index 1 transparent in frame 1
        // only.
        GraphicsControlBlock gcb{DISPOSE_BACKGROUND, false, 5 * (i + 1), i == 1 ? 1 : NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(EGifGCBToExtension(&gcb, extension)), extension);
        // Frame i is 3 x 2 at left i and top 2i, with no local colour map.
        EGifPutImageDesc(gif, i, 2 * i, 3, 2, false, nullptr);
        // Both rows index colour 0, 1, 0, so pixel (1, 0) of every frame is colour 1.
        GifPixelType row[3] = {0, 1, 0};
        EGifPutLine(gif, row, 3);
        EGifPutLine(gif, row, 3);
    }
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
    return out;
}

} // namespace

TEST(BitmapCollection, AnnouncesChangesUnlessLockedAndNotForAnUnchangedSize)
{
    TPzBitmapCollection c;
    Listener listener(c);
    // Setting the size it already has announces nothing.
    c.SetSize(0, 0);
    EXPECT_EQ(listener.calls, 0);
    c.SetSize(10, 20);
    EXPECT_EQ(listener.calls, 1);
    // Between BeginUpdate and EndUpdate, size changes, adds and Clear announce nothing, and
    // EndUpdate does not make up for them afterwards.
    c.BeginUpdate();
    c.SetSize(1, 1);
    c.Add().SetBitmap(Solid(1, 1, 0));
    c.Clear();
    c.EndUpdate();
    EXPECT_EQ(listener.calls, 1); // EndUpdate announces nothing either
    c.Add().SetStyle(pzdsTile);   // an item's change reaches the collection
    c.SetBackgroundColor(0x123456);
    // These two lines raise the count from 1 to 3.
    EXPECT_EQ(listener.calls, 3);
    EXPECT_EQ(TPzBitmapCollection().BackgroundColor(), graphics::clAppWorkSpace);
}

TEST(BitmapCollection, LinkedComponentsHearChangesAndAreForgottenWhenFreed)
{
    TPzBitmapCollection c;
    int heard = 0;
    {
        rtl::TPzComponent linked;
        linked.OnPropertiesChanged = [&](rtl::TPzComponent*) { ++heard; };
        // A linked component hears changes through its OnPropertiesChanged handler. Both it and
        // the listener are destroyed at the end of the block, after which a change must reach
        // neither.
        c.AddLinkedComponent(&linked);
        Listener listener(c);
        c.SetSize(3, 3);
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(listener.calls, 1);
    }
    c.SetSize(4, 4); // both are gone: nothing dangles
    EXPECT_EQ(heard, 1);
}

TEST(BitmapCollection, LoadFromStreamTakesABmpOrAJpegNamedAtByteSix)
{
    TPzBitmapCollection c;
    rtl::TMemoryStream bmp = StreamOf(graphics::EncodeBMP(Solid(7, 5, 0xFF336699)));
    c.LoadFromStream(bmp, true);
    ASSERT_EQ(c.Count(), 1);
    EXPECT_EQ(c.Width(), 7);
    EXPECT_EQ(c.Height(), 5);
    EXPECT_EQ(c.Items(0).Bitmap().Pixel(6, 4), 0xFF336699u);
    // An item loaded from a single BMP gets a delay of 100.
    EXPECT_EQ(c.Items(0).Delay, 100);

    const std::vector<uint8_t> jpeg = graphics::EncodeJPEG(Solid(9, 4, 0xFF808080));
    // The encoder writes "JFIF" at bytes 6 to 9. The loop overwrites them to show that JFIF and
    // Exif are both recognised in either case.
    ASSERT_EQ(std::string(jpeg.begin() + 6, jpeg.begin() + 10), "JFIF");
    for (const char* name : {"JFIF", "jfif", "Exif", "EXIF"}) {
        std::vector<uint8_t> bytes = jpeg;
        std::copy(name, name + 4, bytes.begin() + 6);
        rtl::TMemoryStream stream = StreamOf(bytes);
        c.LoadFromStream(stream, true);
        // Each load replaces the collection's contents, so the count stays at 1.
        ASSERT_EQ(c.Count(), 1) << name;
        EXPECT_EQ(c.Width(), 9) << name;
        EXPECT_EQ(c.Items(0).Bitmap().Height(), 4) << name;
    }
}

TEST(BitmapCollection, GifFramesBecomeItemsWithDelaysPositionsAndTransparency)
{
    TPzBitmapCollection c;
    rtl::TMemoryStream gif = StreamOf(FiveFrameGif());
    // Each GIF frame becomes its own item, starting at index 0.
    LoadItemPicture(c, gif, pkGIF, 0);
    ASSERT_EQ(c.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(c.Items(i).Delay, 5 * (i + 1));
        EXPECT_EQ(c.Items(i).X, i);
        EXPECT_EQ(c.Items(i).Y, 2 * i);
        EXPECT_EQ(c.Items(i).Disposal, DISPOSE_BACKGROUND);
    }
    // Colour 1, {200, 100, 50}, stored blue-green-red: 0x32 = 50, 0x64 = 100, 0xC8 = 200.
    EXPECT_EQ(c.BackgroundColor(), 0x3264C8u); // colour 1 as blue-green-red
    EXPECT_EQ(c.Width(), 16);
    // The same colour as an opaque ARGB pixel: 0xFF, then red 0xC8, green 0x64, blue 0x32.
    EXPECT_EQ(c.Items(0).Bitmap().Pixel(1, 0), 0xFFC86432u);
    // Index 1 is transparent only in frame 1, so that pixel's alpha is 0 there. Colour 0, {10, 20,
    // 30}, stays opaque as 0xFF0A141E.
    EXPECT_EQ(graphics::AlphaOf(c.Items(1).Bitmap().Pixel(1, 0)), 0);
    EXPECT_EQ(c.Items(1).Bitmap().Pixel(0, 0), 0xFF0A141Eu);
    EXPECT_EQ(c.Items(0).Kind, pkGIF);
    // The item's SourceData holds the whole GIF stream, not just its frame.
    EXPECT_EQ(c.Items(0).SourceData().Size(), gif.Size());

    TPzCustomBitmapItem single;
    gif.SetPosition(0);
    // A single item takes a frame 3 pixels wide, not the 16-pixel screen.
    LoadPicture(single, gif, pkGIF);
    EXPECT_EQ(single.Bitmap().Width(), 3);
}

TEST(BitmapCollection, ItemPicturesByKindRecordTheirSource)
{
    TPzBitmapCollection c;
    rtl::TMemoryStream png = StreamOf(graphics::EncodePNG(Solid(2, 3, 0x80FF0000)));
    // Loading into index 2 of an empty collection adds items up to that index. The PNG's alpha of
    // 0x80 is kept.
    LoadItemPicture(c, png, pkPNG, 2); // grows the collection to three items
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Items(2).Bitmap().Pixel(1, 2), 0x80FF0000u);
    EXPECT_EQ(c.Items(2).Kind, pkPNG);
    EXPECT_EQ(c.Items(2).SourceData().Bytes(), png.Bytes());

    rtl::TMemoryStream other = StreamOf({1, 2, 3});
    // An unknown kind leaves the decoded bitmap as it was but replaces the kind and the recorded
    // source.
    LoadItemPicture(c, other, pkUnknown, 2); // nothing decoded, but the source is recorded
    EXPECT_EQ(c.Items(2).Bitmap().Width(), 2);
    EXPECT_EQ(c.Items(2).Kind, pkUnknown);
    EXPECT_EQ(c.Items(2).SourceData().Size(), 3);

    rtl::TMemoryStream broken = StreamOf({'B', 'M', 0, 0});
    // A truncated BMP throws the codec's error. The count stays at 3, so asking for item 3 is out
    // of range.
    EXPECT_THROW(LoadItemPicture(c, broken, pkBMP, 0), graphics::EGraphicsError);
    EXPECT_THROW(c.Items(3), rtl::EListError);
}

TEST(BitmapCollection, FilesLoadByExtensionAndMissingOnesLoadNothing)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("frame.BMP")).toStdString();
    rtl::TMemoryStream(graphics::EncodeBMP(Solid(4, 4, 0xFF010203))).SaveToFile(path);
    TPzBitmapCollection c;
    // The extension is matched regardless of case. Index 1 grows the collection to two items.
    LoadFromFile(c, path, 1);
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Items(1).Kind, pkBMP);
    EXPECT_EQ(c.Items(1).Bitmap().Pixel(0, 0), 0xFF010203u);
    // A missing file and a folder both add nothing and throw nothing.
    LoadFromFile(c, dir.filePath(QStringLiteral("missing.jpg")).toStdString(), 5);
    EXPECT_EQ(c.Count(), 2);
    LoadFromFile(c, dir.path().toStdString(), 5); // a folder is not a picture
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(PictureKindOfFile("a.JPEG"), pkJPEG);
    EXPECT_EQ(PictureKindOfFile("a.gif"), pkGIF);
    EXPECT_EQ(PictureKindOfFile("a.tiff"), pkUnknown);
}

TEST(BitmapCollection, AssignToCopiesEverythingAndTheStyleThroughItsSetter)
{
    TPzCustomBitmapItem from;
    from.SetBitmap(Solid(2, 2, 0xFF00FF00));
    from.Kind = pkJPEG;
    from.SourceData().Write("abc", 3);
    from.TransparentColor = 0x00FF00;
    from.Delay = 7;
    from.Disposal = 2;
    from.Note = "note";
    from.X = 3;
    from.Y = 4;
    from.SetStyle(pzdsCenter);
    TPzCustomBitmapItem to;
    std::vector<int> codes;
    to.OnChange = [&](TPzCustomBitmapItem*, int code) { codes.push_back(code); };
    // AssignTo fires the target's OnChange twice: bcPicture, then bcStyle from the style setter.
    from.AssignTo(to);
    EXPECT_EQ(to.Bitmap(), from.Bitmap());
    EXPECT_EQ(to.Kind, pkJPEG);
    EXPECT_EQ(to.SourceData().Bytes(), from.SourceData().Bytes());
    EXPECT_EQ(to.TransparentColor, 0x00FF00u);
    EXPECT_EQ(to.Delay, 7);
    EXPECT_EQ(to.Disposal, 2);
    EXPECT_EQ(to.Note, "note");
    EXPECT_EQ(to.X, 3);
    EXPECT_EQ(to.Y, 4);
    EXPECT_EQ(to.Style(), pzdsCenter);
    EXPECT_EQ(codes, (std::vector<int>{bcPicture, bcStyle}));
    // The lookup ignores case and returns a factory that can be called. An unknown name gives an
    // empty one.
    ASSERT_TRUE(FindBitmapItemClass("STANDARD"));
    EXPECT_NE(FindBitmapItemClass("Standard")(), nullptr);
    EXPECT_FALSE(FindBitmapItemClass("none"));
}
