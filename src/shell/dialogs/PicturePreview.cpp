/*
 * Fits a picture into a fixed box. FitSize computes the scaled size, SetPicture resamples once
 * into shown_, and paintEvent only draws the frame and the cached image centred.
 */
#include "shell/dialogs/PicturePreview.h"

#include "graphics/Resampler.h"

#include <QPainter>

#include <algorithm>

namespace shell {

QSize FitSize(int w, int h, QSize box)
{
    // A zero or negative side gives an empty size, which SetPicture treats as nothing to show. The
    // products are taken in 64 bits so large sizes cannot overflow. Example: 256 x 128 into 128 x
    // 128 gives 256*128 >= 128*128, so the width fills and the result is 128 x 64.
    if (w <= 0 || h <= 0)
        return {};
    // Compare w/h with box.w/box.h without rounding.
    if (int64_t(w) * box.height() >= int64_t(h) * box.width())
        return {box.width(), std::max(1, static_cast<int>(int64_t(h) * box.width() / w))};
    // Here the picture is relatively taller than the box. For example, 100 x 300 into 128 x 128
    // gives 100*128/300 = 42, so 42 x 128.
    return {std::max(1, static_cast<int>(int64_t(w) * box.height() / h)), box.height()};
}

TPicturePreview::TPicturePreview(QSize size, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(size);
}

void TPicturePreview::SetPicture(const graphics::TBitmap32& picture)
{
    shown_ = {};
    // The two pixels taken off leave room for the one-pixel frame on each side.
    const QSize fit = FitSize(picture.Width(), picture.Height(), size() - QSize(2, 2));
    if (!fit.isEmpty()) {
        // A copy is made because SetResampler changes the bitmap and picture is const.
        graphics::TBitmap32 source = picture;
        source.SetResampler(graphics::TResamplerKind::Linear);
        graphics::TBitmap32 scaled(fit.width(), fit.height());
        graphics::StretchTransfer(scaled, scaled.BoundsRect(), source, source.BoundsRect());
        // copy() gives shown_ its own pixels, separate from scaled, which is destroyed at the end
        // of the block.
        shown_ = scaled.AsImage().copy();
    }
    update();
}

void TPicturePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(160, 160, 160));
    // Shrinking the rectangle by one keeps the one-pixel outline inside the widget's last column
    // and row.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!shown_.isNull())
        painter.drawImage((width() - shown_.width()) / 2, (height() - shown_.height()) / 2, shown_);
}

} // namespace shell
