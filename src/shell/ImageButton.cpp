/*
 * Shows a button that draws only one of three stored pictures: the pressed picture while it is
 * held down, the hover picture while the pointer is over it, and the normal picture otherwise.
 * Entering and leaving set the hover flag and repaint. RawPixelImage turns a packed buffer of
 * 4-byte pixels into an ARGB32 image.
 */
#include "shell/ImageButton.h"

#include <QPainter>

#include <cstring>

namespace shell {

TImageButton::TImageButton(QWidget* parent) : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
}

void TImageButton::SetImages(const QImage& normal, const QImage& hover, const QImage& pressed)
{
    faces_[Normal] = normal;
    // Missing pictures fall back in a chain: no hover picture reuses the normal one, and no
    // pressed picture reuses whatever hover now holds.
    faces_[Hover] = hover.isNull() ? normal : hover;
    faces_[Pressed] = pressed.isNull() ? faces_[Hover] : pressed;
    update();
}

TImageButton::TFace TImageButton::Face() const
{
    if (isDown())
        return Pressed;
    return hovered_ ? Hover : Normal;
}

QSize TImageButton::sizeHint() const
{
    return faces_[Normal].size();
}

void TImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), faces_[Face()]);
}

void TImageButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TImageButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

QImage RawPixelImage(const std::vector<uint8_t>& pixels, int width, int height)
{
    // The buffer must hold exactly 4 bytes per pixel. For example, 3 x 2 needs 24 bytes; 23 or 25
    // bytes give a null image.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * 4)
        return {};
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels.data() + size_t(y) * size_t(width) * 4, size_t(width) * 4);
    return image;
}

} // namespace shell
