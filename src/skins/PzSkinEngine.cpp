/*
 * Draws skin elements from the named bitmaps of a theme collection. GetPart finds an element's
 * part or falls back to an empty bitmap. DrawFrame gathers 13 parts and lays them out as four edge
 * strips and a stretched background, each strip drawn by DrawStrip as a start part, a repeated
 * middle and an end part. A single global pointer names the program's skin while a
 * CurrentSkinScope is alive. The loaders read skin files into memory before the collection parses
 * them.
 */
#include "skins/PzSkinEngine.h"

#include "rtl/FileStream.h"
#include "rtl/MemoryStream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace skins {

using graphics::TBitmap32;
using graphics::TRect;

TPzCustomGamesSkin::TPzCustomGamesSkin() : bitmaps_(std::make_unique<TPzThemeBitmapCollection>()) {}

TPzCustomGamesSkin::~TPzCustomGamesSkin() = default;

const TBitmap32& TPzCustomGamesSkin::GetPart(const std::string& elementName, int partIndex)
{
    const TPzThemeBitmapItem* item = bitmaps_->FindByName(elementName);
    // A missing element gives an empty bitmap, so drawing continues with nothing where that part
    // would be.
    return item ? item->Part(partIndex) : bitmaps_->EmptyBitmap();
}

void DrawStrip(TBitmap32& target, bool horizontal, int at, int from, int limit, const TBitmap32& s,
               const TBitmap32& m, const TBitmap32& e)
{
    auto extent = [horizontal](const TBitmap32& b) { return horizontal ? b.Width() : b.Height(); };
    // Draws the first `length` pixels of part along the strip at position pos.
    auto place = [&](const TBitmap32& part, int pos, int length) {
        if (horizontal)
            target.Draw(pos, at, TRect{0, 0, length, part.Height()}, part);
        else
            target.Draw(at, pos, TRect{0, 0, part.Width(), length}, part);
    };
    // Example, horizontal from 0 to limit 100 with start 10, middle 25 and end 10 wide: the start
    // goes at 0 and endStart is 90. Middles go at 10, 35 and 60 at full width, and at 85 only 5
    // pixels, so none crosses endStart. The end goes at 90.
    place(s, from, extent(s));
    const int endStart = limit - extent(e);
    const int step = extent(m);
    // A middle part of zero extent would never advance, so it is skipped and only the two ends are
    // drawn.
    if (step > 0)
        for (int pos = from + extent(s); pos < endStart; pos += step)
            place(m, pos, std::min(step, endStart - pos));
    // The end is drawn last, so it covers the start when the strip is shorter than both ends
    // together.
    place(e, endStart, extent(e));
}

void TPzCustomGamesSkin::DrawFrame(TBitmap32& target, const TRect& rect, const std::string& elementName)
{
    const bool single = !elementName.empty() && elementName[0] == '@';
    if (single) {
        const std::string name = elementName.substr(1);
        // With an '@' prefix, parts 0 to 12 come from one element. Otherwise four edge elements
        // each give parts 0 to 2, and the background element gives part 0.
        for (int n = 0; n < 13; ++n)
            partSlots_[n] = &GetPart(name, n);
    } else {
        const char* edges[4] = {"_top", "_left", "_right", "_bottom"};
        for (int edge = 0; edge < 4; ++edge)
            for (int n = 0; n < 3; ++n)
                partSlots_[3 * edge + n] = &GetPart(elementName + edges[edge], n);
        partSlots_[12] = &GetPart(elementName + "_background", 0);
    }
    // Slot layout: 0 to 2 top, 3 to 5 left, 6 to 8 right, 9 to 11 bottom, and 12 the background.
    // Each edge is start, middle, end.
    const auto& p = partSlots_;
    auto w = [&](int n) { return p[n]->Width(); };
    auto h = [&](int n) { return p[n]->Height(); };
    const int L = rect.Left, T = rect.Top, R = rect.Right, B = rect.Bottom;

    DrawStrip(target, true, T, L, R, *p[0], *p[1], *p[2]);
    if (single) {
        // In single mode the top and bottom strips span the full width, and the side strips fill
        // the height between them.
        DrawStrip(target, true, B - h(9), L, R, *p[9], *p[10], *p[11]);
        DrawStrip(target, false, L, T + h(0), B - h(9), *p[3], *p[4], *p[5]);
        DrawStrip(target, false, R - w(6), T + h(0), B - h(11), *p[6], *p[7], *p[8]);
    } else {
        // Otherwise the side strips run from below the top strip down to the bottom, and the
        // bottom strip runs from the width of part 5 to the width of part 11 inside the rectangle.
        DrawStrip(target, true, B - h(9), L + w(5), R - w(11), *p[9], *p[10], *p[11]);
        DrawStrip(target, false, L, T + h(0), B, *p[3], *p[4], *p[5]);
        DrawStrip(target, false, R - w(6), T + h(0), B, *p[6], *p[7], *p[8]);
    }
    const TBitmap32& background = *p[12];
    if (!background.Empty())
        target.Draw(TRect{L + w(3), T + h(0), R - w(6), B - h(9)}, background.BoundsRect(), background);
    // The slots are cleared so no part pointer is kept past the call.
    partSlots_.fill(nullptr);
}

void TPzCustomGamesSkin::DrawPart(TBitmap32& target, const TRect& rect, int partIndex, const std::string& elementName)
{
    const TBitmap32& part = GetPart(elementName, partIndex);
    // An empty part, including one of an element that was not found, draws nothing; any other part
    // is stretched over rect.
    if (!part.Empty())
        target.Draw(rect, part.BoundsRect(), part);
}

// ---- the program's skin ----

namespace {

TPzCustomGamesSkin* currentSkin = nullptr;

} // namespace

TPzCustomGamesSkin* CurrentSkin()
{
    return currentSkin;
}

CurrentSkinScope::CurrentSkinScope() : skin_(std::make_unique<TPzGamesSkin>())
{
    // The global points into the scope's own skin, so it is valid only while the scope lives, and
    // CurrentSkin returns null once the scope is destroyed.
    currentSkin = skin_.get();
}

CurrentSkinScope::~CurrentSkinScope()
{
    currentSkin = nullptr;
}

void LoadSkinFile(TPzCustomGamesSkin& skin, const std::string& path)
{
    rtl::TMemoryStream stream;
    // The whole file is read into memory first, and the collection then parses it from there.
    stream.LoadFromFile(path);
    skin.Bitmaps().LoadFromStream(stream);
}

bool LoadDefaultSkin(TPzCustomGamesSkin& skin)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kDefaultSkinFileName));
    // A missing default skin file returns false and leaves the skin untouched.
    if (!QFileInfo(path).isFile())
        return false;
    LoadSkinFile(skin, path.toStdString());
    return true;
}

} // namespace skins
