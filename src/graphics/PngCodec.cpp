/*
 * Checks a PNG's signature, header size and chunk lengths itself, then lets Qt's PNG reader decode
 * the bytes through a read-only buffer over the caller's data, and copies the result into a
 * TBitmap32. Encoding goes the other way, saving the bitmap's QImage into a byte array. Every
 * failure is raised as EPNGError.
 */
#include "graphics/PngCodec.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <string>

namespace graphics {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(std::span<const uint8_t> d, size_t at)
{
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

// Every chunk must fit in what remains of the file; libpng would otherwise allocate what a
// length field claims (2 GiB for a 51-byte file) before noticing that the data is missing.
bool ChunksFit(std::span<const uint8_t> d)
{
    size_t at = 8;
    while (at + 8 <= d.size()) {
        const uint32_t length = BigEndian32(d, at);
        // The subtractions cannot underflow because the loop keeps at + 8 <= size. The data must
        // hold the whole payload plus a 4-byte CRC. For example, in a 51-byte file a chunk at 33
        // leaves 10 bytes, so any length above 10 fails, as does any length above 6, which would
        // leave no room for the CRC.
        if (length > d.size() - at - 8 || d.size() - at - 8 - length < 4)
            return false;
        if (std::string(d.begin() + at + 4, d.begin() + at + 8) == "IEND")
            return true;
        // Moves to the next chunk, past its 8-byte header and 4-byte CRC.
        at += 12 + size_t(length);
    }
    // The loop stops when fewer than 8 bytes remain, so a partial chunk header left at the end
    // fails here.
    return at == d.size(); // cut off at a chunk boundary: libpng reports the missing end
}

} // namespace

bool IsPNG(std::span<const uint8_t> data)
{
    return data.size() >= 8 && std::equal(kSignature, kSignature + 8, data.begin());
}

TBitmap32 DecodePNG(std::span<const uint8_t> data)
{
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (!IsPNG(data) || data.size() < 33 || std::string(data.begin() + 12, data.begin() + 16) != "IHDR")
        throw EPNGError("PNG error: not a PNG file");
    // In IHDR, width and height are big-endian at offsets 16 and 20.
    const uint32_t width = BigEndian32(data, 16), height = BigEndian32(data, 20);
    if (width == 0 || height == 0 || !TBitmap32::ValidSize(width, height))
        throw EPNGError("PNG error: picture size " + std::to_string(width) + "x" + std::to_string(height) +
                        " is not supported");
    if (!ChunksFit(data))
        throw EPNGError("PNG error: a chunk is longer than the rest of the file");
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                               static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    QImage image;
    // Also rejects a picture of another size than the header declared, so the header check above
    // still bounds the bitmap.
    if (!reader.read(&image) || image.width() != static_cast<int>(width) ||
        image.height() != static_cast<int>(height))
        throw EPNGError("PNG error: " + (reader.error() == QImageReader::UnknownError || reader.errorString().isEmpty()
                                             ? std::string("the picture data is damaged")
                                             : reader.errorString().toStdString()));
    TBitmap32 bitmap;
    bitmap.Assign(image);
    return bitmap;
}

std::vector<uint8_t> EncodePNG(const TBitmap32& bitmap)
{
    if (bitmap.Empty())
        throw EPNGError("PNG error: an empty picture cannot be saved");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!bitmap.AsImage().save(&buffer, "PNG"))
        throw EPNGError("PNG error: the picture could not be encoded");
    return {bytes.begin(), bytes.end()};
}

} // namespace graphics
