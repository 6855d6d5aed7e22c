/*
 * Cuts each theme bitmap's picture into drawable parts by its split rule, and reads and writes a
 * collection of items as a stream. Cut resets the parts and their pixel count, then hands the item
 * to one cutter. Each cutter stores parts through SetPart, or through Reserve plus SqueezeColumns,
 * so partPixels_ counts every pixel cut and an oversized item raises EListError partway through.
 * FindByName cuts items on first lookup, while LoadFromStream cuts each item as it is read and
 * also bounds the sum over all items.
 */
#include "skins/PzThemeBitmap.h"

#include "graphics/BmpCodec.h"
#include "rtl/PzStreamFunc.h"
#include "rtl/StringList.h"

#include <algorithm>
#include <limits>

namespace skins {

using graphics::TBitmap32;
using graphics::TRect;

namespace {

[[noreturn]] void ListIndexError(int index)
{
    throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Parts are sized by the item's words, not by its picture, so a few bytes of a skin stream
// could ask for gigabytes of transparent padding; an item's parts (and its working region)
// may hold this many pixels (64 MiB; a window frame of a real skin takes a few hundred KiB)
// in all.
constexpr int64_t kMaxPartPixels = int64_t(1) << 24;
// And the parts of all items of a skin stream, cut as it loads, no more than one item may:
// tens of bytes an item would otherwise ask for 64 MiB each.
constexpr int64_t kMaxSkinPartPixels = kMaxPartPixels;

[[noreturn]] void TooLargeError(const std::string& name)
{
    throw rtl::EListError("Theme bitmap \"" + name + "\" would be cut into parts of more than " +
                          std::to_string(kMaxPartPixels) + " pixels");
}

// Parts blend onto what they are drawn over and stretch smoothly.
void MakeDrawable(TBitmap32& part)
{
    part.SetDrawMode(graphics::TDrawMode::Blend);
    part.SetResampler(graphics::TResamplerKind::Linear);
}

// The rows of source squeezed (or stretched) across into width columns, each column the
// nearest of source's; pixels outside the picture are transparent.
TBitmap32 SqueezeColumns(const TBitmap32& picture, const TRect& source, int width)
{
    TBitmap32 part(width, std::max(source.Height(), 0));
    const TRect inside = source.Intersect(picture.BoundsRect());
    std::vector<std::pair<int, int>> columns; // part column, picture column
    for (int x = 0; x < width && !inside.IsEmpty(); ++x) {
        // Each part column takes the source column under its centre, computed in 64 bits so the
        // product cannot overflow: a source 10 wide squeezed to 5 picks columns Left+1, +3, +5, +7
        // and +9.
        const int sx = source.Left + static_cast<int>((2 * int64_t(x) + 1) * source.Width() / (2 * int64_t(width)));
        if (sx >= inside.Left && sx < inside.Right)
            columns.emplace_back(x, sx);
    }
    // Only rows inside the picture are copied, and part row 0 lines up with source.Top, so a
    // source that starts above the picture leaves its top part rows untouched.
    for (int y = inside.Top; y < inside.Bottom && !columns.empty(); ++y) {
        graphics::TColor32* to = part.ScanLine(y - source.Top);
        const graphics::TColor32* from = picture.ScanLine(y);
        for (const auto& [x, sx] : columns)
            to[x] = from[sx];
    }
    MakeDrawable(part);
    return part;
}

} // namespace

void TPzThemeBitmapItem::SetSource(const std::string& fileName)
{
    source_ = fileName;
    if (Collection() && !fileName.empty())
        LoadFromFile(*this, fileName);
}

const TBitmap32& TPzThemeBitmapItem::Part(int index) const
{
    if (index < 0 || index >= PartCount())
        ListIndexError(index);
    return parts_[static_cast<size_t>(index)];
}

void TPzThemeBitmapItem::SetPart(int index, const TBitmap32& picture, const TRect& rect)
{
    if (index < 0 || index >= PartCount())
        ListIndexError(index);
    // The pixels are counted before the copy, so an oversized rect raises before a part is made
    // for it.
    Reserve(rect);
    TBitmap32& part = parts_[static_cast<size_t>(index)];
    part.CopyFrom(picture, rect);
    MakeDrawable(part);
}

void TPzThemeBitmapItem::Reserve(const TRect& rect)
{
    // A rect with a negative width or height counts as zero pixels; the total covers every part of
    // this cut, repeated edge parts included.
    partPixels_ += int64_t(std::max(rect.Width(), 0)) * std::max(rect.Height(), 0);
    if (partPixels_ > kMaxPartPixels)
        TooLargeError(SkinName);
}

void TPzThemeBitmapItem::Cut()
{
    parts_.clear();
    partPixels_ = 0;
    // Checked in 64 bits before any rule runs, because the frame rule copies a Width x Height
    // working region that SetPart never counts.
    if (int64_t(Width) * Height > kMaxPartPixels) // the region the rules copy or squeeze
        TooLargeError(SkinName);
    switch (SplitType) {
    case 0:
    case 1:
        CutThreeSlice(SplitType == 0);
        break;
    case 2:
        // An empty picture still gives one part here, so FindByName still finds the item.
        parts_.resize(1);
        SetPart(0, Bitmap(), Bitmap().BoundsRect());
        break;
    case 3:
        CutFrame();
        break;
    case 4:
        CutGrid(13);
        break;
    case 5:
        CutGrid(25);
        break;
    default:
        break; // an unknown rule cuts nothing, so the item is never found
    }
}

void TPzThemeBitmapItem::CutThreeSlice(bool horizontal)
{
    // A SplitCount of zero or less still cuts one group; group g fills parts 3g to 3g+2.
    const int groups = std::max(SplitCount, 1);
    parts_.resize(static_cast<size_t>(groups) * 3);
    const TBitmap32& picture = Bitmap();
    for (int g = 0; g < groups; ++g) {
        const int at = 3 * g;
        if (horizontal) {
            // Rows Top .. Height - Bottom, cut at Left and Width - Right.
            const int y0 = Top, y1 = Height - Bottom;
            // An end part is made only when that end exists, and the middle only when at least one
            // end does; skipped slots stay empty bitmaps. Example: Width 100, Left 10, Right 20
            // cuts columns 0..10, 10..80 and 80..100.
            if (Left > 0)
                SetPart(at, picture, {0, y0, Left, y1});
            if (Left > 0 || Right > 0)
                SetPart(at + 1, picture, {Left, y0, Width - Right, y1});
            if (Right > 0)
                SetPart(at + 2, picture, {Width - Right, y0, Width, y1});
            continue;
        }
        // Columns Left .. Left + Width, each part Width - Left wide (the same columns when
        // Left is 0, squeezed otherwise), cut at Top and Height - Bottom.
        const int rows[4] = {0, Top, Height - Bottom, Height};
        const bool wanted[3] = {Top > 0, Top > 0 || Bottom > 0, Bottom > 0};
        for (int n = 0; n < 3; ++n) {
            if (!wanted[n])
                continue;
            const TRect source{Left, rows[n], Left + Width, rows[n + 1]};
            if (Left == 0) {
                SetPart(at + n, picture, source);
                continue;
            }
            const int width = std::max(Width - Left, 0);
            // SqueezeColumns makes its part without SetPart, so its pixels are counted here first.
            // Example: Left 4, Width 20 takes source columns 4..24 and squeezes them into 16
            // columns.
            Reserve(TRect::FromSize(0, 0, width, source.Height()));
            parts_[static_cast<size_t>(at + n)] = SqueezeColumns(picture, source, width);
        }
    }
}

void TPzThemeBitmapItem::CutFrame()
{
    // Frame i is taken from columns i*W to (i+1)*W of the picture and fills parts 13i to 13i+12.
    const int frames = std::max(SplitCount, 1);
    parts_.resize(static_cast<size_t>(frames) * 13);
    const int W = Width, H = Height, B = Border;
    for (int i = 0; i < frames; ++i) {
        TBitmap32 work;
        work.CopyFrom(Bitmap(), {i * W, 0, (i + 1) * W, H});
        if (TransparentColor != graphics::clNone)
            MakeColorTransparent(work, graphics::Color32FromPlatform(TransparentColor));
        const int at = 13 * i;
        // The left edge is copied into parts 3 to 5 and the right edge into parts 6 to 8. Example:
        // W 40, H 30, B 5 gives 5 x 5 corners, 30 x 5 top and bottom edges, 5 x 20 sides and a 30
        // x 20 centre part 12.
        const TRect left{0, B, B, H - B}, right{W - B, B, W, H - B};
        SetPart(at + 0, work, {0, 0, B, B});
        SetPart(at + 1, work, {B, 0, W - B, B});
        SetPart(at + 2, work, {W - B, 0, W, B});
        for (int n = 3; n <= 5; ++n)
            SetPart(at + n, work, left);
        for (int n = 6; n <= 8; ++n)
            SetPart(at + n, work, right);
        SetPart(at + 9, work, {0, H - B, B, H});
        SetPart(at + 10, work, {B, H - B, W - B, H});
        SetPart(at + 11, work, {W - B, H - B, W, H});
        SetPart(at + 12, work, {B, B, W - B, H - B});
    }
}

void TPzThemeBitmapItem::CutGrid(int maxCells)
{
    // There are always maxCells slots; with a zero or negative cell size they all stay empty.
    parts_.resize(static_cast<size_t>(maxCells));
    if (Width <= 0 || Height <= 0)
        return;
    // Cells run row by row over whole cells only, and more cells than maxCells make SetPart raise
    // EListError. Example: a 96 x 64 picture of 32 x 32 cells fills parts 0 to 5 and leaves 6 to
    // 12 empty under rule 4.
    const int columns = Bitmap().Width() / Width, rows = Bitmap().Height() / Height;
    int cell = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            SetPart(cell++, Bitmap(), TRect::FromSize(c * Width, r * Height, Width, Height));
}

// ---- collection ----

std::unique_ptr<TPzCustomBitmapItem> TPzThemeBitmapCollection::ItemClass() const
{
    // Makes the collection's Add create theme items, which is what lets Items and Add cast to
    // TPzThemeBitmapItem.
    return std::make_unique<TPzThemeBitmapItem>();
}

TPzThemeBitmapItem* TPzThemeBitmapCollection::FindByName(const std::string& name)
{
    TPzThemeBitmapItem* found = nullptr;
    // Every item is scanned so the last match wins; a match that still has no parts after its cut,
    // as with an unknown rule, is passed over.
    for (int i = 0; i < Count(); ++i) {
        TPzThemeBitmapItem& item = Items(i);
        if (!rtl::SameText(item.SkinName, name))
            continue;
        if (item.PartCount() == 0)
            item.Cut();
        if (item.PartCount() > 0)
            found = &item;
    }
    return found;
}

void TPzThemeBitmapCollection::LoadFromStream(rtl::TStream& stream)
{
    const rtl::TPzStreamFunc& io = rtl::StreamFunc();
    Clear();
    const int count = io.ReadWord(stream);
    int64_t partPixels = 0;
    for (int i = 0; i < count; ++i) {
        TPzThemeBitmapItem& item = Add();
        item.SplitType = io.ReadByte(stream);
        const int32_t imageSize = io.ReadInteger(stream);
        // A negative size is rejected, and the stream is checked for that many bytes before any
        // are copied.
        if (imageSize < 0)
            throw rtl::EReadError();
        stream.RequireRemaining(imageSize);
        // A size of zero means no embedded picture, which is the form SaveToStream writes for an
        // empty bitmap.
        if (imageSize > 0) {
            rtl::TMemoryStream image;
            image.CopyFrom(stream, imageSize);
            item.SetBitmap(graphics::DecodeBMP(image.Bytes()));
        }
        item.SetSource(io.ReadString(stream));
        item.SkinName = io.ReadString(stream);
        item.Left = io.ReadWord(stream);
        item.Top = io.ReadWord(stream);
        item.Right = io.ReadWord(stream);
        item.Bottom = io.ReadWord(stream);
        item.Width = io.ReadWord(stream);
        item.Height = io.ReadWord(stream);
        item.Border = io.ReadWord(stream);
        // Cut only after every field is read, because the rules depend on them; SplitCount is not
        // in the stream, so loaded items keep their default.
        item.Cut();
        // The sum over all items is bounded too, so many small items cannot each claim the
        // per-item maximum.
        partPixels += item.PartPixels();
        if (partPixels > kMaxSkinPartPixels)
            throw rtl::EListError("The skin's theme bitmaps would be cut into parts of more than " +
                                  std::to_string(kMaxSkinPartPixels) + " pixels");
    }
}

void TPzThemeBitmapCollection::SaveToStream(rtl::TStream& stream) const
{
    const rtl::TPzStreamFunc& io = rtl::StreamFunc();
    auto word = [&](int value) {
        // Values outside 0..65535 raise EWriteError instead of being truncated into a word that
        // would load back wrong.
        if (value < 0 || value > std::numeric_limits<uint16_t>::max())
            throw rtl::EWriteError("Theme bitmap value " + std::to_string(value) + " does not fit the skin format");
        io.WriteWord(static_cast<uint16_t>(value), stream);
    };
    word(Count());
    for (int i = 0; i < Count(); ++i) {
        const TPzThemeBitmapItem& item = Items(i);
        io.WriteByte(item.SplitType, stream);
        const std::vector<uint8_t> image =
            item.Bitmap().Empty() ? std::vector<uint8_t>{} : graphics::EncodeBMP(item.Bitmap(), 32);
        io.WriteInteger(static_cast<int32_t>(image.size()), stream);
        stream.WriteBuffer(image.data(), static_cast<int64_t>(image.size()));
        io.WriteString(item.Source(), stream);
        io.WriteString(item.SkinName, stream);
        for (int value : {item.Left, item.Top, item.Right, item.Bottom, item.Width, item.Height, item.Border})
            word(value);
    }
}

} // namespace skins
