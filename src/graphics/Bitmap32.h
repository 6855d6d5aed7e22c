#pragma once

#include "graphics/Color32.h"
#include "graphics/Geometry.h"
#include "rtl/Exceptions.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace graphics {

// Pixel storage that comes zeroed from calloc: fresh memory from the system is zero already, so
// a new large bitmap costs no clearing pass of its own (a game sets up dozens of them).
// Elements made without a value are left as the allocation gave them, zero.
template <class T>
struct TZeroedAllocator {
    using value_type = T;
    TZeroedAllocator() = default;
    template <class U>
    TZeroedAllocator(const TZeroedAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n)
    {
        if (void* p = std::calloc(n, sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }
    template <class U>
    void construct(U*) noexcept
    {
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const TZeroedAllocator&, const TZeroedAllocator&) { return true; }
};

enum class TDrawMode { Opaque, Blend };
enum class TResamplerKind { Nearest, Linear, Lanczos };

class EGraphicsError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// The font text is drawn in. An empty family means the application's default family.
struct TFontSpec {
    std::string Family;
    int PixelSize = 12;
    bool Bold = false;

    friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};

// A 32-bit ARGB bitmap: rows top to bottom, each Width() pixels, no padding. The memory
// layout is that of QImage::Format_ARGB32, so AsImage() is a view that copies nothing.
//
// Drawing operations clip to the bitmap (and to its clip rectangle, when one is set) and
// record the area they touched (ChangedArea), so a window showing the bitmap repaints only
// that. Code that writes pixels directly through Bits() or ScanLine() clips to ClipRect() and
// calls Changed() itself.
class TBitmap32 {
public:
    // Larger bitmaps are refused: no picture of a game comes near, and a hostile header must
    // not make us allocate gigabytes.
    static constexpr int kMaxSide = 32768;
    static constexpr int64_t kMaxPixels = int64_t(1) << 27; // 512 MiB of pixels

    TBitmap32() = default;
    TBitmap32(int width, int height);

    // True when SetSize would accept the size.
    static bool ValidSize(int64_t width, int64_t height);
    // Resizes; the content is undefined afterwards (call Clear). Raises EGraphicsError for
    // a negative or too large size.
    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    TRect BoundsRect() const { return {0, 0, width_, height_}; }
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
    const TFontSpec& Font() const { return font_; }
    void SetFont(const TFontSpec& font) { font_ = font; }

    // Drawing (fills, lines, Draw, text, Clear) stays inside the clip rectangle, so one part of
    // a picture can be drawn again alone with the same pixels a whole redraw gives there. The
    // whole bitmap when none is set.
    TRect ClipRect() const { return clipped_ ? clip_.Intersect(BoundsRect()) : BoundsRect(); }
    bool HasClipRect() const { return clipped_; }
    void SetClipRect(const TRect& clip)
    {
        clip_ = clip;
        clipped_ = true;
    }
    void ResetClipRect() { clipped_ = false; }

    // The area drawn since the last ResetChangedArea; Changed adds to it (clipped).
    TRect ChangedArea() const { return changed_; }
    void Changed(const TRect& area);
    void ResetChangedArea() { changed_ = {}; }

    // Fills: colour as given (opaque) or blended by the colour's own alpha.
    void FillRect(const TRect& rect, TColor32 color, TDrawMode mode = TDrawMode::Opaque);
    // Lines with both end points included.
    void HorzLine(int x1, int y, int x2, TColor32 color, TDrawMode mode = TDrawMode::Opaque);
    void VertLine(int x, int y1, int y2, TColor32 color, TDrawMode mode = TDrawMode::Opaque);
    void Line(int x1, int y1, int x2, int y2, TColor32 color, TDrawMode mode = TDrawMode::Opaque);
    // A one-pixel frame along the inside of rect's edges.
    void FrameRect(const TRect& rect, TColor32 color, TDrawMode mode = TDrawMode::Opaque);

    // Becomes a copy of rect of source (its own size is rect's); pixels outside source are 0.
    // Draw mode, master alpha, resampler and font are copied too.
    void CopyFrom(const TBitmap32& source, const TRect& rect);

    // Draws source (or its srcRect) with its top-left corner at (x, y), combined through the
    // source's draw mode and master alpha. Opaque copies and ignores the master alpha.
    void Draw(int x, int y, const TBitmap32& source);
    void Draw(int x, int y, const TRect& srcRect, const TBitmap32& source);
    // Draws srcRect of source into dstRect, resampled with the source's resampler when the
    // sizes differ.
    void Draw(const TRect& dstRect, const TRect& srcRect, const TBitmap32& source);

    // Turns the picture by k quarter turns clockwise (any k; negative turns counter-clockwise).
    void RotateQuarterTurns(int k);
    // Makes target a copy of this bitmap turned by k quarter turns clockwise.
    void RotateQuarterTurnsTo(TBitmap32& target, int k) const;

    // Text without anti-aliasing; (x, y) is the top-left corner of the text's line box.
    void RenderText(int x, int y, const QString& text, TColor32 color);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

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
    void FillSpan(TColor32* p, int n, TColor32 color, TDrawMode mode);

    int width_ = 0;
    int height_ = 0;
    std::vector<TColor32, TZeroedAllocator<TColor32>> pixels_; // SetSize makes it anew, zeroed
    TDrawMode drawMode_ = TDrawMode::Opaque;
    uint8_t masterAlpha_ = 255;
    TResamplerKind resampler_ = TResamplerKind::Nearest;
    TFontSpec font_;
    TRect changed_;
    TRect clip_;
    bool clipped_ = false;
};

// Combines n source pixels into dst through a draw mode and master alpha.
void CombineRow(TColor32* dst, const TColor32* src, int n, TDrawMode mode, uint32_t masterAlpha);

// Text of the program's 8-bit strings for display: UTF-8 when the bytes are valid UTF-8,
// otherwise Latin-1, which is what older packages carry.
QString DisplayText(const std::string& text);

} // namespace graphics
