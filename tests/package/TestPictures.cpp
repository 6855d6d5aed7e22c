/*
 * Encodes a generated picture of a chosen size as JPEG or BMP in memory with Qt, so tests get real
 * image files.
 */
#include "TestPictures.h"

#include <QBuffer>
#include <QImage>

namespace testpictures {

namespace {

std::vector<uint8_t> Encode(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return {bytes.begin(), bytes.end()};
}

} // namespace

std::vector<uint8_t> Jpeg(int width, int height)
{
    return Encode(width, height, "JPEG");
}

std::vector<uint8_t> Bmp(int width, int height)
{
    return Encode(width, height, "BMP");
}

} // namespace testpictures
