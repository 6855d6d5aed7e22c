#pragma once

#include "graphics/Bitmap32.h"

#include <QImage>
#include <QWidget>

namespace shell {

// A white box showing a picture centred and scaled to fit with linear resampling, the aspect
// ratio kept.
class TPicturePreview : public QWidget {
    Q_OBJECT

public:
    TPicturePreview(QSize size, QWidget* parent);

    // An empty bitmap shows the empty box.
    void SetPicture(const graphics::TBitmap32& picture);
    // The picture as shown (scaled to fit); null when there is none.
    const QImage& Shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown_;
};

// The size of a w x h picture scaled to fit into box, aspect kept, at least one pixel a side.
QSize FitSize(int w, int h, QSize box);

} // namespace shell
