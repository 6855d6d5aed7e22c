/*
 * Keeps a splash as JPEG bytes: bitmaps are encoded on the way in and decoded on the way out, and
 * raw file images are copied both ways.
 */
#include "bgv/Splash.h"

#include "graphics/JpegCodec.h"

namespace bgv {

void TSplash::Assign(const graphics::TBitmap32& bitmap)
{
    data_ = graphics::EncodeJPEG(bitmap);
}

void TSplash::Assign(std::span<const uint8_t> jpegFile)
{
    data_.assign(jpegFile.begin(), jpegFile.end());
}

void TSplash::AssignTo(graphics::TBitmap32& bitmap) const
{
    if (!Empty())
        bitmap = graphics::DecodeJPEG(data_);
}

void TSplash::AssignTo(std::vector<uint8_t>& jpegFile) const
{
    if (!Empty())
        jpegFile = data_;
}

} // namespace bgv
