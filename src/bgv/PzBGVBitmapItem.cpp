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
    // 32 bits per pixel, so a picture's transparency travels with it.
    const std::vector<uint8_t> file = graphics::EncodeBMP(*picture_, 32);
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
    const graphics::TDrawMode mode = picture_->DrawMode();
    *picture_ = graphics::DecodeBMP(file);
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
