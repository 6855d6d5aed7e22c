#pragma once

#include "graphics/Color32.h"
#include "rtl/Exceptions.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace graphics {

enum class TDrawMode { Opaque, Blend };
enum class TResamplerKind { Nearest, Linear, Lanczos };

class EGraphicsError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// A 32-bit ARGB bitmap: rows top to bottom, each Width() pixels, no padding. The memory
// layout is that of QImage::Format_ARGB32, so AsImage() is a view that copies nothing.
class TBitmap32 {
public:
    // Larger bitmaps are refused: no picture of a game comes near, and a hostile header must
    // not make us allocate gigabytes.
    static constexpr int kMaxSide = 32768;
    static constexpr int64_t kMaxPixels = int64_t(1) << 27; // 512 MiB of pixels

    TBitmap32() = default;
    TBitmap32(int width, int height);

    // Resizes; the content is undefined afterwards (call Clear). Raises EGraphicsError for
    // a negative or too large size.
    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    size_t ByteCount() const { return pixels_.size() * sizeof(TColor32); }

    TColor32* Bits() { return pixels_.data(); }
    const TColor32* Bits() const { return pixels_.data(); }
    TColor32* ScanLine(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const TColor32* ScanLine(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

    // Unchecked access for loops that already clip.
    TColor32 Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void SetPixel(int x, int y, TColor32 c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }
    // Checked access: outside reads as 0 and writes nothing.
    TColor32 PixelS(int x, int y) const;
    void SetPixelS(int x, int y, TColor32 c);

    void Clear(TColor32 color = clTransparent32);

    TDrawMode DrawMode() const { return drawMode_; }
    void SetDrawMode(TDrawMode mode) { drawMode_ = mode; }
    uint8_t MasterAlpha() const { return masterAlpha_; }
    void SetMasterAlpha(uint8_t alpha) { masterAlpha_ = alpha; }
    TResamplerKind Resampler() const { return resampler_; }
    void SetResampler(TResamplerKind kind) { resampler_ = kind; }

    // A QImage over this bitmap's pixels (valid until the next SetSize).
    QImage AsImage();
    QImage AsImage() const;
    // Copies a picture in, converted to straight ARGB.
    void Assign(const QImage& image);

    bool operator==(const TBitmap32& other) const
    {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TColor32> pixels_;
    TDrawMode drawMode_ = TDrawMode::Opaque;
    uint8_t masterAlpha_ = 255;
    TResamplerKind resampler_ = TResamplerKind::Nearest;
};

} // namespace graphics
