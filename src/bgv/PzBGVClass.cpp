/*
 * Saves and loads a whole document: a version byte, width, height, a reserved value, the item
 * count, and then each item. Loading keeps a running estimate of the memory the items need and
 * throws once it passes kMaxBytes. Items with unregistered tags are read past and dropped.
 */
#include "bgv/PzBGVClass.h"

#include "bgv/BGVItemRegistry.h"
#include "bgv/PzBGVBitmapItem.h"
#include "bgv/PzBGVShape.h"
#include "rtl/PzStreamFunc.h"

#include <string>

namespace bgv {

namespace {

// Reads an item of a tag nobody knows: its body is consumed, it has no properties.
class TUnknownItem : public TPzBGVBaseItem {};

// What an item costs in memory once read: its object and place in the list, and its picture
// or vertices.
constexpr int64_t kItemBytes = 64;

// For example, a 100 by 50 picture gives 64 + 100·50·4 = 20064 bytes.
int64_t ItemBytes(const TPzBGVBaseItem& item)
{
    int64_t bytes = kItemBytes;
    if (const auto* bitmap = dynamic_cast<const TPzBGVBitmapItem*>(&item))
        bytes += int64_t(bitmap->Picture().Width()) * bitmap->Picture().Height() * 4;
    else if (const auto* shape = dynamic_cast<const TPzBGVShape*>(&item))
        for (const auto& contour : shape->Polygon().Contours())
            bytes += int64_t(contour.size()) * int64_t(sizeof(graphics::TFixedPoint));
    return bytes;
}

[[noreturn]] void RefuseSize()
{
    throw rtl::EReadError("The animation is too large: it needs more than " +
                          std::to_string(TPzCustomBGVClass::kMaxBytes >> 20) + " MiB.");
}

} // namespace

void TPzCustomBGVClass::SaveToStream(rtl::TStream& stream) const
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    f.WriteByte(kVersion, stream);
    f.WriteInteger(Width, stream);
    f.WriteInteger(Height, stream);
    f.WriteInteger(Reserved, stream);
    // A count below 255 takes one byte; otherwise 255 is written, followed by a 32-bit count.
    if (Items.Count() < 255) {
        f.WriteByte(static_cast<uint8_t>(Items.Count()), stream);
    } else {
        f.WriteByte(255, stream);
        f.WriteInteger(Items.Count(), stream);
    }
    for (int i = 0; i < Items.Count(); ++i)
        Items.Item(i)->SaveToStream(stream);
}

void TPzCustomBGVClass::LoadFromStream(rtl::TStream& stream)
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    Clear();
    // A document of another version is left cleared, and nothing more is read.
    if (f.ReadByte(stream) != kVersion)
        return;
    Width = f.ReadInteger(stream);
    Height = f.ReadInteger(stream);
    Reserved = f.ReadInteger(stream);
    int32_t count = f.ReadByte(stream);
    if (count == 255)
        count = f.ReadInteger(stream);
    // The base cost of every item is charged before any item is read, so a huge count is refused
    // at once.
    int64_t bytes = int64_t(count) * kItemBytes;
    if (bytes > kMaxBytes)
        RefuseSize();
    for (int32_t i = 0; i < count; ++i) {
        int tag = f.ReadByte(stream);
        if (tag == 255)
            tag = f.ReadWord(stream);
        if (auto item = BGVItemRegistry().Create(tag)) {
            item->LoadFromStream(stream);
            // Only the cost beyond the base is added, because the base was already charged above.
            bytes += ItemBytes(*item) - kItemBytes;
            if (bytes > kMaxBytes) {
                Clear();
                RefuseSize();
            }
            Items.Add(std::move(item));
        } else {
            // The body is read and discarded, which keeps the stream in step for the next tag.
            TUnknownItem().LoadFromStream(stream);
        }
    }
}

} // namespace bgv
