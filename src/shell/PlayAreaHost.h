#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace shell {

// The background of the main window's client area: it shows a picture (a skin's) and hosts
// the play area's surface, which lays itself over the host or where a skin puts it. Pressing
// and moving the left button on it drags the main window, which is how a window without a
// title bar is moved.
class TPlayAreaHost : public QWidget {
    Q_OBJECT

public:
    explicit TPlayAreaHost(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    QImage& Picture() { return picture_; }
    void SetPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    QPoint dragOrigin_;
};

} // namespace shell
