#pragma once

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cstdint>
#include <vector>

namespace testing_support {

// A progressive JPEG of the picture (Qt's writer) whose first AC scan (with the tables written
// before it) follows itself the given number of times more. Each repeat decodes like the
// original, so only the number of scans is wrong.
inline std::vector<uint8_t> JpegRepeatingAScan(const QImage& picture, int repeats)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(picture);
    const std::vector<uint8_t> jpeg(bytes.begin(), bytes.end());
    // Marker by marker; a scan's data runs to the next marker that is neither a stuffed 0xFF
    // nor a restart marker.
    size_t at = 2, tablesStart = 2;
    while (at + 10 <= jpeg.size() && jpeg[at + 1] != 0xD9) {
        const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (jpeg[at + 1] != 0xDA) {
            at += 2 + length;
            continue;
        }
        // One component, spectral start above 0 (AC), no earlier bits (Ah = 0).
        const bool firstAcScan = jpeg[at + 4] == 1 && jpeg[at + 7] > 0 && (jpeg[at + 9] >> 4) == 0;
        size_t end = at + 2 + length;
        while (end + 1 < jpeg.size() &&
               !(jpeg[end] == 0xFF && jpeg[end + 1] != 0 && (jpeg[end + 1] < 0xD0 || jpeg[end + 1] > 0xD7)))
            ++end;
        if (firstAcScan && tablesStart > 2) {
            std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + static_cast<long>(end));
            for (int i = 0; i < repeats; ++i)
                out.insert(out.end(), jpeg.begin() + static_cast<long>(tablesStart), jpeg.begin() + static_cast<long>(end));
            out.insert(out.end(), jpeg.begin() + static_cast<long>(end), jpeg.end());
            return out;
        }
        at = tablesStart = end;
    }
    return {}; // not progressive: no scan to repeat
}

} // namespace testing_support
