/*
 * Implements TBitmap32's sizing, clipped fills and lines, blits between bitmaps, quarter turns and
 * Qt-backed text. Drawing routines intersect their area with ClipRect(), write the pixels, then
 * report the area through Changed(), which grows changed_ as a union kept inside the bounds.
 * Unstretched draws combine rows through CombineRow, which copies for Opaque and otherwise calls
 * BlendRow; stretched draws go to StretchTransfer. When source and target are the same object,
 * Draw, CopyFrom and rotation first work from a copy, so no read sees pixels already written.
 */
#include "graphics/Bitmap32.h"

#include "graphics/QuarterTurn.h"

#include "graphics/Blend.h"
#include "graphics/Resampler.h"
#include "graphics/RowBands.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace graphics {

namespace {

// Builds the QFont used both for drawing and for measuring, so TextWidth and TextHeight measure
// with the same font that RenderText draws with. The pixel size is raised to at least 1, because
// Qt takes only positive pixel sizes.
QFont MakeFont(const TFontSpec& spec)
{
    QFont font;
    if (!spec.Family.empty())
        font.setFamily(QString::fromStdString(spec.Family));
    font.setPixelSize(std::max(1, spec.PixelSize));
    font.setBold(spec.Bold);
    // Text on the play area is drawn without anti-aliasing, crisp at any background.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// floor(i * d / n + 1/2) without overflow for any int coordinates.
int64_t RoundedRatio(int64_t i, int64_t d, int64_t n)
{
#if defined(__SIZEOF_INT128__)
    __extension__ using Wide = __int128;
    // Doubling the numerator and denominator makes the added half an integer: i = 1, d = 2, n = 4
    // gives (4 + 4) / 8 = 1, so the halfway case rounds up. In Line all arguments are nonnegative
    // and n is positive, so truncating division is the floor. The product 2·i·d can pass 64 bits
    // near the int limits, hence the 128-bit type.
    return static_cast<int64_t>((2 * static_cast<Wide>(i) * d + n) / (2 * static_cast<Wide>(n)));
#else
    // Without a 128-bit integer, long double carries the ratio, rounded the same way as floor of
    // the value plus a half.
    return static_cast<int64_t>(std::floor(static_cast<long double>(i) * d / n + 0.5L));
#endif
}

} // namespace

// Opaque moves the pixels unchanged, alpha included, and ignores masterAlpha; memmove also
// tolerates overlapping rows.
void CombineRow(TColor32* dst, const TColor32* src, int n, TDrawMode mode, uint32_t masterAlpha)
{
    if (mode == TDrawMode::Opaque)
        std::memmove(dst, src, static_cast<size_t>(n) * sizeof(TColor32));
    else
        BlendRow(dst, src, n, masterAlpha);
}

TBitmap32::TBitmap32(int width, int height)
{
    SetSize(width, height);
}

bool TBitmap32::ValidSize(int64_t width, int64_t height)
{
    // Each side is capped at 32768 first, so the int64_t product cannot overflow. A zero width or
    // height is accepted and gives an empty bitmap.
    return width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

void TBitmap32::SetSize(int width, int height)
{
    if (!ValidSize(width, height))
        throw EGraphicsError("Bitmap size " + std::to_string(width) + "x" + std::to_string(height) +
                             " is not supported");
    // An unchanged size returns at once, keeping both the pixels and the changed area as they
    // were.
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    // A fresh allocation of exactly the new size, zeroed by calloc (resizing within the old
    // capacity would keep old pixels).
    decltype(pixels_)().swap(pixels_);
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // A real resize marks the whole new bitmap as changed.
    changed_ = BoundsRect();
}

TColor32 TBitmap32::PixelS(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return Pixel(x, y);
}

void TBitmap32::SetPixelS(int x, int y, TColor32 c)
{
    // Uses ClipRect(), not just the bounds, so a set clip rectangle also blocks single-pixel
    // writes.
    if (ClipRect().Contains(x, y)) {
        SetPixel(x, y, c);
        Changed({x, y, x + 1, y + 1});
    }
}

void TBitmap32::Clear(TColor32 color)
{
    // With a clip set, only the clip area is filled, through FillRect, which also records the
    // change. Otherwise the whole buffer is filled.
    if (clipped_)
        return FillRect(ClipRect(), color);
    std::fill(pixels_.begin(), pixels_.end(), color);
    changed_ = BoundsRect();
}

void TBitmap32::Changed(const TRect& area)
{
    // Areas outside the bitmap are dropped before the union, so ChangedArea never reaches past
    // BoundsRect().
    changed_ = changed_.Union(area.Intersect(BoundsRect()));
}

void TBitmap32::FillSpan(TColor32* p, int n, TColor32 color, TDrawMode mode)
{
    // Blend mode weights by the colour's own alpha; no master alpha applies to fills.
    if (mode == TDrawMode::Opaque)
        std::fill(p, p + n, color);
    else
        BlendColorRow(p, n, color, AlphaOf(color));
}

void TBitmap32::FillRect(const TRect& rect, TColor32 color, TDrawMode mode)
{
    const TRect r = rect.Intersect(ClipRect());
    if (r.IsEmpty())
        return;
    for (int y = r.Top; y < r.Bottom; ++y)
        FillSpan(ScanLine(y) + r.Left, r.Width(), color, mode);
    Changed(r);
}

void TBitmap32::HorzLine(int x1, int y, int x2, TColor32 color, TDrawMode mode)
{
    if (x1 > x2)
        std::swap(x1, x2);
    // Rectangles exclude their right and bottom edges, hence x2 + 1. For example, HorzLine(3, 5,
    // 1) fills x = 1, 2, 3 on row 5.
    FillRect({x1, y, x2 + 1, y + 1}, color, mode);
}

void TBitmap32::VertLine(int x, int y1, int y2, TColor32 color, TDrawMode mode)
{
    if (y1 > y2)
        std::swap(y1, y2);
    FillRect({x, y1, x + 1, y2 + 1}, color, mode);
}

void TBitmap32::Line(int x1, int y1, int x2, int y2, TColor32 color, TDrawMode mode)
{
    // Axis-parallel lines go through FillRect, which clips them with a single intersection.
    if (y1 == y2)
        return HorzLine(x1, y1, x2, color, mode);
    if (x1 == x2)
        return VertLine(x1, y1, y2, color, mode);
    // Step along the longer axis; the other coordinate of step i is the nearest pixel to the
    // ideal line (halves away from the start), so a clipped line lands on the same pixels as
    // the whole one. Only the steps inside the clip along the major axis are visited.
    const bool xMajor = std::llabs(int64_t(x2) - x1) >= std::llabs(int64_t(y2) - y1);
    const int64_t a0 = xMajor ? x1 : y1, a1 = xMajor ? x2 : y2;
    const int64_t b0 = xMajor ? y1 : x1, b1 = xMajor ? y2 : x2;
    const int64_t n = std::llabs(a1 - a0);
    const int64_t aStep = a1 > a0 ? 1 : -1;
    const int64_t bDelta = std::llabs(b1 - b0), bStep = b1 > b0 ? 1 : -1;
    const TRect clip = ClipRect();
    const int64_t aLow = xMajor ? clip.Left : clip.Top, aLimit = xMajor ? clip.Right : clip.Bottom;
    const int64_t bLow = xMajor ? clip.Top : clip.Left, bLimit = xMajor ? clip.Bottom : clip.Right;
    // Steps whose major coordinate lies in [aLow, aLimit).
    int64_t iFirst = aStep > 0 ? aLow - a0 : a0 - (aLimit - 1);
    int64_t iLast = aStep > 0 ? aLimit - 1 - a0 : a0 - aLow;
    iFirst = std::max<int64_t>(iFirst, 0);
    iLast = std::min(iLast, n);
    TRect touched;
    for (int64_t i = iFirst; i <= iLast; ++i) {
        const int64_t a = a0 + i * aStep;
        // Traced for (0, 0) to (4, 2): n = 4 and bDelta = 2, so steps 0 to 4 give b = 0, 1, 1, 2,
        // 2.
        const int64_t b = b0 + bStep * RoundedRatio(i, bDelta, n);
        // The minor coordinate is clipped step by step; a step outside is skipped without ending
        // the loop.
        if (b < bLow || b >= bLimit)
            continue;
        const int x = static_cast<int>(xMajor ? a : b), y = static_cast<int>(xMajor ? b : a);
        TColor32& p = pixels_[static_cast<size_t>(y) * width_ + x];
        // Writes straight into pixels_. The two range tests have already put (x, y) inside the
        // clip, which lies inside the bounds.
        p = mode == TDrawMode::Opaque ? color : BlendPixel(color, p, AlphaOf(color));
        touched = touched.Union({x, y, x + 1, y + 1});
    }
    // Only the bounding box of the pixels actually written is reported.
    Changed(touched);
}

void TBitmap32::FrameRect(const TRect& rect, TColor32 color, TDrawMode mode)
{
    if (rect.IsEmpty())
        return;
    // The top and bottom rows span the full width. The sides start one row below the top and end
    // one row above the bottom, so no corner is drawn twice, which matters in Blend mode.
    HorzLine(rect.Left, rect.Top, rect.Right - 1, color, mode);
    // A one-row rect gets only the top line. A two-row rect gets two lines and no sides.
    if (rect.Height() > 1)
        HorzLine(rect.Left, rect.Bottom - 1, rect.Right - 1, color, mode);
    if (rect.Height() > 2) {
        VertLine(rect.Left, rect.Top + 1, rect.Bottom - 2, color, mode);
        // In a one-column rect the left and right sides share a column, so only one side is drawn.
        if (rect.Width() > 1)
            VertLine(rect.Right - 1, rect.Top + 1, rect.Bottom - 2, color, mode);
    }
}

void TBitmap32::CopyFrom(const TBitmap32& source, const TRect& rect)
{
    // Copying from itself goes through a temporary copy, because SetSize below would replace the
    // pixels being read.
    if (&source == this) {
        const TBitmap32 copy = source;
        return CopyFrom(copy, rect);
    }
    // Negative extents of rect become a size of 0 instead of an error from SetSize.
    SetSize(std::max(rect.Width(), 0), std::max(rect.Height(), 0));
    Clear(0);
    const TRect inside = rect.Intersect(source.BoundsRect());
    // Only the part of rect inside source is copied. Target rows and columns are offset by rect's
    // top-left, so source pixel (rect.Left, rect.Top) lands at (0, 0).
    if (!inside.IsEmpty())
        for (int y = inside.Top; y < inside.Bottom; ++y)
            std::memcpy(ScanLine(y - rect.Top) + (inside.Left - rect.Left), source.ScanLine(y) + inside.Left,
                        static_cast<size_t>(inside.Width()) * sizeof(TColor32));
    // The drawing settings follow the source, so drawing the copy combines the same way as drawing
    // the source.
    drawMode_ = source.drawMode_;
    masterAlpha_ = source.masterAlpha_;
    resampler_ = source.resampler_;
    font_ = source.font_;
}

void TBitmap32::Draw(int x, int y, const TBitmap32& source)
{
    Draw(x, y, source.BoundsRect(), source);
}

void TBitmap32::Draw(int x, int y, const TRect& srcRect, const TBitmap32& source)
{
    // A draw from itself reads from a copy, so overlapping rows see the original pixels.
    if (&source == this) {
        const TBitmap32 copy = source;
        return Draw(x, y, srcRect, copy);
    }
    // Clip the source rectangle to the source, then the target rectangle to the clip.
    const TRect src = srcRect.Intersect(source.BoundsRect());
    if (src.IsEmpty())
        return;
    // srcRect's top-left goes to (x, y). Clipping the source first shifts the destination by the
    // same amount.
    const TRect dstWanted = src.Offset(x - srcRect.Left, y - srcRect.Top);
    const TRect dst = dstWanted.Intersect(ClipRect());
    if (dst.IsEmpty())
        return;
    // sx and sy skip the source pixels cut off by the clip. For example, x = 10 and srcRect.Left =
    // -5 give dstWanted.Left = 15; with clip Left 20, dst.Left = 20 and sx = 0 + 5 = 5.
    const int sx = src.Left + (dst.Left - dstWanted.Left);
    const int sy = src.Top + (dst.Top - dstWanted.Top);
    // The rows of dst reach the lambda in bands [bandTop, bandBottom). Each band writes only its
    // own target rows and reads the matching source rows, so no band depends on another.
    TRowBands::Run(dst.Top, dst.Bottom, dst.Width(), [&](int bandTop, int bandBottom) {
        for (int row = bandTop; row < bandBottom; ++row)
            CombineRow(ScanLine(row) + dst.Left, source.ScanLine(sy + row - dst.Top) + sx, dst.Width(),
                       source.drawMode_, source.masterAlpha_);
    });
    Changed(dst);
}

void TBitmap32::Draw(const TRect& dstRect, const TRect& srcRect, const TBitmap32& source)
{
    // Equal sizes need no resampling and take the one-to-one path, which does its own clipping.
    if (dstRect.Width() == srcRect.Width() && dstRect.Height() == srcRect.Height())
        return Draw(dstRect.Left, dstRect.Top, srcRect, source);
    if (&source == this) {
        const TBitmap32 copy = source;
        return Draw(dstRect, srcRect, copy);
    }
    StretchTransfer(*this, dstRect, source, srcRect);
    Changed(dstRect.Intersect(ClipRect()));
}

void TBitmap32::RotateQuarterTurnsTo(TBitmap32& target, int k) const
{
    // Normalises k to 0..3, negatives included: k = -1 gives ((-1 % 4) + 4) % 4 = 3, that is,
    // three clockwise turns, which equal one counter-clockwise turn.
    k = ((k % 4) + 4) % 4;
    // Turning in place renders into a temporary and swaps its pixels in. Only the size, pixels and
    // changed area change; the target's draw mode, alpha, resampler, font and clip stay as they
    // were.
    if (&target == this) {
        TBitmap32 turned;
        RotateQuarterTurnsTo(turned, k);
        target.pixels_.swap(turned.pixels_);
        target.width_ = turned.width_;
        target.height_ = turned.height_;
        target.changed_ = target.BoundsRect();
        return;
    }
    // Even turns keep the size, while odd ones swap width and height.
    if (k % 2 == 0)
        target.SetSize(width_, height_);
    else
        target.SetSize(height_, width_);
    CopyRotated(pixels_.data(), width_, height_, k, target.pixels_.data());
    target.changed_ = target.BoundsRect();
}

void TBitmap32::RotateQuarterTurns(int k)
{
    RotateQuarterTurnsTo(*this, k);
}

void TBitmap32::RenderText(int x, int y, const QString& text, TColor32 color)
{
    if (Empty() || text.isEmpty())
        return;
    // QPainter paints through a QImage that wraps pixels_ directly, so the text lands in the
    // bitmap with no copy back.
    QImage view = AsImage();
    QPainter painter(&view);
    if (clipped_) {
        const TRect clip = ClipRect();
        painter.setClipRect(clip.Left, clip.Top, clip.Width(), clip.Height());
    }
    const QFont font = MakeFont(font_);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setPen(QColor::fromRgba(color));
    const QFontMetrics metrics(font);
    // drawText takes the baseline, so the ascent is added to make y the top of the line box.
    painter.drawText(x, y + metrics.ascent(), text);
    painter.end();
    // The reported area starts at (x, y): it is the advance width plus 2 pixels of margin wide and
    // the font's line height tall.
    Changed(TRect::FromSize(x, y, metrics.horizontalAdvance(text) + 2, metrics.height()).Intersect(ClipRect()));
}

int TBitmap32::TextWidth(const QString& text) const
{
    return QFontMetrics(MakeFont(font_)).horizontalAdvance(text);
}

int TBitmap32::TextHeight(const QString& text) const
{
    // This is the height of the text's own bounding box, which can differ from the line height
    // that RenderText reports as changed.
    return QFontMetrics(MakeFont(font_)).boundingRect(text).height();
}

QImage TBitmap32::AsImage()
{
    if (Empty())
        return {};
    // Bytes per line is width * 4, matching the unpadded rows. The image shares pixels_ and
    // becomes invalid once SetSize reallocates them.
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
    // Whatever the input format, conversion to ARGB32 gives the same byte layout as TBitmap32, so
    // rows can be copied byte for byte.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    SetSize(argb.width(), argb.height());
    // Rows are copied one by one through constScanLine, so the QImage's row stride need not equal
    // width * 4.
    for (int y = 0; y < height_; ++y)
        std::memcpy(ScanLine(y), argb.constScanLine(y), static_cast<size_t>(width_) * 4);
    changed_ = BoundsRect();
}

QString DisplayText(const std::string& text)
{
    // Stateless means the whole string is decoded in one call, with no state kept from earlier
    // input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!utf8.hasError())
        return decoded;
    // If any byte sequence is not valid UTF-8, the whole string is decoded as Latin-1 instead.
    // Latin-1 maps every byte to one character, so this decode cannot fail.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace graphics
