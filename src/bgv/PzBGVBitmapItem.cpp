#include "bgv/PzBGVBitmapItem.h"

#include "graphics/BmpCodec.h"
#include "rtl/PzStreamFunc.h"

namespace bgv {

namespace {
constexpr uint8_t kWindowsBitmap = 0;
}

void TPzBGVBitmapItem::Init()
{
    picture_ = std::make_unique<graphics::TBitmap32>();
}

void TPzBGVBitmapItem::WriteBody(rtl::TStream& stream) const
{
    // 32 bits per pixel, so a picture's transparency travels with it; an empty picture is
    // stored as an empty file.
    const std::vector<uint8_t> file = picture_->Empty() ? std::vector<uint8_t>() : graphics::EncodeBMP(*picture_, 32);
    rtl::StreamFunc().WriteByte(kWindowsBitmap, stream);
    rtl::StreamFunc().WriteInteger(static_cast<int32_t>(file.size()), stream);
    stream.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
}

void TPzBGVBitmapItem::ReadBody(rtl::TStream& stream)
{
    if (rtl::StreamFunc().ReadByte(stream) != kWindowsBitmap)
        return; // another kind of picture: the object stays empty
    const int32_t size = rtl::StreamFunc().ReadInteger(stream);
    stream.RequireRemaining(size);
    std::vector<uint8_t> file(static_cast<size_t>(size));
    stream.ReadBuffer(file.data(), size);
    if (file.empty())
        return;
    // A damaged picture leaves this object empty; the rest of the document still loads.
    const graphics::TDrawMode mode = picture_->DrawMode();
    try {
        *picture_ = graphics::DecodeBMP(file);
    } catch (const graphics::EGraphicsError&) {
        picture_->SetSize(0, 0);
    }
    picture_->SetDrawMode(mode);
}

void TPzBGVBitmapItem::WriteProperties(rtl::TStream& stream) const
{
    rtl::StreamFunc().WriteInteger(ObjectID, stream);
}

void TPzBGVBitmapItem::ReadProperties(rtl::TStream& stream)
{
    ObjectID = rtl::StreamFunc().ReadInteger(stream);
}

} // namespace bgv
