#pragma once

#include <QAbstractButton>
#include <QImage>

namespace shell {

// A button drawn only by its pictures: the normal one, another while the pointer is over it
// and a third while it is held down. Skins put these on the window's background.
class TImageButton : public QAbstractButton {
    Q_OBJECT

public:
    enum TFace { Normal, Hover, Pressed };

    explicit TImageButton(QWidget* parent = nullptr);

    void SetImages(const QImage& normal, const QImage& hover, const QImage& pressed);
    // The picture the button shows now.
    TFace Face() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage faces_[3];
    bool hovered_ = false;
};

// A button picture from the raw 32-bit pixels a package stores; a null image when the data
// does not hold width x height pixels.
QImage RawPixelImage(const std::vector<uint8_t>& pixels, int width, int height);

} // namespace shell
