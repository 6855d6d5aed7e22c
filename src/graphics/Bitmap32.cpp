#include "graphics/Bitmap32.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace graphics {

TBitmap32::TBitmap32(int width, int height)
{
    SetSize(width, height);
}

void TBitmap32::SetSize(int width, int height)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide ||
        int64_t(width) * height > kMaxPixels)
        throw EGraphicsError("Bitmap size " + std::to_string(width) + "x" + std::to_string(height) +
                             " is not supported");
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

TColor32 TBitmap32::PixelS(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return Pixel(x, y);
}

void TBitmap32::SetPixelS(int x, int y, TColor32 c)
{
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
        SetPixel(x, y, c);
}

void TBitmap32::Clear(TColor32 color)
{
    std::fill(pixels_.begin(), pixels_.end(), color);
}

QImage TBitmap32::AsImage()
{
    if (Empty())
        return {};
    return QImage(reinterpret_cast<uchar*>(pixels_.data()), width_, height_, width_ * 4,
                  QImage::Format_ARGB32);
}

QImage TBitmap32::AsImage() const
{
    if (Empty())
        return {};
    return QImage(reinterpret_cast<const uchar*>(pixels_.data()), width_, height_, width_ * 4,
                  QImage::Format_ARGB32);
}

void TBitmap32::Assign(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    SetSize(argb.width(), argb.height());
    for (int y = 0; y < height_; ++y)
        std::memcpy(ScanLine(y), argb.constScanLine(y), static_cast<size_t>(width_) * 4);
}

} // namespace graphics
