#include "bgv/PzBGVClass.h"

#include "bgv/BGVItemRegistry.h"
#include "rtl/PzStreamFunc.h"

namespace bgv {

namespace {

// Reads an item of a tag nobody knows: its body is consumed, it has no properties.
class TUnknownItem : public TPzBGVBaseItem {};

} // namespace

void TPzCustomBGVClass::SaveToStream(rtl::TStream& stream) const
{
    const rtl::TPzStreamFunc& f = rtl::StreamFunc();
    f.WriteByte(kVersion, stream);
    f.WriteInteger(Width, stream);
    f.WriteInteger(Height, stream);
    f.WriteInteger(Reserved, stream);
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
    if (f.ReadByte(stream) != kVersion)
        return;
    Width = f.ReadInteger(stream);
    Height = f.ReadInteger(stream);
    Reserved = f.ReadInteger(stream);
    int32_t count = f.ReadByte(stream);
    if (count == 255)
        count = f.ReadInteger(stream);
    for (int32_t i = 0; i < count; ++i) {
        int tag = f.ReadByte(stream);
        if (tag == 255)
            tag = f.ReadWord(stream);
        if (auto item = BGVItemRegistry().Create(tag)) {
            item->LoadFromStream(stream);
            Items.Add(std::move(item));
        } else {
            TUnknownItem().LoadFromStream(stream);
        }
    }
}

} // namespace bgv
